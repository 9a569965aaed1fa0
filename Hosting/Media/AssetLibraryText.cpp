/*
 * Builds the settings section that lists the stored media files and words a byte count as a file
 * size. The two functions are independent and keep no state.
 */
#include "Hosting/Media/AssetLibraryText.h"

#include "Engine/Configuration/SettingsRow.h"
#include "Platform/Text/NumberText.h"

#include <cmath>
#include <iterator>
#include <utility>

namespace vorlane {

namespace AssetLibraryText {

SettingsSection librarySection() {
    SettingsList list;
    list.key = std::string(listViewKey);
    list.label = std::string(listLabel);
    list.keywords = {"library", "media", "files", "installed", "asset"};
    list.caption = std::string(listCaption);
    list.reorders = false;
    list.rowMenuLabel = "More actions";
    list.emptyState = SettingsListEmptyState{std::string(emptyMessage), std::nullopt};
    return SettingsSection{std::string(sectionTitle), {SettingsRow::list(std::move(list))}};
}

} // namespace AssetLibraryText

std::string fileByteCountText(std::int64_t bytes) {
    if (bytes < 1000) {
        const std::int64_t count = bytes < 0 ? 0 : bytes;
        return std::to_string(count) + (count == 1 ? " byte" : " bytes");
    }
    const double kilobytes = static_cast<double>(bytes) / 1000.0;
    // From 999.5 on, rounding would print "1000 KB": 999,499 bytes read "999 KB", while 999,500 go
    // on to "1.0 MB".
    if (kilobytes < 999.5) {
        return std::to_string(static_cast<std::int64_t>(std::llround(kilobytes))) + " KB";
    }
    static constexpr const char* larger[] = {"MB", "GB", "TB"};
    double value = kilobytes / 1000.0;
    std::size_t unit = 0;
    // The same guard for one decimal: 999.95 MB becomes "1.0 GB" instead of "1000.0 MB". TB is the
    // last unit, so its number simply grows.
    while (value >= 999.95 && unit + 1 < std::size(larger)) {
        value /= 1000.0;
        ++unit;
    }
    return platform::formatFixed(value, 1) + " " + larger[unit];
}

} // namespace vorlane
