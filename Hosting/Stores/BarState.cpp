// The bar state record in JSON.
#include "Hosting/Stores/BarState.h"

#include "Engine/Common/JsonCoding.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Hosting/Stores/KeptText.h"
#include "Platform/Json/JsonSalvage.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cctype>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace vorlane {

namespace {

// Starting from an explicit array makes an empty list come out as [] and not as null, which
// salvagedList would count as a list wholly lost.
template <class T> nlohmann::json arrayOf(const std::vector<T>& values) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& value : values) {
        array.push_back(toJson(value));
    }
    return array;
}

// Each element of the document's list that decodes on its own; the others counted as lost, and
// how much of the list is gone: a list missing where the file was cut (it may have lain beyond
// the cut) or where the file must hold it, one that is no list, or one with records that did
// not read or that the cut ran through.
template <class T>
std::vector<T> salvagedList(const nlohmann::json& document, const char* key, bool required,
                            const std::optional<platform::JsonCutPath>& cut, std::size_t& lost,
                            BarStateSalvage::Loss& loss) {
    std::vector<T> kept;
    const auto found = document.find(key);
    // A list that is present but no array is a whole loss even when it is optional. Only an
    // optional list absent from an uncut file leaves `loss` as the caller set it.
    if (found == document.end() || !found->is_array()) {
        if (found != document.end() || required || cut) {
            loss = BarStateSalvage::Loss::whole;
        }
        return kept;
    }
    // The first step of the cut path is the top-level key the cut fell under. A path beginning
    // with "groups" marks that list as damaged even if each element left in it decodes.
    bool failed = cut && !cut->empty() && cut->front() == key;
    for (const auto& element : *found) {
        // The try sits inside the loop so that a bad record costs only itself. With three elements
        // and the second unreadable, two are kept in order, `lost` grows by one and the loss is a
        // part. The count is shared by all the lists of one salvage.
        try {
            kept.push_back(decodeJson<T>(platform::JsonReader(element)));
        } catch (const std::exception&) {
            ++lost;
            failed = true;
        }
    }
    // An array that was empty in the file has not failed, so it is no loss although nothing was
    // kept.
    if (failed) {
        loss = kept.empty() ? BarStateSalvage::Loss::whole : BarStateSalvage::Loss::part;
    }
    return kept;
}

// The application whose run a pin names: a window's owner or an application group's, on every
// monitor and Space; none for any other pin.
struct RunPin {
    std::string bundleID;
    // True for a pin of an application group, false for one of a window.
    bool group = false;
};

// Only the context and the token are looked at. The kind of placement is not, unlike in the test
// storedForm makes for an application's copy.
std::optional<RunPin> runPinOf(const PresetOverride& entry) {
    if (!(entry.context == ContextKey::everywhere())) {
        return std::nullopt;
    }
    const std::string& token = entry.identity.token;
    // A token with the window prefix but no readable owner is none at once; it is not tried as an
    // application group.
    if (token.starts_with(WindowIdentity::prefix)) {
        if (auto owner = WindowIdentity::bundleID(token)) {
            return RunPin{std::move(*owner), false};
        }
        return std::nullopt;
    }
    if (auto owner = GroupIdentity::appGroupBundleID(token); owner && !owner->empty()) {
        return RunPin{std::move(*owner), true};
    }
    return std::nullopt;
}

} // namespace

