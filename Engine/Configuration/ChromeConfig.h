// The bar's chrome: every value that decides where the bar sits, how large its items and gaps
// are, what its surface looks like and when it shows. The record owns its numeric bands and is
// read tolerantly from stored documents, including those written before format version 7.
#pragma once

#include "Engine/Configuration/BarMaterial.h"
#include "Engine/Configuration/BarPresenceMode.h"
#include "Engine/Configuration/ChromeSizing.h"
#include "Engine/Layout/CrossSide.h"
#include "Engine/Layout/Orientation.h"
#include "Engine/Look/CodableColor.h"
#include "Engine/Surface/PanelCornerCurve.h"
#include "Engine/Surface/PanelCornerSet.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace vorlane {

struct ChromeOverride;

// A closed interval a chrome number is forced into.
struct ChromeBand {
    double lower;
    double upper;

    bool operator==(const ChromeBand&) const = default;
};

// A legacy value that a document carried and that is not carried over into the record.
enum class DroppedChromeValue { cornerRoundness, itemCornerRoundness };

// Both cases in declaration order.
const std::vector<DroppedChromeValue>& allDroppedChromeValues();

// Collects, over one decoding pass of a document, the legacy values that were dropped, in the
// order they were found. Shared so that the creator can read what the decoder appended.
struct DroppedChromeValueAccumulator {
    std::vector<DroppedChromeValue> values;
};

// A number a document held outside its band, under its key (the field's name, or the legacy
// key it was read from), and the value the record took instead: the band's nearer end.
struct ClampedChromeValue {
    std::string_view key;
    double found = 0;
    double used = 0;

    bool operator==(const ClampedChromeValue&) const = default;
};

// What the chrome decoder knows of the document around the record: its format version (absent
// when unknown), where to report dropped legacy values and where the numbers it read outside
// their bands (none: nothing is reported).
struct ChromeDecodingContext {
    std::optional<std::int64_t> presetFormatVersion;
    std::shared_ptr<DroppedChromeValueAccumulator> droppedValues;
    std::shared_ptr<std::vector<ClampedChromeValue>> clampedValues;
};

// The fields are written directly without any clamping; the clamping pass runs only through
// clamped(), the decoders and applying(). A record is built as `ChromeConfig{...}.clamped()`;
// a default-made record holds the documented defaults, all within their bands.
struct ChromeConfig {
    // Bands and defaults. Lengths are in points.
    static constexpr double extentCeiling = 4096.0;
    static constexpr ChromeBand permittedExtentBand{0.0, extentCeiling};
    static constexpr ChromeBand permittedRoundnessBand{0.0, 1.0};
    static constexpr double surfaceOpacityFloor = 0.1;
    static constexpr ChromeBand permittedSurfaceOpacityBand{surfaceOpacityFloor, 1.0};
    static constexpr ChromeBand permittedSurfaceTintStrengthBand{0.0, 1.0};
    static constexpr double gapModifierFloor = -3.5;
    static constexpr double gapModifierCeiling = 16.0;
    static constexpr ChromeBand permittedGapModifierBand{gapModifierFloor, gapModifierCeiling};
    // The settings control offers less than the band allows.
    static constexpr double gapModifierSliderMax = 3.0;
    static constexpr double gapModifierStep = 0.125;
    static constexpr double wallMinimumFloor = 0.0;
    static constexpr ChromeBand permittedWallMinimumBand{wallMinimumFloor, 3.0};
    static constexpr double containerPadCeiling = 40.0;
    static constexpr ChromeBand permittedContainerPadBand{0.0, containerPadCeiling};
    // Seconds; the same numbers as the wall band.
    static constexpr ChromeBand permittedRevealDebounceBand{0.0, 3.0};
    // The gap at modifier 1 as a share of the item size.
    static constexpr double defaultGapProportion = 2.0 / 9.0;
    static constexpr double shippedDefaultGap = 8.0;
    static constexpr double defaultItemSize = 36.0;
    static constexpr double defaultWallMinimum = 1.0;
    static constexpr double defaultContainerPadMinimum = 2.0;
    static constexpr double defaultContainerPadMaximum = 4.0;
    static constexpr double defaultSurfaceOpacity = 1.0;
    static constexpr double defaultSurfaceTintStrength = 0.0;
    static constexpr CodableColor defaultSurfaceTintColor{0.0, 0.478, 1.0, 1.0};
    static constexpr bool defaultPanelCastsShadow = true;
    static constexpr bool defaultDrawsLegibilityFill = true;

