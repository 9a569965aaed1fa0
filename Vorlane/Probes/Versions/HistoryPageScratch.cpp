/*
 * Builds unique scratch paths, reads and writes whole files, and merges two lists of store checks
 * into one. The file helpers report failure through their return values: an absent optional from
 * the read, false from the write. The merge works on a copy of the launch list and folds the user
 * results into it by position, so both lists must name the same checks in the same order.
 */
#include "Vorlane/Probes/Versions/HistoryPageScratch.h"

#include "Platform/Crypto/Uuid.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace vorlane::probes {

std::filesystem::path historyScratchPath(std::string_view prefix, std::string_view suffix) {
    // The error-code overload reports a missing temporary folder without throwing, and the path
    // then falls back to /tmp.
    std::error_code error;
    auto folder = std::filesystem::temp_directory_path(error);
    if (error) {
        folder = "/tmp";
    }
    std::string uuid = platform::makeUuidString();
    // The unsigned char parameter matters because toupper is undefined for negative char values.
    std::transform(uuid.begin(), uuid.end(), uuid.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return folder / (std::string(prefix) + uuid + std::string(suffix));
}

std::optional<std::vector<std::uint8_t>> historyFileBytes(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

bool historyWriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered bytes, so a failure that shows up only then still counts in the
    // result below.
    out.close();
    return !out.fail();
}

std::vector<HistoryStoreCheck>
historyCombinedStoreChecks(const std::vector<HistoryStoreCheck>& launch,
                           const std::vector<HistoryStoreCheck>& user) {
    std::vector<HistoryStoreCheck> combined = launch;
    for (auto& check : combined) {
        check.detail =
            check.passed ? "" : "launch" + (check.detail.empty() ? "" : ": " + check.detail);
    }
    for (std::size_t index = 0; index < combined.size() && index < user.size(); ++index) {
        if (user[index].passed) {
            continue;
        }
        // Both copies can fail: a launch detail "size" and an empty user detail give "launch:
        // size; user".
        auto& check = combined[index];
        check.passed = false;
        const std::string named =
            "user" + (user[index].detail.empty() ? "" : ": " + user[index].detail);
        check.detail = check.detail.empty() ? named : check.detail + "; " + named;
    }
    return combined;
}

} // namespace vorlane::probes
