#pragma once
// What the quorvel program reports about the data files of a resource folder: the files of each
// class and their entries. Whatever cannot be read is named with the reason (a folder that cannot
// be listed, a file that cannot be opened, a symbolic link that leads nowhere or in a circle); no
// part of the listing ever ends the program.
#include <cstdio>
#include <string>

namespace app {

// Prints the report of root's data/ folder to out, problems to err. Returns 0 when the folder
// could be listed, 1 when there is none or it cannot be listed.
int reportDataFolder(const std::string& root, std::FILE* out, std::FILE* err);

// What keeps root from being a game the program can play: empty when it is a folder whose data/
// folder holds at least one readable screen (the runtime shows screens and nothing else); else
// what is missing, in a sentence ("/x does not exist", "/x holds no data/ folder", "/x/data holds
// no readable screen (RZModelScreen files)").
std::string missingGame(const std::string& root);

// What keeps the game in root's data/ folder from starting a run: empty when it can; else the
// data file, class, id and key at fault and what to add, in a sentence. Judged from the files as
// the loading queue reads them: no level section at all, or general settings (the file start-up
// reads) whose "objectFrameRect" is missing or has no size.
std::string unplayableGame(const std::string& root);

} // namespace app
