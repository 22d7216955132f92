#pragma once
// The games kept as test fixtures (tests/fixtures/games/<name>): their data files as text, and a
// media.txt that says how their binary media files are made. assembleFixtureGame puts one
// together in a folder, ready for `quorvel --resources FOLDER`.
#include <filesystem>
#include <string>

namespace testsupport {

// Copies the fixture game's files into folder (made when missing) and makes the media its
// media.txt describes: pictures painted from rectangles, fonts copied from tests/fixtures/fonts.
// False with the reason in error when a file cannot be read or written or a line is malformed.
bool assembleFixtureGame(const std::string& name, const std::filesystem::path& folder, std::string& error);

} // namespace testsupport
