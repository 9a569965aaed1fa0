// A partial chrome configuration: the fields it carries replace those of a full configuration
// when laid over it. The surface's opacity and tint, the presence modes and the reveal delay
// cannot be overridden.
#pragma once

#include "Engine/Configuration/BarMaterial.h"
#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Configuration/ChromeSizing.h"
#include "Engine/Layout/CrossSide.h"
#include "Engine/Layout/Orientation.h"
#include "Engine/Surface/PanelCornerCurve.h"
#include "Engine/Surface/PanelCornerSet.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace vorlane {

// Values are held as given: nothing is clamped while an override is built, read or stored; the
// bands apply when it is laid over a configuration (ChromeConfig::applying).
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

// The present fields only, each in its type's JSON form (none writes {}). Throws
// platform::EncodingError for a number that is not finite.
//
// Reading is strict where the configuration's reading is lenient: a missing or null key leaves
// the field absent, and any value of the wrong type fails the whole read, including a text under
// "panelCastsShadow" and a corner-curve text other than "circular" and "continuous". There are no
// defaults, no legacy keys and no clamping; a number that is not finite (possible only in a
// document built in memory) fails the read, since such an override could not be written again.
nlohmann::json toJson(const ChromeOverride& value);
void fromJson(const platform::JsonReader& reader, ChromeOverride& out);

} // namespace vorlane
