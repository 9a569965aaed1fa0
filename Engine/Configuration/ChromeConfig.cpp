// The chrome record: its clamping pass, derived values, tolerant decoder with the legacy keys of
// older documents, and encoder.
#include "Engine/Configuration/ChromeConfig.h"

#include "Engine/Common/JsonCoding.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Numbers/Clamp.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>

namespace vorlane {

namespace {

// Documents of this format version and later no longer carry the legacy keys.
constexpr std::int64_t kFirstVersionWithoutLegacyKeys = 7;

// Any JSON number, NaN and infinities of a document built in memory included: the clamping pass
// forces them into their bands, so they are not reading errors here. Absent and null give
// nullopt; another JSON type fails as a strict read does.
std::optional<double> chromeNumber(const platform::JsonReader& object, std::string_view key) {
    const auto value = object.optionalMember(key);
    if (!value) {
        return std::nullopt;
    }
    if (value->json().is_number()) {
        return value->json().get<double>();
    }
    return value->asDouble();
}

template <class T>
void readIfPresent(const platform::JsonReader& object, std::string_view key, T& field) {
    if (auto value = decodeOptionalMember<T>(object, key)) {
        field = std::move(*value);
    }
}

void readNumberIfPresent(const platform::JsonReader& object, std::string_view key, double& field) {
    if (const auto value = chromeNumber(object, key)) {
        field = *value;
    }
}

void readBooleanIfPresent(const platform::JsonReader& object, std::string_view key, bool& field) {
    if (const auto value = object.optionalBoolean(key)) {
        field = *value;
    }
}

// A legacy key counts as present unless it is absent or null; its value is not read.
bool legacyKeyPresent(const platform::JsonReader& object, std::string_view key) {
    return object.optionalMember(key).has_value();
}

double clampedIntoBand(double value, ChromeBand band) {
    return platform::clampToBand(value, band.lower, band.upper);
}

} // namespace

const std::vector<DroppedChromeValue>& allDroppedChromeValues() {
    static const std::vector<DroppedChromeValue> cases{DroppedChromeValue::cornerRoundness,
                                                       DroppedChromeValue::itemCornerRoundness};
    return cases;
}

// --- clamping -----------------------------------------------------------------------------------

double ChromeConfig::clamped(double value, ChromeBand band) {
    return clampedIntoBand(value, band);
}

double ChromeConfig::clampedExtent(double value) {
    return clamped(value, permittedExtentBand);
}

double ChromeConfig::clampedGapModifier(double value) {
    return clamped(value, permittedGapModifierBand);
}

double ChromeConfig::clampedWallMinimum(double value) {
    return clamped(value, permittedWallMinimumBand);
}

double ChromeConfig::clampedContainerPad(double value) {
    return clamped(value, permittedContainerPadBand);
}

double ChromeConfig::clampedRoundness(double value) {
    return clamped(value, permittedRoundnessBand);
}

double ChromeConfig::clampedSurfaceOpacity(double value) {
    return clamped(value, permittedSurfaceOpacityBand);
}

double ChromeConfig::clampedSurfaceTintStrength(double value) {
    return clamped(value, permittedSurfaceTintStrengthBand);
}

double ChromeConfig::clampedRevealDebounce(double value) {
    return clamped(value, permittedRevealDebounceBand);
}

ChromeConfig ChromeConfig::clamped() const {
    ChromeConfig result = *this;
    result.edgeInset = clampedExtent(edgeInset);
    result.itemSize = clampedExtent(itemSize);
    result.endPad = clampedExtent(endPad);
    result.crossPad = clampedExtent(crossPad);
    result.surfaceOpacity = clampedSurfaceOpacity(surfaceOpacity);
    result.surfaceTintStrength = clampedSurfaceTintStrength(surfaceTintStrength);
    result.gapModifier = clampedGapModifier(gapModifier);
    result.wallMinimum = clampedWallMinimum(wallMinimum);
    // Each pad by itself: a minimum above the maximum is the user's to keep.
    result.containerPadMinimum = clampedContainerPad(containerPadMinimum);
    result.containerPadMaximum = clampedContainerPad(containerPadMaximum);
    result.cornerRoundness = clampedRoundness(cornerRoundness);
    result.itemCornerRoundness = clampedRoundness(itemCornerRoundness);
    result.revealDebounce = clampedRevealDebounce(revealDebounce);
    return result;
}

// --- derived values -----------------------------------------------------------------------------

double ChromeConfig::effectiveGap() const {
    return itemSize * defaultGapProportion * gapModifier;
}

BarPresenceMode ChromeConfig::effectiveNormalPresence() const {
    if (normalPresence) {
        return *normalPresence;
    }
    return autoHide ? BarPresenceMode::autoHide : BarPresenceMode::alwaysShown;
}

BarPresenceMode ChromeConfig::effectiveFullscreenPresence() const {
    if (fullscreenPresence) {
        return *fullscreenPresence;
    }
    if (!visibleInFullscreen) {
        return BarPresenceMode::neverShown;
    }
    return autoHide ? BarPresenceMode::autoHide : BarPresenceMode::alwaysShown;
}

double ChromeConfig::panelCornerRadius(double thickness) const {
    return cornerRadius(cornerRoundness, thickness);
}

double ChromeConfig::cornerRadius(double roundness, double fullExtent) {
    const double extent =
        platform::clampToBand(fullExtent, 0.0, std::numeric_limits<double>::infinity());
    return extent * clampedRoundness(roundness) * 0.5;
}

double ChromeConfig::gapModifierFromStoredGap(double gap, double itemSize) {
    if (std::isfinite(gap) && gap >= 0.0 && std::isfinite(itemSize) && itemSize > 0.0) {
        return gap / (itemSize * defaultGapProportion);
    }
    return 1.0;
}

double ChromeConfig::gapModifierForAdvanceFraction(double share) {
    return (share - 1.0) / defaultGapProportion;
}

ChromeConfig decodeChromeConfig(const platform::JsonReader& reader,
                                const ChromeDecodingContext& context) {
    const auto& object = reader.asObject();
    const bool legacy = !context.presetFormatVersion ||
                        *context.presetFormatVersion < kFirstVersionWithoutLegacyKeys;
    DroppedChromeValueAccumulator* const dropped = context.droppedValues.get();

    ChromeConfig config;
    readIfPresent(object, "orientation", config.orientation);
    readIfPresent(object, "crossSide", config.crossSide);
    readBooleanIfPresent(object, "autoHide", config.autoHide);
    readIfPresent(object, "sizing", config.sizing);
    readNumberIfPresent(object, "edgeInset", config.edgeInset);
    readIfPresent(object, "material", config.material);
    readNumberIfPresent(object, "surfaceOpacity", config.surfaceOpacity);
    readIfPresent(object, "surfaceTintColor", config.surfaceTintColor);
    readNumberIfPresent(object, "surfaceTintStrength", config.surfaceTintStrength);

    // The item size is settled before the gap, since a legacy gap is converted against it.
    auto itemSize = chromeNumber(object, "itemSize");
    if (!itemSize && legacy) {
        itemSize = chromeNumber(object, "slotSize");
    }
    config.itemSize = ChromeConfig::clampedExtent(itemSize.value_or(ChromeConfig::defaultItemSize));

    if (const auto modifier = chromeNumber(object, "gapModifier")) {
        config.gapModifier = *modifier;
    } else if (legacy) {
        auto storedGap = chromeNumber(object, "gap");
        if (!storedGap) {
            storedGap = chromeNumber(object, "slotGap");
        }
        if (storedGap) {
            config.gapModifier =
                ChromeConfig::gapModifierFromStoredGap(*storedGap, config.itemSize);
        }
    }

    readNumberIfPresent(object, "wallMinimum", config.wallMinimum);
    readNumberIfPresent(object, "containerPadMinimum", config.containerPadMinimum);
    readNumberIfPresent(object, "containerPadMaximum", config.containerPadMaximum);
    readNumberIfPresent(object, "endPad", config.endPad);
    readNumberIfPresent(object, "crossPad", config.crossPad);

    // A legacy radius was in points against a thickness the record no longer knows, so it is
    // dropped, and the caller is told so.
    if (const auto roundness = chromeNumber(object, "cornerRoundness")) {
        config.cornerRoundness = *roundness;
    } else if (legacy && dropped != nullptr && legacyKeyPresent(object, "cornerRadius")) {
        dropped->values.push_back(DroppedChromeValue::cornerRoundness);
    }
    if (const auto roundness = chromeNumber(object, "itemCornerRoundness")) {
        config.itemCornerRoundness = *roundness;
    } else if (legacy && dropped != nullptr && legacyKeyPresent(object, "itemCornerRadius")) {
        dropped->values.push_back(DroppedChromeValue::itemCornerRoundness);
    }

    readIfPresent(object, "panelRoundedCorners", config.panelRoundedCorners);
    if (const auto curve = object.optionalString("panelCornerCurve")) {
        config.panelCornerCurve =
            *curve == "continuous" ? PanelCornerCurve::continuous : PanelCornerCurve::circular;
    }
    // Anything but a truth value keeps the shadow on rather than failing the whole record.
    if (const auto shadow = object.optionalMember("panelCastsShadow");
        shadow && shadow->json().is_boolean()) {
        config.panelCastsShadow = shadow->json().get<bool>();
    }
    readBooleanIfPresent(object, "showsItemLabels", config.showsItemLabels);
    readBooleanIfPresent(object, "drawsLegibilityFill", config.drawsLegibilityFill);
    readBooleanIfPresent(object, "visibleInFullscreen", config.visibleInFullscreen);
    readBooleanIfPresent(object, "reservesSpace", config.reservesSpace);
    config.normalPresence = decodeOptionalMember<BarPresenceMode>(object, "normalPresence");
    config.fullscreenPresence = decodeOptionalMember<BarPresenceMode>(object, "fullscreenPresence");

    // Older documents name the reveal delay "fullscreenRevealDwell"; the planted fault
    // "chrome-legacy-reveal-dwell-ignored" reads them as if they did not.
    if (const auto debounce = chromeNumber(object, "revealDebounce")) {
        config.revealDebounce = *debounce;
    } else if (legacy && !platform::plantedFault("chrome-legacy-reveal-dwell-ignored")) {
        if (const auto dwell = chromeNumber(object, "fullscreenRevealDwell")) {
            config.revealDebounce = *dwell;
        }
    }

    return config.clamped();
}

void fromJson(const platform::JsonReader& reader, ChromeConfig& out) {
    out = decodeChromeConfig(reader, ChromeDecodingContext{});
}

} // namespace vorlane
