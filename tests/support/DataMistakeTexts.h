#pragma once
// The texts by which the program's log names a mistake of a game's data (each in one line with the
// file, the class, id and name, and what to write instead): the log of a clean game holds none.
#include <string>
#include <vector>

namespace testsupport {

inline const std::vector<std::string>& dataMistakeTexts()
{
    static const std::vector<std::string> texts = {
        "is not one the class reads",
        "is no class name of the game",
        "has no \"className\"",
        "is used twice",
        "has text after its number",
        "is no number",
        "is outside 0 to 255",
        "[RZModelSound]",
        "is not read: the files of a class",
    };
    return texts;
}

} // namespace testsupport
