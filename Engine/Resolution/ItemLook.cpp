// Declared item looks: hashing by case then payload, and their case-object JSON form.
#include "Engine/Resolution/ItemLook.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string_view>

namespace vorlane {

namespace {

// In case order.
constexpr std::array<std::string_view, 4> kCaseNames{"icon", "composed", "liveView", "box"};

} // namespace

std::size_t RenderSpec::hash() const {
    return RenderCase::hashCase(case_);
}

nlohmann::json toJson(const RenderSpec& value) {
    return RenderCase::caseJson(value.get(), kCaseNames);
}

void fromJson(const platform::JsonReader& reader, RenderSpec& out) {
    out = RenderSpec(RenderCase::readCaseJson<RenderSpec::Case>(reader, "RenderSpec", kCaseNames));
}

} // namespace vorlane
