// What the user did to the bar's arrangement by hand, as "state.json" holds it: the user's
// groups, placement pins, membership edits, look edits of single items and item preferences.
#pragma once

#include "Engine/Configuration/PresetOverrideRecords.h"
#include "Platform/Json/JsonReader.h"
#include "Sources/Composition/UserGroupRecord.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

struct BarState {
    // Before a user group's token, the key of its place in the order kept across runs: its own
    // pin lives under the window source too, so its copy there needs a token of its own.
    static constexpr std::string_view userGroupPlacePrefix = "place:";
    // The key of the user group's place in the kept order: the prefix, then the group's token.
    static std::string userGroupPlaceKey(std::string_view groupToken);
    // The user group whose place the key holds; none for a key of any other item's place.
    static std::optional<std::string> userGroupOfPlaceKey(std::string_view token);

    // The format this build writes; files of versions 1 to this one are read as they are.
    static constexpr std::int64_t currentFormatVersion = 7;
    static constexpr std::int64_t oldestFormatVersion = 1;

    std::int64_t formatVersion = currentFormatVersion;
    std::vector<UserGroupRecord> groups;
    std::vector<PresetOverride> placementOverrides;
    std::vector<MembershipOverrideRecord> membershipOverrides;
    std::vector<PresetRenderOverride> renderOverrides;
    std::vector<PresetItemPreferenceRecord> itemPreferenceOverrides;

    // A state of the current format; the version is never the caller's.
    static BarState make(std::vector<UserGroupRecord> groups,
                         std::vector<PresetOverride> placementOverrides,
                         std::vector<MembershipOverrideRecord> membershipOverrides,
                         std::vector<PresetRenderOverride> renderOverrides,
                         std::vector<PresetItemPreferenceRecord> itemPreferenceOverrides);
    // The current version and five empty lists: an empty stored arrangement.
    static BarState empty();

    static bool isSupportedFormatVersion(std::int64_t version) {
        return version >= oldestFormatVersion && version <= currentFormatVersion;
    }

    bool operator==(const BarState&) const = default;
};

// The state as the file keeps it. An application that stands on the bar through its only window
// or its group has its place kept in its copy ("bundle:" and its identifier, under the window
// source, on every monitor and Space), which the next start puts the item back to; the pins of
// its windows and group name one run of it, and the next start would prune them. So once the
// copy holds the place they are left out, keeping one stored place per application. The windows
// of an application shown as two or more items of their own (their pins without a group pin)
// keep theirs, since one place cannot hold each of them. The pins and kept places of a user group
// the state no longer holds are left out too: nothing could come back to them. Every other record
// is kept as it is.
BarState storedForm(BarState state);

// What a damaged state file still holds: every record of the five lists that decodes on its
// own, read from what parses of the file (a file cut short keeps what lies before the cut). The
// state keeps the file's version; one of a version this build does not read salvages nothing.
struct BarStateSalvage {
    BarState state;
    // The records that could not be read and were left out.
    std::size_t lost = 0;
    // How much of each of the five lists, in the state's order, is gone.
    enum class Loss { none, part, whole };
    std::array<Loss, 5> losses{};

    // "2 groups, 1 placement pin": each list that kept a record, in the state's order.
    std::string keptText() const;
    // "The group roster and some look edits are gone.": each list that lost records, in the
    // state's order; empty when none did.
    std::string lostText() const;
};
std::optional<BarStateSalvage> salvageBarState(std::span<const std::uint8_t> bytes);

// {"formatVersion", "groups", "placementOverrides", "membershipOverrides", "renderOverrides",
// "itemPreferenceOverrides"}: all six always written. Reading requires the first five and reads
// a missing "itemPreferenceOverrides" as an empty list; other members are ignored. Any version
// reads; whether it is supported is the store's question.
nlohmann::json toJson(const BarState& value);
void fromJson(const platform::JsonReader& reader, BarState& out);

} // namespace vorlane
