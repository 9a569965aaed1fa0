// The keep-on-bar row and its setting.
#include "Hosting/Verbs/ApplicationKeepMenu.h"

#include "Engine/Model/ItemIdentityForms.h"
#include "Platform/Scheduling/MainThread.h"

#include <utility>

namespace vorlane {

ItemFilter activatableItems() {
    ItemFilter filter;
    filter.capabilityKeys = TextSet{"activate"};
    return filter;
}

ApplicationKeepMenu::ApplicationKeepMenu(IsKept isKept) : isKept_(std::move(isKept)) {}

ItemFilter ApplicationKeepMenu::filter() const {
    return activatableItems();
}

std::vector<MenuEntry> ApplicationKeepMenu::entries(const ItemFacts& facts) {
    platform::assertMainThread("ApplicationKeepMenu.entries");
    const auto bundle = bundleID(facts.identity);
    if (!bundle) {
        return {};
    }
    // Without a callback the application counts as not kept. The callback is tested first because
    // calling an empty std::function throws.
    const bool kept = isKept_ && isKept_(*bundle);
    // The title follows the kept state but the action carries the same verb either way, so the
    // verb alone does not tell keeping from ceasing to keep.
    return {MenuEntry{title(kept), MenuAction::capability(std::string(verb)),
                      MenuSection::extension, menuOrder, false}};
}

std::optional<std::string> ApplicationKeepMenu::bundleID(const ItemIdentity& identity) {
    return namedApplication(identity);
}

std::string ApplicationKeepMenu::title(bool isKept) {
    return isKept ? "Stop keeping it on the bar" : "Keep on the bar";
}

ItemMenuRowVisibility
ApplicationKeepVisibility::rowVisibility(const std::optional<std::string>& stored) {
    ItemMenuRowVisibility visibility;
    // The comparison is exact: "False", "0" or nothing stored all leave the row shown.
    if (stored && *stored == "false") {
        // The key is the same constant that entries() puts in the row's action.
        visibility.hiddenRowKeys.insert(std::string(ApplicationKeepMenu::verb));
    }
    return visibility;
}

namespace ApplicationKeepSettingsRows {

// The help text spells out both titles that title() returns, so new wording there has to be
// repeated here. The shipped value and rowVisibility() also change together: the latter shows the
// row when nothing is stored without consulting shipped.
std::vector<SettingsRow> rows() {
    return {SettingsRow::toggle(SettingsToggle{
        "Keep an application on the bar",
        {"item menu", "context menu", "right-click", "application", "app", "keep", "pin",
         "launcher", "stay", "quit"},
        "Adds Keep on the bar to an item menu. It keeps the application on the bar after it "
        "quits, and the row reads Stop keeping it on the bar once it is kept.",
        ApplicationKeepVisibility::shipped,
        std::nullopt,
        SettingsBinding{std::string(ApplicationKeepVisibility::configKey), std::nullopt}})};
}

} // namespace ApplicationKeepSettingsRows

} // namespace vorlane
