// Which identity tokens the files a run wrote hold, counted file by file: a package is read
// through its configuration entry (its compressed bytes would never hit), and a file that cannot
// be read or is neither text nor a readable package is listed as unsearched, never as clean.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vorlane::probes {

struct FileTokenTally {
    // Per file name, how many of the tokens its text holds, each token counted once; 0 for a
    // file that could not be searched.
    std::map<std::string, std::size_t> found;
    // "unsearched:<name>" for each file that could not be searched, by name.
    std::vector<std::string> unsearched;
};

// Each file searched on its own; a later file of an earlier one's name replaces its reading.
FileTokenTally tallyTokensByFile(const std::vector<std::filesystem::path>& files,
                                 const std::vector<std::string>& tokens);

} // namespace vorlane::probes
