/*
 * Reads a bar's rendered identities, undo stack, setting values and step menu entries for the step
 * probes, and formats or performs what was read. A missing render pass, coordinator, settings
 * store or router gives an empty or null result instead of a failure. Fixture lookups search the
 * rendered identities, so an item must be rendered to be found.
 */
#include "Vorlane/Probes/StepHistory/BarStepRoutinesInterim.h"

#include "Engine/Configuration/SettingsStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/BarControllerProbeAccess.h"
#include "Vorlane/Controller/ProgramSettingsCoordinator.h"
#include "Vorlane/Input/InputRouter.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/RenderCoordinator.h"

namespace vorlane::probes {

std::string quotedListForm(const std::vector<std::string>& texts) {
    std::string form = "[";
    for (std::size_t index = 0; index < texts.size(); ++index) {
        if (index > 0) {
            form += ", ";
        }
        form += '"';
        for (const char c : texts[index]) {
            // Quotes and backslashes get a backslash so that entry borders stay clear: the texts a
            // and b"c give ["a", "b\"c"]. Other characters, line breaks included, pass unchanged,
            // and an empty list gives [].
            if (c == '"' || c == '\\') {
                form += '\\';
            }
            form += c;
        }
        form += '"';
    }
    return form + "]";
}

std::vector<std::string> renderedIdentityTexts(const BarController& bar) {
    std::vector<std::string> texts;
    if (const auto render = BarControllerProbeAccess::programRender(bar)) {
        for (const auto& view : render->itemViews()) {
            // Null views are skipped, so positions here need not match those in the render pass's
            // list.
            if (view) {
                texts.push_back(view->identity().token);
            }
        }
    }
    return texts;
}

std::optional<ItemIdentity> fixtureIdentity(const std::string& name, const BarController& bar) {
    const std::string suffix = "probe.drag." + name;
    for (const auto& token : renderedIdentityTexts(bar)) {
        // Only the end is compared, so a token may carry a prefix: "note" finds
        // "x.probe.drag.note". If several tokens match, the first in stored order wins.
        if (token.ends_with(suffix)) {
            return ItemIdentity{token};
        }
    }
    return std::nullopt;
}

const SettingsUndoStack* barUndoStack(const BarController& bar) {
    const auto program = std::dynamic_pointer_cast<ProgramSettingsCoordinator>(
        BarControllerProbeAccess::settingsCoordinator(bar));
    // The result points into the coordinator and does not keep it alive, so use it only while the
    // bar holds that coordinator. Null also covers a coordinator of another type.
    return program && program->coordinator() ? &program->coordinator()->undoStack() : nullptr;
}

std::optional<std::string> barSettingValue(const BarController& bar, const std::string& owner,
                                           const std::string& key) {
    const auto& settings = BarControllerProbeAccess::settings(bar);
    // A missing settings store also gives nullopt, so an empty result alone does not show that the
    // key is unset.
    return settings ? settings->reader(owner)->string(key) : std::nullopt;
}

std::vector<platform::MenuItem> barStepMenuItems(BarStepMenuSurface surface, BarController& bar) {
    platform::assertMainThread("barStepMenuItems");
    std::vector<platform::MenuItem> items;
    const auto router = BarControllerProbeAccess::programInputRouter(bar);
    if (!router) {
        return items;
    }
    platform::Menu menu;
    router->appendBarStepItems(menu, surface == BarStepMenuSurface::item);
    for (const auto& item : menu.items()) {
        // Separators are dropped, so indexes count real entries: an entry, a separator and an
        // entry give two items. They are copied out because the menu ends with this call.
        if (item.kind != platform::MenuItem::Kind::separator) {
            items.push_back(item);
        }
    }
    return items;
}

void performMenuItem(const platform::MenuItem& item) {
    // An item without an action is passed over silently.
    if (item.action) {
        item.action();
    }
}

std::vector<std::string> menuItemTitles(const std::vector<platform::MenuItem>& items) {
    std::vector<std::string> titles;
    for (const auto& item : items) {
        // One title per item in the same order, so an index found here also fits the item list.
        titles.push_back(item.title);
    }
    return titles;
}

} // namespace vorlane::probes
