#pragma once
// Writes a whole game from its description: the data files, the atlas sheet and its property list,
// the pictures that live in files of their own, the fonts (rendered by quorvel-fontgen and then
// outlined), the sounds as MP3, and the launch, shell and effect pictures. The description is
// checked first; nothing is written when it is inconsistent. The files are made in a folder beside
// the output and moved into place at the end, so a failed run never leaves half a game behind.
#include <string>

#include "tools/samplegen/GameData.h"

namespace samplegen {

struct GenerateOptions {
    // The resource folder to make: it receives data/ and the pictures beside it.
    std::string outFolder;
    // The quorvel-fontgen program and the TrueType font it renders.
    std::string fontgenPath;
    std::string fontFile;
    // Worker threads for drawing and synthesis (the output does not depend on it).
    int jobs = 2;
};

struct GenerateReport {
    size_t models = 0;
    size_t atlasSprites = 0;
    int atlasWidth = 0;
    int atlasHeight = 0;
    size_t pictures = 0;
    size_t sounds = 0;
    size_t files = 0;
    unsigned long long bytes = 0;
};

// The name of the file that marks a folder as made by the generator; only such a folder (or an
// empty one) is ever replaced.
extern const char* const kMarkerFileName;

bool generate(const Game& game, const GenerateOptions& options, GenerateReport& report, std::string& error);

} // namespace samplegen
