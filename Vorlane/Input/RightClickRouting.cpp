// The right click on the bar: the user group's management menu on its chrome, the window menu
// of an application group while the bar groups by application, else the item's menu or, off the
// items, the bar's own menu when a bar surface binding asks for one.
#include "Vorlane/Input/RightClickRouting.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Engine/Surface/BindingResolver.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Vorlane/Input/GroupOfView.h"
#include "Vorlane/Input/InputEvents.h"

#include <utility>

namespace vorlane::input {

namespace {

std::string countText(const platform::Menu& menu) {
    return std::to_string(menu.items().size());
}

} // namespace

const std::vector<BarSurfaceBinding>& RightClickRouting::defaultBarSurfaceBindings() {
    // Built once, at the first call. Both the matching of a click and the rows of the bar's menu
    // read this list, so a binding added here changes both.
    static const std::vector<BarSurfaceBinding> bindings{BarSurfaceBinding{
        PointerButton::secondary, ModifierSet{}, std::string(ItemMenus::settingsCommand)}};
    return bindings;
}

std::optional<std::string> RightClickRouting::barSurfaceCommand(PointerButton button,
                                                                ModifierSet modifiers) const {
    // A copy, so that the configured bindings can be added behind the defaults without touching
    // the shared list.
    auto candidates = defaultBarSurfaceBindings();
    for (auto& binding : context_.services.barSurfaceBindings->unionList()) {
        candidates.push_back(std::move(binding));
    }
    const auto match = BindingResolver::match(button, modifiers, candidates);
    if (!match) {
        return std::nullopt;
    }
    // The match is an index into the joined list: with the one default at 0, index 1 is the first
    // configured binding. Nothing may be inserted or reordered between the match and this read.
    return candidates[*match].invokes;
}

// The rows come from the default bindings alone; which binding the click matched plays no part in
// them.
std::shared_ptr<platform::Menu> RightClickRouting::buildBarMenu() {
    auto menu = std::make_shared<platform::Menu>();
    std::weak_ptr<ItemMenus> weak = context_.weakly(menus_);
    for (const auto& binding : defaultBarSurfaceBindings()) {
        const std::string title =
            binding.invokes == ItemMenus::settingsCommand ? "Settings" : binding.invokes;
        const std::string command = binding.invokes;
        // The row holds the item menus weakly, so choosing it after they are gone does nothing.
        // The identity is empty because a command row acts on no item.
        menu->addItem(platform::MenuItem::row(title, [weak, command] {
            if (const auto self = weak.lock()) {
                self->performMenuRow(command, true, ItemIdentity{});
            }
        }));
    }
    return menu;
}

// Picks the menu without showing it. A result with a null menu means that the click opens nothing.
RightClickRouting::ContextMenu RightClickRouting::resolveContextMenu(const platform::Event& event) {
    if (platform::plantedFault(choosesNoMenuFault)) {
        return ContextMenu{nullptr, false, std::nullopt};
    }
    const auto view = hits_.itemView(event);
    if (view) {
        const auto facts = context_.itemFacts(view);
        if (!facts) {
            // The click did hit an item, so the bar's own menu is not tried in its place.
            return {};
        }
        ContextMenu resolved;
        const auto group = groupIdentityOf(*view);
        resolved.menu =
            menus_.buildItemMenu(*facts, group && GroupIdentity::namesUserGroup(group->token));
        resolved.isItemMenu = true;
        // Without stored settings the identifier stays empty even for an application, and the
        // application's commands and recent documents are then asked for with none.
        if (context_.storedSettings()) {
            resolved.bundleID = AppTrait::bundleID(facts->traits);
        }
        return resolved;
    }
    const auto command =
        barSurfaceCommand(pointerButtonOf(event), modifiersOf(event.modifierFlags));
    // The command only decides whether the bar's menu opens; it is not run here.
    if (!command) {
        return ContextMenu{nullptr, false, std::nullopt};
    }
    return ContextMenu{buildBarMenu(), false, std::nullopt};
}

// The checks run from the most specific to the general, and the first that applies ends the
// handling: user group chrome, application group, then item or bar.
void RightClickRouting::handleRightClick(const platform::Event& event) {
    platform::assertMainThread("RightClickRouting.handleRightClick");
    const auto views = context_.barViews();
    const auto container = views ? views->contentContainer() : nullptr;
    if (!container || !context_.isOnBarWindow(event, container)) {
        platform::debugLog("right-click ignored: not on the bar window");
        return;
    }
    // Taken now: the menu shows once its rows are gathered, when the bar may have moved.
    const platform::Point click = ItemMenus::clickOnScreen(event, container);
    if (const auto view = hits_.itemView(event)) {
        const auto facts = context_.viewFacts(view.get());
        // Tested ahead of the grouping check below, so a user group gets its management menu
        // whether or not the bar groups by application.
        if (facts && facts->identity.token.starts_with("group:usergroup:")) {
            platform::debugLog("right-click on a user group's chrome, showing its management menu");
            // The task is detached and nobody waits for it, so it gets a weak reference and the
            // point taken above instead of the event.
            platform::spawn(*context_.services.executor, &GroupMenus::presentUserGroupMenu,
                            context_.weakly(groups_), facts->identity, click)
                .detach();
            return;
        }
    }
    if (const auto shape = context_.bar(); shape && shape->groupedActive()) {
        if (const auto view = hits_.itemView(event)) {
            const auto facts = context_.viewFacts(view.get());
            // Both halves are needed: an item that can be expanded and also activated falls
            // through to the ordinary item menu.
            if (facts && facts->vends(CapabilityKeys::expandable) &&
                !facts->vends(CapabilityKeys::activate)) {
                platform::debugLog("right-click on group, showing its window menu");
                platform::spawn(*context_.services.executor, &GroupMenus::presentGroupWindowMenu,
                                context_.weakly(groups_), view, click)
                    .detach();
                return;
            }
        }
    }
    auto resolved = resolveContextMenu(event);
    if (!resolved.menu) {
        platform::debugLog("right-click resolved to no menu");
        return;
    }
    // Logged before the move below empties the result. The count leaves out the rows appended
    // later, so the "popping menu" line can show a higher one.
    platform::debugLog([&] {
        return "right-click received, opening menu with " + countText(*resolved.menu) + " entries";
    });
    platform::spawn(*context_.services.executor, &RightClickRouting::presentContextMenu,
                    context_.weakly(*this), std::move(resolved), click)
        .detach();
}

// Static and given a weak reference, so a waiting task does not keep the routing alive.
platform::Task<void> RightClickRouting::presentContextMenu(std::weak_ptr<RightClickRouting> routing,
                                                           ContextMenu resolved,
                                                           platform::Point click) {
    std::weak_ptr<ItemMenus> menus;
    // The strong reference ends with this block, before the wait below; held across it, it would
    // prolong the routing's life.
    if (const auto self = routing.lock()) {
        menus = self->context_.weakly(self->menus_);
    } else {
        co_return;
    }
    co_await ItemMenus::appendApplicationMenus(menus, resolved.menu, resolved.bundleID);
    // The routing may have gone during the wait, so it is locked again, and the menu is dropped
    // unshown if it has.
    const auto self = routing.lock();
    if (!self) {
        co_return;
    }
    // The order of these calls is the order of the blocks in the menu: application commands,
    // recent documents, step rows. Showing comes last, once the rows are complete.
    self->menus_.appendRecentDocuments(*resolved.menu, resolved.bundleID);
    self->menus_.appendBarStepItems(*resolved.menu, resolved.isItemMenu);
    platform::debugLog([&] { return "popping menu (" + countText(*resolved.menu) + " entries)"; });
    self->menus_.popUp(resolved.menu, click);
}

} // namespace vorlane::input
