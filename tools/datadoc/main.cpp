// quorvel-datadoc: writes the reference of the data format (every class of the model registry,
// its attributes with their types, defaults, limits and enumeration keys, and the other keys its
// entries hold) as Markdown, from the model declarations themselves.
//
//     quorvel-datadoc --out build/release/docs/data-format.md
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/model/RZDataFormatReference.h"
#include "host/storage/AtomicFile.h"

int main(int argc, char** argv)
{
    std::string out;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "usage: quorvel-datadoc --out FILE.md\n");
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: quorvel-datadoc --out FILE.md\n");
        return 2;
    }
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(out).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder, error);
    if (!host::writeFileAtomically(out, rzDataFormatReference())) {
        std::fprintf(stderr, "quorvel-datadoc: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
