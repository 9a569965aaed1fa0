// Wire render looks: hashing by case then payload, and their case-object JSON form.
#include "Engine/Resolution/WireItemLook.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string_view>

namespace vorlane {

namespace {

// In case order.
constexpr std::array<std::string_view, 3> kCaseNames{"icon", "composed", "box"};

} // namespace

std::size_t WireRenderSpec::hash() const {
    return RenderCase::hashCase(case_);
}

nlohmann::json toJson(const WireRenderSpec& value) {
    return RenderCase::caseJson(value.get(), kCaseNames);
}

void fromJson(const platform::JsonReader& reader, WireRenderSpec& out) {
    out = WireRenderSpec(
        RenderCase::readCaseJson<WireRenderSpec::Case>(reader, "WireRenderSpec", kCaseNames));
}

} // namespace vorlane
