// A write of the stored state that failed and has not landed since: shown in the status menu
// until the write in question succeeds.
#pragma once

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

// The status-menu lines of pending failures, always in the cases' order whatever the order in
// which they happened.
class StoreWriteFailureNoticeText final {
public:
    StoreWriteFailureNoticeText() = delete;

    static constexpr std::string_view storedConfiguration =
        "Vorlane could not save this change, so the bar will open as it was before it.";
    static constexpr std::string_view retainedVersion =
        "Vorlane could not keep a version of this change, so History will not show it.";
    static constexpr std::string_view evictedVersion =
        "Vorlane could not remove an older version, so History holds more than your limit.";

    // Main thread.
    static std::vector<std::string> lines(const std::set<StoreWriteFailure>& failures);
};

} // namespace vorlane