    // The keys of the form before format version 7; read from older documents, never written.
    static constexpr std::array<std::string_view, 6> legacyKeys{
        "slotSize", "slotGap", "gap", "cornerRadius", "itemCornerRadius", "fullscreenRevealDwell"};

    Orientation orientation = Orientation::horizontal;
    CrossSide crossSide = CrossSide::end;
    // Decides the presence on ordinary Spaces while normalPresence is absent.
    bool autoHide = false;
    ChromeSizing sizing = ChromeSizing::fullAxis;
    // Distance kept from the screen edge, so that the bar floats.
    double edgeInset = 0.0;
    BarMaterial material = BarMaterial::solid(CodableColor{0.0, 0.0, 0.0, 1.0});
    double surfaceOpacity = defaultSurfaceOpacity;
    CodableColor surfaceTintColor = defaultSurfaceTintColor;
    double surfaceTintStrength = defaultSurfaceTintStrength;
    // The icon side every item draws at.
    double itemSize = defaultItemSize;
    // The gap between neighbours as a multiple of 2/9 of itemSize; below 0 items overlap.
    double gapModifier = 1.0;
    // Least spacing where sections meet and around a group, even when items overlap.
    double wallMinimum = defaultWallMinimum;
    // Least and most room inside a group around its members; each kept in its band by itself.
    double containerPadMinimum = defaultContainerPadMinimum;
    double containerPadMaximum = defaultContainerPadMaximum;
    // Space before the first item and after the last.
    double endPad = 10.0;
    // Room around the items on each cross side.
    double crossPad = 4.0;
    // Relative roundness of the panel (1 is a pill at any thickness) and of each icon (1 is a
    // circle).
    double cornerRoundness = 1.0;
    double itemCornerRoundness = 0.5;
    PanelCornerSet panelRoundedCorners = PanelCornerSet::all;
    PanelCornerCurve panelCornerCurve = PanelCornerCurve::circular;
    bool panelCastsShadow = defaultPanelCastsShadow;
    bool showsItemLabels = false;
    // A backdrop behind labels, icons, captions and the focus ring keeps them readable.
    bool drawsLegibilityFill = defaultDrawsLegibilityFill;
    // Decides the presence on full-screen Spaces while fullscreenPresence is absent.
    bool visibleInFullscreen = false;
    // Windows that grow into the bar's strip are pushed back out of it.
    bool reservesSpace = true;
    std::optional<BarPresenceMode> normalPresence;
    std::optional<BarPresenceMode> fullscreenPresence;
    // Seconds the pointer must rest at the screen edge before a hidden bar comes back.
    double revealDebounce = 0.5;

    // Field by field; numbers and colour components with floating-point equality.
    bool operator==(const ChromeConfig&) const = default;

    // A copy with every numeric field forced into its band (a NaN to the band's lower end,
    // infinities to the ends); nothing else changes.
    ChromeConfig clamped() const;

    // A copy with the fields the override carries replaced, then clamped. Defined beside
    // ChromeOverride.
    ChromeConfig applying(const ChromeOverride& chromeOverride) const;

    // The gap between neighbouring items in points: itemSize × 2/9 × gapModifier.
    double effectiveGap() const;
    // normalPresence, else autoHide or alwaysShown as autoHide says.
    BarPresenceMode effectiveNormalPresence() const;
    // fullscreenPresence, else neverShown unless visibleInFullscreen, in which case autoHide or
    // alwaysShown as autoHide says.
    BarPresenceMode effectiveFullscreenPresence() const;
    // thickness × cornerRoundness × 0.5, with a negative or NaN thickness counted as 0 and the
    // roundness taken within 0 … 1.
    double panelCornerRadius(double thickness) const;

    // extent × roundness × 0.5, with the same treatment of both inputs as panelCornerRadius.
    static double cornerRadius(double roundness, double fullExtent);
    // The modifier of a gap stored in points: gap ÷ (itemSize × 2/9) when the gap is finite and
    // not negative (−0 counts as not negative) and the item size finite and above 0; else 1.
    static double gapModifierFromStoredGap(double gap, double itemSize);
    // The modifier of an advance (start of one item to the next) given as a share of the item
    // size: (share − 1) ÷ (2/9).
    static double gapModifierForAdvanceFraction(double share);

