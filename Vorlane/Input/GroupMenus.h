// The menus of groups: an application group's window menu (its windows, then Quit and Force
// Quit), and a user group's management menu (rename, ungroup, remove a member, then the verbs of
// the one application its members belong to).
#pragma once

#include "Engine/Commands/MenuEntry.h"
#include "Engine/Resolution/SourceItem.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/View.h"
#include "Sources/Grouping/GroupContextMenu.h"
#include "Vorlane/Input/ItemMenus.h"
#include "Vorlane/Input/RouterContext.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::input {

// Main thread only.
class GroupMenus {
public:
    // The planted fault of the window menu: its Quit row names the application ("Quit <name>").
    static constexpr std::string_view groupQuitNamesApplicationFault =
        "group-menu-quit-names-the-application";

    GroupMenus(const RouterContext& context, ItemMenus& menus) : context_(context), menus_(menus) {}

    static platform::Task<void> presentGroupWindowMenu(std::weak_ptr<GroupMenus> groups,
                                                       std::shared_ptr<platform::View> view,
                                                       platform::Point click);
    static platform::Task<void> presentUserGroupMenu(std::weak_ptr<GroupMenus> groups,
                                                     ItemIdentity group, platform::Point click);
    std::shared_ptr<platform::Menu> buildGroupWindowMenu(const std::vector<GroupMenuEntry>& entries,
                                                         const ItemIdentity& group);
    std::shared_ptr<platform::Menu>
    buildUserGroupMenu(const std::vector<GroupMenuEntry>& entries, const ItemIdentity& group,
                       const std::vector<MenuEntry>& verbRows,
                       const std::optional<ItemIdentity>& applicationIdentity);
    std::vector<MenuEntry> applicationVerbRows(const ItemIdentity& identity) const;
    void renameUserGroup(const std::string& groupToken);
    // The identity "group:app:" + the one application the members name; none for none or
    // several.
    static std::optional<ItemIdentity>
    resolvedApplicationIdentity(const std::vector<ItemIdentity>& members);
    // What a management menu's removal row names: the member's application by its name, as the
    // bar shows it by its icon, unless another member is of the same application (then the
    // member's title tells the two apart); else the member's title, else its identity.
    // `sameApplication` counts the members of the member's application, itself included.
    std::string removedMemberName(const std::string& title, const std::string& memberToken,
                                  std::size_t sameApplication = 1) const;

private:
    std::vector<GroupContextMenu::Member>
    memberTitles(const std::vector<SourceItem>& members) const;
    static platform::Task<std::vector<SourceItem>> groupMembers(SourceItem item);
    static platform::Task<std::optional<SourceItem>>
    liveGroupItem(std::weak_ptr<GroupMenus> groups, std::shared_ptr<platform::View> view);

    const RouterContext& context_;
    ItemMenus& menus_;
};

} // namespace vorlane::input
