// The browser's profile catalogue: its profiles read from the browser's JSON catalogue file in a
// stable order, parsed again only when the file's contents changed.
#pragma once

#include "Sources/Decorations/BrowserProfile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace vorlane {

// Main thread only.
class BrowserProfileCatalog final {
public:
    explicit BrowserProfileCatalog(std::filesystem::path file);

    // The profiles of the file as it is now: a missing, unreadable or malformed file gives none.
    // The file is read at every call but parsed only when its bytes differ from the last ones
    // parsed.
    std::vector<BrowserProfile> profiles();

    // How many times the file's contents were parsed.
    std::int64_t parseCount() const { return parseCount_; }

    // The profiles of a catalogue's text: one per object entry of "profile" → "info_cache" with a
    // non-empty string "name", in the order of the entries' keys (byte order), so two readings of
    // one catalogue always list its profiles alike; "profile_highlight_color" (an integer, else
    // none), "gaia_name" and "gaia_given_name" (strings, else none) fill the rest. Text that is
    // not such a catalogue gives none.
    static std::vector<BrowserProfile> parse(std::string_view text);

private:
    std::filesystem::path file_;
    std::optional<std::vector<std::uint8_t>> lastBytes_;
    std::vector<BrowserProfile> lastProfiles_;
    std::int64_t parseCount_ = 0;
};

} // namespace vorlane