    // Each forces one number into its band: the lower end for a value below it or NaN, the upper
    // end for a value above it.
    static double clampedExtent(double value);
    static double clampedGapModifier(double value);
    static double clampedWallMinimum(double value);
    static double clampedContainerPad(double value);
    static double clampedRoundness(double value);
    static double clampedSurfaceOpacity(double value);
    static double clampedSurfaceTintStrength(double value);
    static double clampedRevealDebounce(double value);
    // Any band; an empty band (lower above upper) gives its lower end.
    static double clamped(double value, ChromeBand band);
};

// A partial chrome configuration: the fields it carries replace those of a full configuration
// when laid over it (ChromeConfig::applying). The surface's opacity and tint, the presence modes
// and the reveal delay cannot be overridden. Values are held as given: nothing is clamped while
// an override is built, read or stored; the bands apply when it is laid over a configuration.
struct ChromeOverride {
    std::optional<Orientation> orientation;
    std::optional<CrossSide> crossSide;
    std::optional<bool> autoHide;
    std::optional<ChromeSizing> sizing;
    std::optional<double> edgeInset;
    std::optional<BarMaterial> material;
    std::optional<double> itemSize;
    std::optional<double> gapModifier;
    std::optional<double> wallMinimum;
    std::optional<double> containerPadMinimum;
    std::optional<double> containerPadMaximum;
    std::optional<double> endPad;
    std::optional<double> crossPad;
    std::optional<double> cornerRoundness;
    std::optional<double> itemCornerRoundness;
    std::optional<PanelCornerSet> panelRoundedCorners;
    std::optional<PanelCornerCurve> panelCornerCurve;
    std::optional<bool> panelCastsShadow;
    std::optional<bool> showsItemLabels;
    std::optional<bool> drawsLegibilityFill;
    std::optional<bool> visibleInFullscreen;
    std::optional<bool> reservesSpace;

    // The empty override: laying it over a configuration only runs the clamping pass.
    static const ChromeOverride none;

    // An absent field equals only an absent field.
    bool operator==(const ChromeOverride&) const = default;
};

inline const ChromeOverride ChromeOverride::none{};

// Whose settings hold the setting behind a chrome field: the chrome extension's or the
// materials'.
enum class ChromeSettingOwner { chrome, materials };
// The setting a shared file carries a chrome field under.
struct ChromeSettingKey {
    ChromeSettingOwner owner;
    std::string_view key;
};

