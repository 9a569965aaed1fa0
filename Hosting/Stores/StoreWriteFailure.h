// A write of the stored state that failed and has not landed since: shown in the status menu
// until the write in question succeeds.
#pragma once

#include "Platform/Storage/AtomicFile.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// In this order: the configuration file, a retained version, the removal of an evicted version.
enum class StoreWriteFailure { storedConfiguration, retainedVersion, evictedVersion };

// "storedConfiguration", "retainedVersion" or "evictedVersion".
const std::string& toString(StoreWriteFailure value);
// Exactly one of the three texts (letter case counts), else nothing.
std::optional<StoreWriteFailure> parseStoreWriteFailure(std::string_view text);
// The three cases in their order.
const std::vector<StoreWriteFailure>& allStoreWriteFailures();

// A file of the stored state that could not be written, and why ("Permission denied").
struct StoreWriteProblem {
    std::filesystem::path file;
    std::string reason;

    bool operator==(const StoreWriteProblem&) const = default;
};

// Why a write failed, as the user reads it (the platform says it for every store).
using platform::writeFailureReason;

// The status-menu lines of pending failures, always in the cases' order whatever the order in
// which they happened.
class StoreWriteFailureNoticeText final {
public:
    StoreWriteFailureNoticeText() = delete;

    // What happens to the change is the line after the files' own: it is kept and written later,
    // so this line says no more than that the save failed.
    static constexpr std::string_view storedConfiguration = "Vorlane could not save this change.";
    static constexpr std::string_view retainedVersion =
        "Vorlane could not keep a version of this change, so History will not show it.";
    static constexpr std::string_view evictedVersion =
        "Vorlane could not remove an older version, so History holds more than your limit.";

    // After the lines of the files that could not be written.
    static constexpr std::string_view keptUntilWritten =
        "The bar keeps the change and writes it with your next change or when Vorlane quits, "
        "once the file can be written.";

    // Main thread.
    static std::vector<std::string> lines(const std::set<StoreWriteFailure>& failures);
    // "<file> could not be written: Permission denied."
    static std::string problemLine(const StoreWriteProblem& problem);
};

} // namespace vorlane
