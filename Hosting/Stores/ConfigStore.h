// Where the bar's whole configuration lives, "config.vorlanepreset" in the support folder, and
// moving its bytes between disk and memory. The bytes are an encoded preset envelope; the store
// never looks into them.
#pragma once

#include "Hosting/Stores/StoreFileBound.h"
#include "Platform/Storage/AtomicFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// No cache and no open file: every call goes to the disk. Called on the main thread; reads and
// writes are synchronous.
class ConfigStore final {
public:
    ConfigStore() = delete;

    static constexpr std::string_view fileName = "config.vorlanepreset";

    // When set, the whole file path url() answers instead of the support folder's file (probe
    // launches, and launches with VORLANE_CONFIG_OVERRIDE_PATH); process-wide until set back
    // to nothing.
    static std::optional<std::filesystem::path> testOverrideURL();
    static void setTestOverrideURL(std::optional<std::filesystem::path> url);
    // The override when set, else "config.vorlanepreset" in the support folder; worked out at
    // every call.
    static std::filesystem::path url();

    // The largest file read: a package or a loose settings file may be no larger anywhere.
    static constexpr std::size_t maximumBytes = StoreFileBound::maximumBytes;

    // The whole file, as StoreFileBound reads it: nothing when it cannot be read for any reason
    // (missing, a folder, no permission, not a regular file, larger than maximumBytes, which is
    // refused before its content is read). Nothing is logged.
    static std::optional<std::vector<std::uint8_t>> read(const std::filesystem::path& url);

    // Creates the missing folders, then replaces the file atomically: a reader sees the old
    // file or the new one, and a failed write leaves the old one as it was. True when the bytes
    // landed. `hooks` are a test seam of the atomic write; `failure`, when given, hears why a
    // write that did not land failed.
    static bool write(std::span<const std::uint8_t> bytes, const std::filesystem::path& url,
                      const platform::AtomicWriteHooks& hooks = {}, std::string* failure = nullptr);
};

} // namespace vorlane
