// The indicator appearance check: an item view built outside any bar must ink its active mark,
// its members' marks and its window slots again when the program's appearance changes, or a bar
// that switches between light and dark keeps marks in the former ink. Under each appearance the
// view is told of the change as a panel tells the views it shows; its marks are then painted
// with a sentinel (a member mark of the check's own among them) and the view is asked to ink
// them again. One line, "OK APPEARANCE-RESOLVE-1 …" or "FAIL APPEARANCE-RESOLVE-1 …", with the
// four readings of each appearance.
#pragma once

#include "Platform/Geometry/Color.h"
#include "Platform/UI/Appearance.h"
#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view indicatorAppearanceVariable = "VORLANE_PROBE_APPEARANCE_RESOLVE";
inline constexpr std::string_view indicatorAppearanceTag = "APPEARANCE-RESOLVE-1";
inline constexpr std::string_view indicatorAppearanceIdentity = "probe.appearance.resolve";
// The windows the view stands for, so that it draws a run of slots.
inline constexpr int indicatorAppearanceWindows = 3;

// What one appearance gave: whether the active mark held the label color right after the
// change reached the view (seed), and after the repaint the active mark (own), the member mark
// the check put there (member) and every window slot (recessive, the label color at alpha 0.5;
// false without a slot) held their colors.
struct IndicatorAppearanceReading {
    bool seed = false;
    bool own = false;
    bool member = false;
    bool recessive = false;

    bool passed() const { return seed && own && member && recessive; }
};

// "light" or "dark".
std::string appearanceWord(platform::AppearanceName appearance);
// "light:seed=true own=true member=true recessive=true".
std::string indicatorAppearanceDetail(platform::AppearanceName appearance,
                                      const IndicatorAppearanceReading& reading);
// The marks' colors worked out on their own: the label color of the appearance, and that color
// at alpha 0.5.
platform::SRGBColor expectedMarkColor(platform::AppearanceName appearance);
platform::SRGBColor expectedRecessiveColor(platform::AppearanceName appearance);

// One appearance: makes the program's appearance that one, builds the view and reads it.
IndicatorAppearanceReading checkIndicatorAppearance(platform::AppearanceName appearance);

void runIndicatorAppearanceProbe(const ProbeRun& run);

} // namespace vorlane::probes
