// The scratch files of the history checks beside the running bar: names of their own in the
// system's temporary folder, and whole-file reads that tell an unreadable file from an empty one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

// "<temporary folder>/<prefix><new upper-case UUID><suffix>".
std::filesystem::path historyScratchPath(std::string_view prefix, std::string_view suffix = {});

// The file's bytes; none when it cannot be read.
std::optional<std::vector<std::uint8_t>> historyFileBytes(const std::filesystem::path& path);

// Writes the bytes whole; whether they were written.
bool historyWriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// One promise about a store the check must leave as it was.
struct HistoryStoreCheck {
    std::string criterion;
    bool passed = false;
    // Empty when passed.
    std::string detail;
};

// The same checks made over the stores the launch used and over the user's own (the places the
// launch found them in before it isolated itself): each holds only when it held over both; a
// failure names the copy that changed, "launch" or "user", with its own detail.
std::vector<HistoryStoreCheck>
historyCombinedStoreChecks(const std::vector<HistoryStoreCheck>& launch,
                           const std::vector<HistoryStoreCheck>& user);

} // namespace vorlane::probes
