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
    take(o.autoHide, result.autoHide);
    take(o.sizing, result.sizing);
    take(o.edgeInset, result.edgeInset);
    // Taken whole: an image material never keeps the receiver's fallback, for instance.
    take(o.material, result.material);
    take(o.itemSize, result.itemSize);
    take(o.gapModifier, result.gapModifier);
    take(o.wallMinimum, result.wallMinimum);
    take(o.containerPadMinimum, result.containerPadMinimum);
    take(o.containerPadMaximum, result.containerPadMaximum);
    take(o.endPad, result.endPad);
    take(o.crossPad, result.crossPad);
    take(o.cornerRoundness, result.cornerRoundness);
    take(o.itemCornerRoundness, result.itemCornerRoundness);
    take(o.panelRoundedCorners, result.panelRoundedCorners);
    take(o.panelCornerCurve, result.panelCornerCurve);
    take(o.panelCastsShadow, result.panelCastsShadow);
    take(o.showsItemLabels, result.showsItemLabels);
    take(o.drawsLegibilityFill, result.drawsLegibilityFill);
    take(o.visibleInFullscreen, result.visibleInFullscreen);
    take(o.reservesSpace, result.reservesSpace);
    // The receiver's own values are clamped too, so a field written out of band directly comes
    // back within its band.
    return result.clamped();
}

void fromJson(const platform::JsonReader& reader, ChromeOverride& out) {
    const auto& object = reader.asObject();
    ChromeOverride result;
    result.orientation = decodeOptionalMember<Orientation>(object, "orientation");
    result.crossSide = decodeOptionalMember<CrossSide>(object, "crossSide");
    result.autoHide = object.optionalBoolean("autoHide");
    result.sizing = decodeOptionalMember<ChromeSizing>(object, "sizing");
    result.edgeInset = object.optionalNumber("edgeInset");
    result.material = decodeOptionalMember<BarMaterial>(object, "material");
    result.itemSize = object.optionalNumber("itemSize");
    result.gapModifier = object.optionalNumber("gapModifier");
    result.wallMinimum = object.optionalNumber("wallMinimum");
    result.containerPadMinimum = object.optionalNumber("containerPadMinimum");
    result.containerPadMaximum = object.optionalNumber("containerPadMaximum");
    result.endPad = object.optionalNumber("endPad");
    result.crossPad = object.optionalNumber("crossPad");
    result.cornerRoundness = object.optionalNumber("cornerRoundness");
    result.itemCornerRoundness = object.optionalNumber("itemCornerRoundness");
    result.panelRoundedCorners =
        decodeOptionalMember<PanelCornerSet>(object, "panelRoundedCorners");
    result.panelCornerCurve = decodeOptionalMember<PanelCornerCurve>(object, "panelCornerCurve");
    result.panelCastsShadow = object.optionalBoolean("panelCastsShadow");
    result.showsItemLabels = object.optionalBoolean("showsItemLabels");
    result.drawsLegibilityFill = object.optionalBoolean("drawsLegibilityFill");
    result.visibleInFullscreen = object.optionalBoolean("visibleInFullscreen");
    result.reservesSpace = object.optionalBoolean("reservesSpace");
    out = std::move(result);
}

} // namespace vorlane
