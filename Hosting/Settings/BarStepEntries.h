// Whether the bar's own menus carry the step entries (Undo and Redo of the last settings step),
// and which menus do: settings of the General page, read from their stored texts.
#pragma once

#include "Engine/Configuration/SettingsControls.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

struct BarStepEntryVisibility {
    static constexpr std::string_view showBackConfigKey = "barStepShowBack";
    static constexpr std::string_view showForwardConfigKey = "barStepShowForward";
    static constexpr bool shippedShowBack = false;
    static constexpr bool shippedShowForward = false;

    bool showBack = shippedShowBack;
    bool showForward = shippedShowForward;

    // Each entry shows only for the exact stored text "true"; any other text, in another letter
    // case too, or nothing stored hides it.
    static BarStepEntryVisibility resolved(const std::optional<std::string>& showBack,
                                           const std::optional<std::string>& showForward);

    bool showsAny() const { return showBack || showForward; }

    bool operator==(const BarStepEntryVisibility&) const = default;
};

enum class BarStepMenuSurface {
    bar,  // the bar's own menu
    item, // an item's menu
};

// In listing order.
enum class BarStepReach { barMenu, itemMenu, bothMenus };

namespace BarStepReaches {

inline constexpr std::string_view configKey = "barStepReach";
inline constexpr BarStepReach shipped = BarStepReach::barMenu;

// The three cases in order.
const std::vector<BarStepReach>& allCases();
// "barMenu", "itemMenu", "bothMenus".
const std::string& rawValue(BarStepReach reach);
// Exactly one of the three raw values, else nullopt.
std::optional<BarStepReach> fromRawValue(std::string_view text);
// The stored text: "itemMenu" and "bothMenus" name their case; anything else, nothing stored
// included, is the bar's own menu.
BarStepReach resolved(const std::optional<std::string>& stored);
bool carries(BarStepReach reach, BarStepMenuSurface surface);
// "The bar's own menu", "An item's menu", "Both menus".
const std::string& label(BarStepReach reach);
// One picker option per case, in order: its label and its raw value.
std::vector<PickerOption> options();

} // namespace BarStepReaches

} // namespace vorlane