// The record's numbers, each with the band it is held to, and its plain flags, under the names
// stored documents give them, each with the setting behind it and, when presets and launches may
// override it, its place in the override: the record's and the override's coding write, read and
// clamp every one of them from these lists, a shared file carries each under its setting, so a
// field added to the record, to the override and to its list is stored, overridden, carried,
// read back and kept in its band with nothing more. The fields whose stored form or legacy
// reading is their own (the enumerations, the colour, the presences, the shadow flag and the
// legacy stand-ins of five numbers) are coded by hand beside them.
struct ChromeNumberField {
    std::string_view name;
    double ChromeConfig::*member;
    ChromeBand band;
    ChromeSettingKey setting;
    // None for a number that cannot be overridden.
    std::optional<double> ChromeOverride::*overriding = nullptr;
};
struct ChromeFlagField {
    std::string_view name;
    bool ChromeConfig::*member;
    ChromeSettingKey setting;
    std::optional<bool> ChromeOverride::*overriding = nullptr;
};
namespace chrome_fields {
inline constexpr ChromeSettingKey chrome(std::string_view key) {
    return {ChromeSettingOwner::chrome, key};
}
inline constexpr ChromeSettingKey materials(std::string_view key) {
    return {ChromeSettingOwner::materials, key};
}
} // namespace chrome_fields
inline constexpr std::array chromeNumberFields{
    ChromeNumberField{"edgeInset", &ChromeConfig::edgeInset, ChromeConfig::permittedExtentBand,
                      chrome_fields::chrome("edge-inset"), &ChromeOverride::edgeInset},
    ChromeNumberField{"surfaceOpacity", &ChromeConfig::surfaceOpacity,
                      ChromeConfig::permittedSurfaceOpacityBand,
                      chrome_fields::materials("opacity")},
    ChromeNumberField{"surfaceTintStrength", &ChromeConfig::surfaceTintStrength,
                      ChromeConfig::permittedSurfaceTintStrengthBand,
                      chrome_fields::materials("tintStrength")},
    ChromeNumberField{"itemSize", &ChromeConfig::itemSize, ChromeConfig::permittedExtentBand,
                      chrome_fields::chrome("icon-size"), &ChromeOverride::itemSize},
    ChromeNumberField{"gapModifier", &ChromeConfig::gapModifier,
                      ChromeConfig::permittedGapModifierBand,
                      chrome_fields::chrome("item-gap-modifier"), &ChromeOverride::gapModifier},
    ChromeNumberField{"wallMinimum", &ChromeConfig::wallMinimum,
                      ChromeConfig::permittedWallMinimumBand, chrome_fields::chrome("wall-minimum"),
                      &ChromeOverride::wallMinimum},
    // Each pad by itself: a minimum above the maximum is the user's to keep.
    ChromeNumberField{"containerPadMinimum", &ChromeConfig::containerPadMinimum,
                      ChromeConfig::permittedContainerPadBand,
                      chrome_fields::chrome("container-pad-minimum"),
                      &ChromeOverride::containerPadMinimum},
    ChromeNumberField{"containerPadMaximum", &ChromeConfig::containerPadMaximum,
                      ChromeConfig::permittedContainerPadBand,
                      chrome_fields::chrome("container-pad-maximum"),
                      &ChromeOverride::containerPadMaximum},
    ChromeNumberField{"endPad", &ChromeConfig::endPad, ChromeConfig::permittedExtentBand,
                      chrome_fields::chrome("end-pad"), &ChromeOverride::endPad},
    ChromeNumberField{"crossPad", &ChromeConfig::crossPad, ChromeConfig::permittedExtentBand,
                      chrome_fields::chrome("cross-pad"), &ChromeOverride::crossPad},
    ChromeNumberField{"cornerRoundness", &ChromeConfig::cornerRoundness,
                      ChromeConfig::permittedRoundnessBand,
                      chrome_fields::chrome("corner-roundness"), &ChromeOverride::cornerRoundness},
    ChromeNumberField{"itemCornerRoundness", &ChromeConfig::itemCornerRoundness,
                      ChromeConfig::permittedRoundnessBand,
                      chrome_fields::chrome("item-corner-roundness"),
                      &ChromeOverride::itemCornerRoundness},
    ChromeNumberField{"revealDebounce", &ChromeConfig::revealDebounce,
                      ChromeConfig::permittedRevealDebounceBand,
                      chrome_fields::chrome("reveal-debounce")},
};
inline constexpr std::array chromeFlagFields{
    ChromeFlagField{"autoHide", &ChromeConfig::autoHide, chrome_fields::chrome("auto-hide"),
                    &ChromeOverride::autoHide},
    ChromeFlagField{"showsItemLabels", &ChromeConfig::showsItemLabels,
                    chrome_fields::chrome("show-labels"), &ChromeOverride::showsItemLabels},
    ChromeFlagField{"drawsLegibilityFill", &ChromeConfig::drawsLegibilityFill,
                    chrome_fields::chrome("legibility-fill"), &ChromeOverride::drawsLegibilityFill},
    ChromeFlagField{"visibleInFullscreen", &ChromeConfig::visibleInFullscreen,
                    chrome_fields::chrome("show-in-fullscreen"),
                    &ChromeOverride::visibleInFullscreen},
    ChromeFlagField{"reservesSpace", &ChromeConfig::reservesSpace,
                    chrome_fields::chrome("reserve-space"), &ChromeOverride::reservesSpace},
};

// Writes every field under its name (the two presences only when present), as it stands,
// without clamping; no legacy key. Throws platform::EncodingError for a number or colour
// component that is not finite.
nlohmann::json toJson(const ChromeConfig& value);

// Reads a record tolerantly: every key is optional and falls back to its default, and JSON null
// counts as missing. Below format version 7 (or when the version is unknown) the six legacy keys
// stand in for missing new keys, and a legacy corner radius present without its new key is
// reported to the accumulator (cornerRoundness before itemCornerRoundness). A value of the
// wrong JSON type fails the whole read (except under "panelCastsShadow", which then reads as
// true), as does a presence or sizing that names no case; an unknown corner-curve text reads as
// circular. Every number, including NaN and infinities of a document built in memory, ends in its
// band. Entries appended before a failure stay in the accumulator.
ChromeConfig decodeChromeConfig(const platform::JsonReader& reader,
                                const ChromeDecodingContext& context);

// decodeChromeConfig with an empty context: the document counts as legacy and nothing is
// reported.
void fromJson(const platform::JsonReader& reader, ChromeConfig& out);

} // namespace vorlane
