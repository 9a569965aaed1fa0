// The chrome record: its clamping pass, derived values, tolerant decoder with the legacy keys of
// older documents, and encoder.
#include "Engine/Configuration/ChromeConfig.h"

#include "Engine/Common/JsonCoding.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Numbers/Clamp.h"

#include <nlohmann/json.hpp>

#include <array>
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
    for (const auto& field : chromeNumberFields) {
        result.*field.member = clamped(this->*field.member, field.band);
    }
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
    readIfPresent(object, "sizing", config.sizing);
    readIfPresent(object, "material", config.material);
    readIfPresent(object, "surfaceTintColor", config.surfaceTintColor);
    // The key each number was taken from as it stands, by field; empty for a default or a value
    // converted from another.
    std::array<std::string_view, chromeNumberFields.size()> takenFrom{};
    const auto taken = [&](double ChromeConfig::*member, std::string_view key) {
        for (std::size_t i = 0; i < chromeNumberFields.size(); ++i) {
            if (chromeNumberFields[i].member == member) {
                takenFrom[i] = key;
            }
        }
    };
    for (const auto& field : chromeNumberFields) {
        if (const auto value = chromeNumber(object, field.name)) {
            config.*field.member = *value;
            taken(field.member, field.name);
        }
    }

    // Where older documents name a number otherwise. The item size is settled before the gap,
    // since a legacy gap is converted against it.
    if (legacy && !legacyKeyPresent(object, "itemSize")) {
        if (const auto value = chromeNumber(object, "slotSize")) {
            config.itemSize = *value;
            taken(&ChromeConfig::itemSize, "slotSize");
        }
    }
    if (legacy && !legacyKeyPresent(object, "gapModifier")) {
        auto storedGap = chromeNumber(object, "gap");
        if (!storedGap) {
            storedGap = chromeNumber(object, "slotGap");
        }
        if (storedGap) {
            config.gapModifier = ChromeConfig::gapModifierFromStoredGap(
                *storedGap, ChromeConfig::clampedExtent(config.itemSize));
        }
    }
    // A legacy radius was in points against a thickness the record no longer knows, so it is
    // dropped, and the caller is told so.
    if (legacy && dropped != nullptr && !legacyKeyPresent(object, "cornerRoundness") &&
        legacyKeyPresent(object, "cornerRadius")) {
        dropped->values.push_back(DroppedChromeValue::cornerRoundness);
    }
    if (legacy && dropped != nullptr && !legacyKeyPresent(object, "itemCornerRoundness") &&
        legacyKeyPresent(object, "itemCornerRadius")) {
        dropped->values.push_back(DroppedChromeValue::itemCornerRoundness);
    }

    for (const auto& field : chromeFlagFields) {
        readBooleanIfPresent(object, field.name, config.*field.member);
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
    config.normalPresence = decodeOptionalMember<BarPresenceMode>(object, "normalPresence");
    config.fullscreenPresence = decodeOptionalMember<BarPresenceMode>(object, "fullscreenPresence");

    // Older documents name the reveal delay "fullscreenRevealDwell"; the planted fault
    // "chrome-legacy-reveal-dwell-ignored" reads them as if they did not.
    if (legacy && !legacyKeyPresent(object, "revealDebounce") &&
        !platform::plantedFault("chrome-legacy-reveal-dwell-ignored")) {
        if (const auto value = chromeNumber(object, "fullscreenRevealDwell")) {
            config.revealDebounce = *value;
            taken(&ChromeConfig::revealDebounce, "fullscreenRevealDwell");
        }
    }

    ChromeConfig result = config.clamped();
    if (context.clampedValues) {
        for (std::size_t i = 0; i < chromeNumberFields.size(); ++i) {
            const auto member = chromeNumberFields[i].member;
            // A number the pass moved (a value that is no number is moved too).
            if (!takenFrom[i].empty() && !(config.*member == result.*member)) {
                context.clampedValues->push_back(
                    ClampedChromeValue{takenFrom[i], config.*member, result.*member});
            }
        }
    }
    return result;
}

void fromJson(const platform::JsonReader& reader, ChromeConfig& out) {
    out = decodeChromeConfig(reader, ChromeDecodingContext{});
}

} // namespace vorlane
