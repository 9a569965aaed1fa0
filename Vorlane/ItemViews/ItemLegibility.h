// The legibility pass of an item view: every mark it draws (text and icon leaves, the caption,
// the keyboard focus ring, the meter, the multiplicity slot marks) is read against what lies
// behind the item, text is inked for a dark or light backdrop, and a mark that does not stand
// out by enough gets a black or white plate behind it, as transparent as it can be. Run by the
// item view's layout pass and again on every view when the backdrop under the bar changes; the
// plates live on the item view.
#pragma once

#include "Engine/Look/CodableColor.h"
#include "Engine/Rendering/LegibilityFillSolver.h"
#include "Platform/UI/Appearance.h"
#include "Vorlane/ItemViews/BackdropStack.h"
#include "Vorlane/ItemViews/BoxItemView.h"

#include <optional>

namespace vorlane {

class ItemLegibility final {
public:
    ItemLegibility() = delete;

    // Clears when the view draws no legibility fill; otherwise builds one backdrop stack and
    // runs the leaf, caption, focus ring, meter and multiplicity steps with it, in that order.
    static void applyPass(BoxItemView& view);

    // The stack behind the view (its pixel callback is asked at most once).
    static BackdropStack backdropPixels(const BoxItemView& view);
    static void applyLeafLegibility(BoxItemView& view, const BackdropStack& stack);
    // The border the item's look declares (a group's outline): when it misses its floor over
    // what lies behind it, a ring of plate right below the fill layer that draws it, 2 points
    // wider on either side, kept with the leaf plates; one that reaches its floor keeps its look.
    // Runs after the leaf step, which replaces that list.
    static void applyBorderLegibility(BoxItemView& view, const BackdropStack& stack);
    static void applyCaptionLegibility(BoxItemView& view, const BackdropStack& stack);
    static void applyFocusRingLegibility(BoxItemView& view, const BackdropStack& stack);
    static void applyMeterLegibility(BoxItemView& view, const BackdropStack& stack);
    // The active indicator, the marks of active members and the multiplicity slots inked in the
    // appearance chosen for the surface behind the item, as text is: light marks on a dark bar.
    static void applyMarkInk(BoxItemView& view, const BackdropStack& stack);
    static void applyMultiplicityLegibility(BoxItemView& view, const BackdropStack& stack);
    // Removes every plate, the caption's background, the focus ring's backing and the meter's
    // background.
    static void clearLegibilityFills(BoxItemView& view);

    // Dark over a surface darker than the ink crossover, light otherwise; the program's own
    // appearance when neither the surface nor the view's surface tone tells.
    static platform::AppearanceName legibilityAppearance(const BoxItemView& view,
                                                         const BackdropStack& stack);
    // Dark or light for the surface's luminance; none when neither the surface nor the tone
    // tells.
    static std::optional<platform::AppearanceName> surfaceAppearance(const BoxItemView& view,
                                                                     const BackdropStack& stack);
    // The surface tone, else opaque black in the dark appearance and opaque white in the light.
    static CodableColor fallbackGroundColor(const BoxItemView& view);
    // A plate 2 points larger than the mark on every side, right below the mark's layer.
    static BoxItemView::PlacedLegibilityFill
    placeLegibilityPlate(BoxItemView& view, const LegibilityFill& fill, platform::View& mark);
};

} // namespace vorlane
