// The texts of the media library, the list of every file the asset store holds, and its
// declaration as the "Library" section of the background's settings; and a byte count written as
// a file's size is.
#pragma once

#include "Engine/Configuration/SettingsSection.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vorlane {

// What a sweep of the media store would reclaim, or did.
struct AssetSweepStatus {
    enum class Kind { reclaimable, reclaimed, nothingToReclaim };

    Kind kind = Kind::nothingToReclaim;
    std::int64_t count = 0;
    std::int64_t byteCount = 0;

    static AssetSweepStatus reclaimable(std::int64_t count, std::int64_t bytes) {
        return {Kind::reclaimable, count, bytes};
    }
    static AssetSweepStatus reclaimed(std::int64_t count, std::int64_t bytes) {
        return {Kind::reclaimed, count, bytes};
    }
    static AssetSweepStatus nothingToReclaim() { return {}; }

    bool operator==(const AssetSweepStatus&) const = default;
};

namespace AssetLibraryText {

inline constexpr std::string_view listViewKey = "assetLibraryList";
inline constexpr std::string_view sectionTitle = "Library";
inline constexpr std::string_view listLabel = "Library";
inline constexpr std::string_view listCaption =
    "Every media file Vorlane holds, whatever kind it is.";
inline constexpr std::string_view pinnedTagText = "Pinned";
inline constexpr std::string_view pinnedRemoveReasonText =
    "This entry is pinned. Choose another background to remove it.";
inline constexpr std::string_view emptyMessage = "Nothing installed yet.";

// The section "Library" holding the one list: not reorderable, no toggle column, the row menu
// "More actions", the empty message without a hint, no action, no bindings, always shown.
SettingsSection librarySection();

} // namespace AssetLibraryText

// Decimal units, as a file's size is written: "1 byte", "512 bytes", "12 KB", "3.4 MB", and on to
// "TB". A negative count is written as 0 bytes.
std::string fileByteCountText(std::int64_t bytes);

} // namespace vorlane
