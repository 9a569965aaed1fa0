// The token tally of written files.
#include "Probes/SharedConfig/WrittenFileTokens.h"

#include "Platform/Storage/AtomicFile.h"
#include "Probes/SharedConfig/SharedConfigProbeKit.h"

namespace vorlane::probes {

// Reads and searches one file at a time, keyed by bare file name, so paths in different folders
// can share an entry. Unsearched entries are gathered in a map first, which orders them by name.
FileTokenTally tallyTokensByFile(const std::vector<std::filesystem::path>& files,
                                 const std::vector<std::string>& tokens) {
    std::map<std::string, std::string> unsearchedByName;
    FileTokenTally tally;
    for (const auto& file : files) {
        const std::string name = file.filename().string();
        const auto bytes = platform::readFile(file);
        // Without this, a readable file would keep the unsearched mark of an earlier file with its
        // name.
        unsearchedByName.erase(name);
        if (!bytes) {
            tally.found[name] = 0;
            unsearchedByName[name] = "unsearched:" + name;
            continue;
        }
        const auto search = searchFilesForTokens({{name, *bytes}}, tokens);
        tally.found[name] = search.hits.size();
        for (const auto& entry : search.unsearched) {
            unsearchedByName[name] = entry;
        }
    }
    for (const auto& [name, entry] : unsearchedByName) {
        tally.unsearched.push_back(entry);
    }
    return tally;
}

} // namespace vorlane::probes
