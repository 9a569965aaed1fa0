// The right click on the bar: which menu it opens (a user group's management menu, an
// application group's window menu, the item's menu, or the bar's own menu off the items), made
// complete with the application's rows and the bar step rows, and shown.
#pragma once

#include "Engine/Surface/BarSurfaceBinding.h"
#include "Engine/Surface/ModifierSet.h"
#include "Engine/Surface/PointerButton.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/Menus.h"
#include "Vorlane/Input/GroupMenus.h"
#include "Vorlane/Input/ItemHitTesting.h"
#include "Vorlane/Input/ItemMenus.h"
#include "Vorlane/Input/RouterContext.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::input {

// Main thread only.
class RightClickRouting {
public:
    // The planted fault of the right click: it chooses no menu.
    static constexpr std::string_view choosesNoMenuFault = "input-router-chooses-no-menu";

    // The menu a right click resolved to.
    struct ContextMenu {
        std::shared_ptr<platform::Menu> menu;
        bool isItemMenu = false;
        std::optional<std::string> bundleID;
    };

    RightClickRouting(const RouterContext& context, const ItemHitTesting& hits, ItemMenus& menus,
                      GroupMenus& groups)
        : context_(context), hits_(hits), menus_(menus), groups_(groups) {}

    void handleRightClick(const platform::Event& event);
    ContextMenu resolveContextMenu(const platform::Event& event);
    std::optional<std::string> barSurfaceCommand(PointerButton button, ModifierSet modifiers) const;
    std::shared_ptr<platform::Menu> buildBarMenu();
    static const std::vector<BarSurfaceBinding>& defaultBarSurfaceBindings();

private:
    static platform::Task<void> presentContextMenu(std::weak_ptr<RightClickRouting> routing,
                                                   ContextMenu resolved, platform::Point click);

    const RouterContext& context_;
    const ItemHitTesting& hits_;
    ItemMenus& menus_;
    GroupMenus& groups_;
};

} // namespace vorlane::input