// Works on its own copy and removes only placement overrides: those of user groups no longer in
// the roster, and run pins made redundant by their application's pinned copy. Say the copy is
// pinned: one window pin goes; two window pins without a group pin stay; two window pins with a
// group pin all go. Without a pinned copy, the run pins stay.
BarState storedForm(BarState state) {
    // By source and application: whether its copy holds a place, and how many window pins and
    // group pins it has.
    struct Counts {
        bool copyHoldsPlace = false;
        std::size_t windows = 0;
        std::size_t groups = 0;
    };
    // The source is part of the key, so pins from one source never decide about those of another.
    std::map<std::pair<std::string, std::string>, Counts> applications;
    // This pass has to finish before the next, which only looks up entries made here.
    for (const auto& entry : state.placementOverrides) {
        if (const auto pin = runPinOf(entry)) {
            auto& counts = applications[{entry.sourceID, pin->bundleID}];
            ++(pin->group ? counts.groups : counts.windows);
        }
    }
    // An application without run pins has no entry and needs none, since there is nothing its copy
    // could displace. Hence find() and not operator[].
    for (const auto& entry : state.placementOverrides) {
        const auto bundleID = BundleIdentity::bundleID(entry.identity.token);
        if (!bundleID || !(entry.context == ContextKey::everywhere()) ||
            !entry.placement.placement.as<ItemPlacement::Pinned>()) {
            continue;
        }
        if (const auto found = applications.find({entry.sourceID, *bundleID});
            found != applications.end()) {
            found->second.copyHoldsPlace = true;
        }
    }
    std::set<std::string> groups;
    for (const auto& group : state.groups) {
        groups.insert(group.identityToken);
    }
    // The user group a pin or a kept place is of, when it is one's.
    const auto userGroupOf = [](const std::string& token) -> std::optional<std::string> {
        // The key of a kept place carries the group's token behind a prefix, so it has to be
        // unwrapped before it can be compared with the roster.
        if (token.starts_with(BarState::userGroupPlacePrefix)) {
            return BarState::userGroupOfPlaceKey(token);
        }
        return GroupIdentity::namesUserGroup(token) ? std::optional(token) : std::nullopt;
    };
    // The counts are complete and no longer change, so removing one entry does not alter the
    // verdict on the next.
    std::erase_if(state.placementOverrides, [&](const PresetOverride& entry) {
        // User groups are settled before runPinOf, so a pin of a vanished group goes in any
        // context, not just everywhere.
        if (const auto group = userGroupOf(entry.identity.token)) {
            return !groups.contains(*group);
        }
        const auto pin = runPinOf(entry);
        if (!pin) {
            return false;
        }
        // at() finds its entry because the first pass made one for each override that runPinOf
        // accepts.
        const auto& counts = applications.at({entry.sourceID, pin->bundleID});
        const bool windowsOfTheirOwn = counts.windows >= 2 && counts.groups == 0;
        return counts.copyHoldsPlace && !windowsOfTheirOwn;
    });
    return state;
}

// Answers none only when no JSON object can be recovered or the format version is present but
// unsupported. Otherwise there is a result, even with all five lists lost, and the losses tell how
// much is missing.
std::optional<BarStateSalvage> salvageBarState(std::span<const std::uint8_t> bytes) {
    std::optional<platform::JsonCutPath> cut;
    const auto document = platform::salvageJsonPrefix(bytes, &cut);
    if (!document || !document->is_object()) {
        return std::nullopt;
    }
    BarStateSalvage salvage;
    // A missing version, as after an early cut, keeps the state's default. One that is present
    // must be a supported integer, or the lists would be read under rules they were not written
    // for.
    if (const auto version = document->find("formatVersion"); version != document->end()) {
        if (!version->is_number_integer() ||
            !BarState::isSupportedFormatVersion(version->get<std::int64_t>())) {
            return std::nullopt;
        }
        salvage.state.formatVersion = version->get<std::int64_t>();
    }
    auto& state = salvage.state;
    auto& loss = salvage.losses;
    // The index into the losses ties each list to its words in lostText, so 0 has to stay the
    // group roster and the others must follow the same order.
    state.groups =
        salvagedList<UserGroupRecord>(*document, "groups", true, cut, salvage.lost, loss[0]);
    state.placementOverrides = salvagedList<PresetOverride>(*document, "placementOverrides", true,
                                                            cut, salvage.lost, loss[1]);
    state.membershipOverrides = salvagedList<MembershipOverrideRecord>(
        *document, "membershipOverrides", true, cut, salvage.lost, loss[2]);
    state.renderOverrides = salvagedList<PresetRenderOverride>(*document, "renderOverrides", true,
                                                               cut, salvage.lost, loss[3]);
    // The only list not required, matching fromJson: its absence from an uncut file is no loss.
    state.itemPreferenceOverrides = salvagedList<PresetItemPreferenceRecord>(
        *document, "itemPreferenceOverrides", false, cut, salvage.lost, loss[4]);
    return salvage;
}

std::string BarStateSalvage::keptText() const {
    // The qualification is needed: inside this method the plain name finds the member, not the
    // free function.
    return vorlane::keptText({
        {state.groups.size(), "group", "groups"},
        {state.placementOverrides.size(), "placement pin", "placement pins"},
        {state.membershipOverrides.size(), "membership edit", "membership edits"},
        {state.renderOverrides.size(), "look edit", "look edits"},
        {state.itemPreferenceOverrides.size(), "item preference", "item preferences"},
    });
}

