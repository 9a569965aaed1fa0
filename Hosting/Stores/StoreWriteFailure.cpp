// Pending store write failures and their lines.
#include "Hosting/Stores/StoreWriteFailure.h"

#include "Platform/Json/RawTextTable.h"
#include "Platform/Scheduling/MainThread.h"

namespace vorlane {

namespace {

// Gives write failures their text names and their status-menu lines. One table serves toString and
// parseStoreWriteFailure, so both directions agree, and the list in allStoreWriteFailures sets the
// order in which lines() reports.
const platform::RawTextTable<StoreWriteFailure>& table() {
    static const platform::RawTextTable<StoreWriteFailure> instance(
        "StoreWriteFailure", {{StoreWriteFailure::storedConfiguration, "storedConfiguration"},
                              {StoreWriteFailure::retainedVersion, "retainedVersion"},
                              {StoreWriteFailure::evictedVersion, "evictedVersion"}});
    return instance;
}

std::string_view lineOf(StoreWriteFailure failure) {
    switch (failure) {
    case StoreWriteFailure::storedConfiguration:
        return StoreWriteFailureNoticeText::storedConfiguration;
    case StoreWriteFailure::retainedVersion:
        return StoreWriteFailureNoticeText::retainedVersion;
    case StoreWriteFailure::evictedVersion:
        return StoreWriteFailureNoticeText::evictedVersion;
    }
    // Reached only by a value outside the three cases, which gets an empty line.
    return {};
}

} // namespace

const std::string& toString(StoreWriteFailure value) {
    return table().toString(value);
}

std::optional<StoreWriteFailure> parseStoreWriteFailure(std::string_view text) {
    return table().parse(text);
}

const std::vector<StoreWriteFailure>& allStoreWriteFailures() {
    // A new case belongs here as well as in the table and in lineOf: lines() walks this list, so a
    // failure left out of it would never be shown.
    static const std::vector<StoreWriteFailure> cases{StoreWriteFailure::storedConfiguration,
                                                      StoreWriteFailure::retainedVersion,
                                                      StoreWriteFailure::evictedVersion};
    return cases;
}

std::string StoreWriteFailureNoticeText::problemLine(const StoreWriteProblem& problem) {
    // The final period is added here, so the reason comes without one.
    return problem.file.string() + " could not be written: " + problem.reason + ".";
}

std::vector<std::string>
StoreWriteFailureNoticeText::lines(const std::set<StoreWriteFailure>& failures) {
    platform::assertMainThread("StoreWriteFailureNoticeText.lines");
    std::vector<std::string> out;
    // Walking the list rather than the set fixes the order: evictedVersion and storedConfiguration
    // together give the configuration's line first.
    for (const auto failure : allStoreWriteFailures()) {
        if (failures.contains(failure)) {
            out.emplace_back(lineOf(failure));
        }
    }
    return out;
}

} // namespace vorlane
