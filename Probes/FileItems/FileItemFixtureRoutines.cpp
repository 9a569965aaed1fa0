// The shared routines of the held-file drag probes.
#include "Probes/FileItems/FileItemFixtureRoutines.h"

#include "Platform/Storage/AtomicFile.h"

#include <system_error>

namespace vorlane::probes {

namespace fs = std::filesystem;

std::string optionalQuotedText(const std::optional<std::string>& value) {
    return value ? "Optional(\"" + *value + "\")" : std::string("nil");
}

std::string optionalBareText(const std::optional<std::string>& value) {
    return value ? "Optional(" + *value + ")" : std::string("nil");
}

namespace {

bool plainName(const std::string& name) {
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
    if (!fixturePathsInside(folder, paths)) {
        return false;
    }
    std::error_code ignored;
    for (const auto& path : paths) {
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
    return true;
}

platform::Task<std::shared_ptr<BarController>>
stageOneApplicationFixture(ProbeReport* report, std::string tag, std::filesystem::path folder,
                           std::vector<FixtureEntry> entries, int probeNumber,
                           ProbeBarStage stage) {
    if (!layOutFixtureEntries(folder, entries)) {
        report->criterion("setup", false, "a fixture entry would lie outside the fixture folder");
        report->failEarly(tag, fileItemVerdictSummary(*report, false));
        co_return nullptr;
    }
    const auto windows = fileItemFixtureWindows(probeNumber, 1);
    auto bar = co_await makeFileItemFixtureBar(windows, std::move(stage));
    if (!bar) {
        report->criterion("setup", false, "the fixture bar could not be built");
        report->failEarly(tag, fileItemVerdictSummary(*report, false));
    }
    co_return bar;
}

} // namespace vorlane::probes