std::string BarStateSalvage::lostText() const {
    // Each list's words, whole and in part, in the state's order.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> words{{
        {"the group roster", "part of the group roster"},
        {"the placement pins", "some placement pins"},
        {"the membership edits", "some membership edits"},
        {"the look edits", "some look edits"},
        {"the item preferences", "some item preferences"},
    }};
    std::vector<std::string_view> gone;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (losses[i] != Loss::none) {
            gone.push_back(losses[i] == Loss::whole ? words[i].first : words[i].second);
        }
    }
    // Besides giving an empty text for no loss, this guards the access to text[0] below.
    if (gone.empty()) {
        return {};
    }
    std::string text;
    for (std::size_t i = 0; i < gone.size(); ++i) {
        if (i > 0) {
            // Two parts are joined as "A and B", three as "A, B, and C": at i = 1 of three the
            // separator is a comma, at i = 2 it is ", and ".
            text += gone.size() == 2 ? " and " : (i + 1 == gone.size() ? ", and " : ", ");
        }
        text += gone[i];
    }
    // The cast to unsigned char keeps the argument in the range toupper is defined for.
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    // Only the roster takes the singular, and only when it is the sole loss: "Part of the group
    // roster is gone." but "The look edits are gone."
    return text + (gone.size() == 1 && losses[0] != Loss::none ? " is gone." : " are gone.");
}

// The token is not checked here; userGroupOfPlaceKey gives it back only if it names a user group.
std::string BarState::userGroupPlaceKey(std::string_view groupToken) {
    std::string key(userGroupPlacePrefix);
    key += groupToken;
    return key;
}

std::optional<std::string> BarState::userGroupOfPlaceKey(std::string_view token) {
    if (!token.starts_with(userGroupPlacePrefix)) {
        return std::nullopt;
    }
    const auto group = token.substr(userGroupPlacePrefix.size());
    return GroupIdentity::namesUserGroup(group) ? std::optional<std::string>(group) : std::nullopt;
}

// The result carries the current format version, whereas fromJson and salvageBarState keep the
// version they read.
BarState BarState::make(std::vector<UserGroupRecord> groups,
                        std::vector<PresetOverride> placementOverrides,
                        std::vector<MembershipOverrideRecord> membershipOverrides,
                        std::vector<PresetRenderOverride> renderOverrides,
                        std::vector<PresetItemPreferenceRecord> itemPreferenceOverrides) {
    return BarState{currentFormatVersion,          std::move(groups),
                    std::move(placementOverrides), std::move(membershipOverrides),
                    std::move(renderOverrides),    std::move(itemPreferenceOverrides)};
}

BarState BarState::empty() {
    return make({}, {}, {}, {}, {});
}

// Each list is written even when empty, since fromJson requires all but the item preferences. The
// value is written as given; storedForm is not applied here.
nlohmann::json toJson(const BarState& value) {
    return nlohmann::json{{"formatVersion", value.formatVersion},
                          {"groups", arrayOf(value.groups)},
                          {"placementOverrides", arrayOf(value.placementOverrides)},
                          {"membershipOverrides", arrayOf(value.membershipOverrides)},
                          {"renderOverrides", arrayOf(value.renderOverrides)},
                          {"itemPreferenceOverrides", arrayOf(value.itemPreferenceOverrides)}};
}

// Decodes into a local state first, so a failure halfway leaves `out` as it was. Unlike the
// salvage, one unreadable record fails the whole reading.
void fromJson(const platform::JsonReader& reader, BarState& out) {
    BarState state;
    state.formatVersion = reader.int64("formatVersion");
    state.groups = decodeArray<UserGroupRecord>(reader.member("groups"));
    state.placementOverrides = decodeArray<PresetOverride>(reader.member("placementOverrides"));
    state.membershipOverrides =
        decodeArray<MembershipOverrideRecord>(reader.member("membershipOverrides"));
    state.renderOverrides = decodeArray<PresetRenderOverride>(reader.member("renderOverrides"));
    // Absent preferences are accepted and leave the list as a new state has it.
    if (auto preferences = reader.optionalMember("itemPreferenceOverrides")) {
        state.itemPreferenceOverrides = decodeArray<PresetItemPreferenceRecord>(*preferences);
    }
    out = std::move(state);
}

} // namespace vorlane
