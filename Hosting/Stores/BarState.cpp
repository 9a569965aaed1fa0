// The bar state record in JSON.
#include "Hosting/Stores/BarState.h"

#include "Engine/Common/JsonCoding.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace vorlane {

namespace {

template <class T> nlohmann::json arrayOf(const std::vector<T>& values) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& value : values) {
        array.push_back(toJson(value));
    }
    return array;
}

} // namespace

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

nlohmann::json toJson(const BarState& value) {
    return nlohmann::json{{"formatVersion", value.formatVersion},
                          {"groups", arrayOf(value.groups)},
                          {"placementOverrides", arrayOf(value.placementOverrides)},
                          {"membershipOverrides", arrayOf(value.membershipOverrides)},
                          {"renderOverrides", arrayOf(value.renderOverrides)},
                          {"itemPreferenceOverrides", arrayOf(value.itemPreferenceOverrides)}};
}

void fromJson(const platform::JsonReader& reader, BarState& out) {
    BarState state;
    state.formatVersion = reader.int64("formatVersion");
    state.groups = decodeArray<UserGroupRecord>(reader.member("groups"));
    state.placementOverrides = decodeArray<PresetOverride>(reader.member("placementOverrides"));
    state.membershipOverrides =
        decodeArray<MembershipOverrideRecord>(reader.member("membershipOverrides"));
    state.renderOverrides = decodeArray<PresetRenderOverride>(reader.member("renderOverrides"));
    if (auto preferences = reader.optionalMember("itemPreferenceOverrides")) {
        state.itemPreferenceOverrides = decodeArray<PresetItemPreferenceRecord>(*preferences);
    }
    out = std::move(state);
}

} // namespace vorlane
