// A stand-in for the desktop's URL opener (xdg-open) in tests of what a started program inherits:
// before it opens anything of its own, it writes the descriptors it was started with, one a line
// ("<number> <what it leads to>"), to the file that QUORVEL_DESCRIPTOR_LISTING names, then a line
// "url <its first argument>". The listing is written under a temporary name and renamed, so that
// a reader never sees half of it.
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    const char* listing = std::getenv("QUORVEL_DESCRIPTOR_LISTING");
    if (!listing || !*listing)
        return 2;
    std::string text;
    DIR* folder = opendir("/proc/self/fd");
    if (!folder)
        return 3;
    const int own = dirfd(folder);
    while (dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || name == std::to_string(own))
            continue;
        char target[4096];
        const ssize_t length = readlink(("/proc/self/fd/" + name).c_str(), target, sizeof target - 1);
        text += name + " " + std::string(target, length > 0 ? static_cast<size_t>(length) : 0) + "\n";
    }
    closedir(folder);
    text += std::string("url ") + (argc > 1 ? argv[1] : "") + "\n";
    const std::string temporary = std::string(listing) + ".part";
    FILE* out = std::fopen(temporary.c_str(), "we");
    if (!out)
        return 4;
    std::fwrite(text.data(), 1, text.size(), out);
    if (std::fclose(out) != 0 || std::rename(temporary.c_str(), listing) != 0)
        return 5;
    return 0;
}
