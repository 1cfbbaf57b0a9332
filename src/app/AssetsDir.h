#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// Where the game data may be for the program at `executable`, in the order they are tried:
// the installed layout beside the program (BIN/../share/dustline), then the source tree's
// data while the program still sits in the build folder it was built in, then the data
// folder chosen when it was built.
std::vector<std::filesystem::path> assetsCandidates(const std::filesystem::path& executable);

// The first candidate that holds settings.json; "" with `error` naming every place tried.
std::filesystem::path findAssetsDir(const std::filesystem::path& executable, std::string& error);

// This program's own file. /proc/self/exe, because argv[0] is a bare name when the game is
// started through PATH; argv[0] only where /proc is missing.
std::filesystem::path selfExecutable(const char* argv0);

}  // namespace app
