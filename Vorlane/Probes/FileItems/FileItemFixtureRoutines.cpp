// The shared routines of the held-file drag probes.
#include "Vorlane/Probes/FileItems/FileItemFixtureRoutines.h"

#include "Platform/Storage/AtomicFile.h"

#include <system_error>

namespace vorlane::probes {

namespace fs = std::filesystem;

std::string optionalQuotedText(const std::optional<std::string>& value) {
    // The value is inserted as it stands, without escaping: a.txt prints as Optional("a.txt"), and
    // an empty text as Optional(""), distinct from nil.
    return value ? "Optional(\"" + *value + "\")" : std::string("nil");
}

std::string optionalBareText(const std::optional<std::string>& value) {
    return value ? "Optional(" + *value + ")" : std::string("nil");
}

namespace {

bool plainName(const std::string& name) {
    // The explicit length of 2 puts the NUL character into the searched set; taken as a plain C
    // string the set would end before it.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

} // namespace

bool layOutFixtureEntries(const fs::path& folder, const std::vector<FixtureEntry>& entries) {
    std::vector<fs::path> paths;
    for (const auto& entry : entries) {
        if (!plainName(entry.name)) {
            return false;
        }
        paths.push_back(folder / entry.name);
    }
    // Names and paths are all checked before the first removal, so a refused list leaves the disk
    // untouched.
    if (!fixturePathsInside(folder, paths)) {
        return false;
    }
    std::error_code ignored;
    for (const auto& path : paths) {
        // Leftovers go first, so that an entry can change between file and folder from one run to
        // the next.
        fs::remove_all(path, ignored);
    }
    fs::create_directories(folder, ignored);
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const auto& entry = entries[index];
        if (entry.isFolder) {
            fs::create_directory(paths[index], ignored);
            continue;
        }
        try {
            platform::writeFileAtomically(paths[index], std::string_view(entry.contents));
        } catch (const std::exception&) {
            // Passed over: the listing or the resolution criteria show what is missing.
        }
    }
    // True means the paths were accepted, not that each entry was written.
    return true;
}

} // namespace vorlane::probes
