// Partial chrome configurations: laying one over a configuration, and their strict JSON form.
#include "Engine/Configuration/ChromeOverride.h"

#include "Engine/Common/JsonCoding.h"

#include <string_view>

namespace vorlane {

namespace {

template <class T> void take(const std::optional<T>& replacement, T& field) {
    if (replacement) {
        field = *replacement;
    }
}

} // namespace

ChromeConfig ChromeConfig::applying(const ChromeOverride& chromeOverride) const {
    ChromeConfig result = *this;
    const auto& o = chromeOverride;
    take(o.orientation, result.orientation);
    take(o.crossSide, result.crossSide);
    take(o.sizing, result.sizing);
    // Taken whole: an image material never keeps the receiver's fallback, for instance.
    take(o.material, result.material);
    take(o.panelRoundedCorners, result.panelRoundedCorners);
    take(o.panelCornerCurve, result.panelCornerCurve);
    take(o.panelCastsShadow, result.panelCastsShadow);
    for (const auto& field : chromeNumberFields) {
        if (field.overriding) {
            take(o.*field.overriding, result.*field.member);
        }
    }
    for (const auto& field : chromeFlagFields) {
        if (field.overriding) {
            take(o.*field.overriding, result.*field.member);
        }
    }
    // The receiver's own values are clamped too, so a field written out of band directly comes
    // back within its band.
    return result.clamped();
}

void fromJson(const platform::JsonReader& reader, ChromeOverride& out) {
    const auto& object = reader.asObject();
    ChromeOverride result;
    result.orientation = decodeOptionalMember<Orientation>(object, "orientation");
    result.crossSide = decodeOptionalMember<CrossSide>(object, "crossSide");
    result.sizing = decodeOptionalMember<ChromeSizing>(object, "sizing");
    result.material = decodeOptionalMember<BarMaterial>(object, "material");
    for (const auto& field : chromeNumberFields) {
        if (field.overriding) {
            result.*field.overriding = object.optionalNumber(field.name);
        }
    }
    result.panelRoundedCorners =
        decodeOptionalMember<PanelCornerSet>(object, "panelRoundedCorners");
    result.panelCornerCurve = decodeOptionalMember<PanelCornerCurve>(object, "panelCornerCurve");
    result.panelCastsShadow = object.optionalBoolean("panelCastsShadow");
    for (const auto& field : chromeFlagFields) {
        if (field.overriding) {
            result.*field.overriding = object.optionalBoolean(field.name);
        }
    }
    out = std::move(result);
}

} // namespace vorlane
