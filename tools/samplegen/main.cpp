// quorvel-samplegen: writes the bundled sample game (the description in SampleGame.cpp) into a
// resource folder that the quorvel program can run.
//
//   quorvel-samplegen --out build/sample --fontgen build/tools/quorvel-fontgen
//                     --font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf [--jobs N]
//
// A C++ tool rather than a script: it writes the property lists with the project's own writer
// (the files are exactly what the project's reader accepts), PNG files with the project's encoder
// and MP3 files through libsndfile, and it draws and synthesises fast enough to run on every build.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/samplegen/Generator.h"
#include "tools/samplegen/SampleGame.h"

namespace {

void usage()
{
    std::fprintf(stderr, "usage: quorvel-samplegen --out FOLDER --fontgen PROGRAM --font FILE.ttf [--jobs N]\n");
}

} // namespace

int main(int argc, char** argv)
{
    samplegen::GenerateOptions options;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "quorvel-samplegen: %s needs a value\n", arg.c_str());
            return 2;
        }
        std::string value = argv[++i];
        if (arg == "--out") {
            options.outFolder = value;
        } else if (arg == "--fontgen") {
            options.fontgenPath = value;
        } else if (arg == "--font") {
            options.fontFile = value;
        } else if (arg == "--jobs") {
            options.jobs = std::atoi(value.c_str());
            if (options.jobs < 1 || options.jobs > 64) {
                std::fprintf(stderr, "quorvel-samplegen: --jobs takes 1 to 64\n");
                return 2;
            }
        } else {
            std::fprintf(stderr, "quorvel-samplegen: unknown option %s\n", arg.c_str());
            usage();
            return 2;
        }
    }
    if (options.outFolder.empty() || options.fontgenPath.empty() || options.fontFile.empty()) {
        usage();
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    samplegen::GenerateReport report;
    std::string error;
    if (!samplegen::generate(samplegen::sampleGame(), options, report, error)) {
        std::fprintf(stderr, "quorvel-samplegen: %s\n", error.c_str());
        return 1;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("quorvel-samplegen: %zu models, %zu pictures (%zu on a %dx%d atlas), %zu sounds: %zu files, %.1f MB "
                "in %.1f s -> %s\n",
                report.models, report.pictures, report.atlasSprites, report.atlasWidth, report.atlasHeight,
                report.sounds, report.files, double(report.bytes) / 1e6, seconds, options.outFolder.c_str());
    return 0;
}
