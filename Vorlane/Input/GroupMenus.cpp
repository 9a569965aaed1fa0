// The menus of groups: an application group's window menu (its windows, then Quit and Force
// Quit), and a user group's management menu (rename, ungroup, remove a member, then the verbs of
// the one application its members belong to).
#include "Vorlane/Input/GroupMenus.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Engine/Rendering/RenderResolver.h"
#include "Hosting/Verbs/ApplicationKeepMenu.h"
#include "Hosting/Verbs/ApplicationVerb.h"
#include "Hosting/Verbs/ApplicationVerbsMenu.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Sources/Common/ExpandableMembers.h"
#include "Sources/Common/SourceItemList.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace vorlane::input {

namespace {

// Builds the menus of groups and pops them up at the click. Two coroutines lead the way: each
// looks up the group as it is now, waits for its members, turns their titles into menu entries,
// builds the rows and passes the finished menu to the item menus for display. The coroutines hold
// this object weakly and lock it again after a wait before using it, as do the rows that call back
// into it, since a menu can outlive the object. Rows carry copied tokens and keys, not references
// into the lists they were built from.
constexpr std::string_view primarySection = "primary";

// Takes the blanks off both ends: "  Work " becomes "Work". For blank or empty text the two
// searches meet, begin is not below end, and the answer is empty. The predicate takes an unsigned
// char because std::isspace is undefined for negative values other than EOF.
std::string trimmed(const std::string& text) {
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    auto begin = std::find_if_not(text.begin(), text.end(), isSpace);
    auto end = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
    return begin < end ? std::string(begin, end) : std::string();
}

} // namespace

std::optional<ItemIdentity>
GroupMenus::resolvedApplicationIdentity(const std::vector<ItemIdentity>& members) {
    // The set folds members of the same application into one entry, and members without a bundle
    // identifier are skipped rather than counted as a difference. Two members of one application
    // plus one with no bundle therefore still resolve to that application.
    std::set<std::string> bundles;
    for (const auto& member : members) {
        if (const auto bundle = ApplicationKeepMenu::bundleID(member)) {
            bundles.insert(*bundle);
        }
    }
    if (bundles.size() != 1) {
        return std::nullopt;
    }
    return ItemIdentity{GroupIdentity::appGroupToken(*bundles.begin())};
}

std::vector<GroupContextMenu::Member>
GroupMenus::memberTitles(const std::vector<SourceItem>& members) const {
    std::vector<GroupContextMenu::Member> result;
    // Stands in when no view factories are set. It is a named local because the reference below
    // may bind to it and is used through the whole loop.
    const NoViewFactories none;
    // The cast gives both branches the same base type, so the reference binds to the chosen object
    // itself.
    const ViewFactoryBinding& factories = context_.services.viewFactories
                                              ? *context_.services.viewFactories
                                              : static_cast<const ViewFactoryBinding&>(none);
    for (const auto& member : members) {
        std::string title;
        const auto resolved = RenderResolver::resolve(member.render, factories);
        // Only a render that resolves to attributes can give a label. Any other member stays in
        // the list with an empty title, so the result keeps the order and length of the input and
        // each token stays with its member.
        if (const auto* attributes = resolved.as<ResolvedRender::Attributes>()) {
            title = attributes->attributes.label.value_or("");
        }
        result.push_back(GroupContextMenu::Member{std::move(title), member.identity.token});
    }
    return result;
}

platform::Task<std::vector<SourceItem>> GroupMenus::groupMembers(SourceItem item) {
    return expandableMembers(item);
}

// Finds the source item behind a view in two steps: first by the view's identity among the
// resolved items, then, if that fails, among the expanded members of the group container the view
// sits in. It is static with a weak pointer because a member coroutine would carry a bare `this`
// across the wait.
platform::Task<std::optional<SourceItem>>
GroupMenus::liveGroupItem(std::weak_ptr<GroupMenus> groups, std::shared_ptr<platform::View> view) {
    std::shared_ptr<ItemLookup> items;
    std::optional<ItemViewFacts> facts;
    {
        // The strong pointer ends with this block, so the wait below does not keep the object
        // alive. What the wait needs, the lookup and the facts, is taken out first.
        const auto self = groups.lock();
        items = self ? self->context_.items() : nullptr;
        if (!items) {
            co_return std::nullopt;
        }
        facts = self->context_.viewFacts(view.get());
    }
    if (!facts) {
        co_return std::nullopt;
    }
    if (auto found = co_await items->resolvedSourceItem(facts->identity)) {
        co_return found;
    }
    const auto self = groups.lock();
    const auto views = self ? self->context_.barViews() : nullptr;
    // The view may have left its parent during the wait, so the superview is tested only now, and
    // again must prove to be a group container before its lists are searched.
    if (!views || !view->superview()) {
        co_return std::nullopt;
    }
    const auto container = self->context_.viewFacts(view->superview());
    if (!container || !container->isGroupContainer) {
        co_return std::nullopt;
    }
    for (const auto& list : views->expandedMemberLists(container->identity)) {
        for (const auto& member : list) {
            // Members are matched by token alone; the first match in list order is the answer.
            if (member.identity.token == facts->identity.token) {
                co_return member;
            }
        }
    }
    co_return std::nullopt;
}

std::vector<MenuEntry> GroupMenus::applicationVerbRows(const ItemIdentity& identity) const {
    platform::assertMainThread("GroupMenus.applicationVerbRows");
    std::shared_ptr<MenuContribution> verbs;
    // The verbs menu is recognised by its type among the registered contributions, and the first
    // one found is used. Without one there are no verb rows, and both menus are built without that
    // part.
    for (const auto& contribution : context_.services.resolution->menuContributions()) {
        if (std::dynamic_pointer_cast<ApplicationVerbsMenu>(contribution)) {
            verbs = contribution;
            break;
        }
    }
    if (!verbs) {
        return {};
    }
    // The facts are filled in by hand with an id, an identity and a section only; the other fields
    // keep their defaults when the contribution reads them.
    ItemFacts facts;
    facts.id = identity.token;
    facts.identity = identity;
    facts.section = std::string(primarySection);
    std::optional<ItemMenuRowVisibility> visibility;
    if (const auto readings = context_.menuReadings()) {
        visibility = readings->itemMenuRowVisibility();
    }
    std::vector<MenuEntry> rows;
    for (auto& row : verbs->entries(facts)) {
        // Without menu readings there is no visibility to ask, so every row is kept.
        if (!visibility || visibility->shows(row)) {
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

std::shared_ptr<platform::Menu>
GroupMenus::buildGroupWindowMenu(const std::vector<GroupMenuEntry>& entries,
                                 const ItemIdentity& group) {
    auto menu = std::make_shared<platform::Menu>();
    const auto towers = context_.services.towers;
    for (const auto& entry : entries) {
        if (const auto* window = entry.as<GroupMenuEntry::ActivateWindow>()) {
            const ItemIdentity target{window->identityToken};
            // This row captures the towers and a copied identity, not the group menus, so it needs
            // no weak pointer to them.
            menu->addItem(platform::MenuItem::row(
                window->title, [towers, target] { towers->activateChild(target); }));
        } else if (entry.as<GroupMenuEntry::Separator>()) {
            menu->addItem(platform::MenuItem::separator());
        }
    }
    const auto quit = ApplicationVerbs::capabilityKey(ApplicationVerb::quit);
    const auto forceQuit = ApplicationVerbs::capabilityKey(ApplicationVerb::forceQuit);
    bool leadingSeparator = false;
    std::weak_ptr<GroupMenus> weak = context_.weakly(*this);
    for (const auto& row : applicationVerbRows(group)) {
        const auto* capability = row.action.as<MenuAction::Capability>();
        // Only the quit and force-quit capabilities pass; other verbs, and rows whose action is
        // not a capability, are left out of the window menu.
        if (!capability || (capability->key != quit && capability->key != forceQuit)) {
            continue;
        }
        // The flag lets the section break be added once. With two windows listed, the first verb
        // row finds a filled menu and gets the separator; the second finds the flag set and gets
        // one only if its own row asks for it.
        if (!leadingSeparator && !menu->items().empty()) {
            menu->addItem(platform::MenuItem::separator());
            leadingSeparator = true;
        } else if (row.precededBySeparator) {
            menu->addItem(platform::MenuItem::separator());
        }
        // Copied because `capability` points into a row that is gone once the loop ends, while the
        // action runs later.
        const std::string key = capability->key;
        std::string title = row.title;
        if (key == quit && platform::plantedFault(groupQuitNamesApplicationFault)) {
            const auto application = GroupIdentity::appGroupBundleID(group.token);
            title += " " + menus_.displayName(application.value_or(group.token));
        }
        menu->addItem(platform::MenuItem::row(title, [weak, key, group] {
            if (const auto self = weak.lock()) {
                self->menus_.performMenuRow(key, false, group);
            }
        }));
    }
    return menu;
}

// Tries the application's name, then the title, then the bundle identifier, then the raw token. A
// lone member of an application shows the application's name even if it has a title; one of two
// members shows its own title, and falls back to the application's name only when that title is
// empty.
std::string GroupMenus::removedMemberName(const std::string& title, const std::string& memberToken,
                                          std::size_t sameApplication) const {
    // A member of an application is named after it, so each removal row says what it takes out:
    // an application with one window is drawn with that window's title (a document's name),
    // which names the document, not the member.
    const auto bundle = ApplicationKeepMenu::bundleID(ItemIdentity{memberToken});
    if (bundle && (sameApplication <= 1 || title.empty())) {
        // Only a name the application goes by: its identifier says less than a title.
        if (auto name = menus_.displayName(*bundle); !name.empty() && name != *bundle) {
            return name;
        }
    }
    if (!title.empty()) {
        return title;
    }
    return bundle ? *bundle : memberToken;
}

std::shared_ptr<platform::Menu>
GroupMenus::buildUserGroupMenu(const std::vector<GroupMenuEntry>& entries,
                               const ItemIdentity& group, const std::vector<MenuEntry>& verbRows,
                               const std::optional<ItemIdentity>& applicationIdentity) {
    auto menu = std::make_shared<platform::Menu>();
    std::weak_ptr<GroupMenus> weak = context_.weakly(*this);
    const std::string groupToken = group.token;
    // How many of the members each application has: a row names an application only where no
    // other row would read the same.
    std::map<std::string, std::size_t> membersOf;
    // This pass must finish before any row is built, as the first removal row already needs the
    // final counts. With two members of one application and one of another, the counts are 2 and
    // 1: the first two rows go by title, the third by application name.
    for (const auto& entry : entries) {
        if (const auto* remove = entry.as<GroupMenuEntry::RemoveMember>()) {
            if (const auto bundle =
                    ApplicationKeepMenu::bundleID(ItemIdentity{remove->identityToken})) {
                ++membersOf[*bundle];
            }
        }
    }
    for (const auto& entry : entries) {
        if (entry.as<GroupMenuEntry::Rename>()) {
            menu->addItem(platform::MenuItem::row("Rename\u2026", [weak, groupToken] {
                if (const auto self = weak.lock()) {
                    self->renameUserGroup(groupToken);
                }
            }));
        } else if (entry.as<GroupMenuEntry::Ungroup>()) {
            menu->addItem(platform::MenuItem::row("Ungroup", [weak, groupToken] {
                const auto self = weak.lock();
                // The group service is asked for when the row is chosen, not when the menu is
                // built, so a service that has gone by then makes the row do nothing.
                if (const auto groups = self ? self->context_.userGroups() : nullptr) {
                    groups->ungroupUserGroup(groupToken);
                }
            }));
        } else if (entry.as<GroupMenuEntry::Separator>()) {
            menu->addItem(platform::MenuItem::separator());
        } else if (const auto* remove = entry.as<GroupMenuEntry::RemoveMember>()) {
            const std::string member = remove->identityToken;
            const auto bundle = ApplicationKeepMenu::bundleID(ItemIdentity{member});
            // A member without an application has no count and is taken as the only one of its
            // kind.
            const std::size_t sameApplication = bundle ? membersOf[*bundle] : 1;
            menu->addItem(platform::MenuItem::row(
                "Remove " + removedMemberName(remove->title, member, sameApplication),
                [weak, groupToken, member] {
                    const auto self = weak.lock();
                    const auto groups = self ? self->context_.userGroups() : nullptr;
                    if (!groups) {
                        return;
                    }
                    // Removal may answer with further work. It is started on the executor and
                    // detached, so the menu action returns without waiting for it.
                    if (auto followUp = groups->removeUserGroupMember(groupToken, member)) {
                        platform::spawn(*self->context_.services.executor, std::move(followUp))
                            .detach();
                    }
                }));
        }
    }
    // The verbs need both a single application to act on and at least one row; otherwise the menu
    // ends with the group's own rows and no trailing separator is added here.
    if (applicationIdentity && !verbRows.empty()) {
        if (!menu->items().empty()) {
            menu->addItem(platform::MenuItem::separator());
        }
        for (const auto& row : verbRows) {
            if (row.precededBySeparator && !menu->items().empty()) {
                menu->addItem(platform::MenuItem::separator());
            }
            // The row's kind travels with its key, because the handler is told whether the key
            // names a command.
            const bool isCommand = row.action.is<MenuAction::Command>();
            const std::string key = ItemMenuRowVisibility::rowKey(row);
            const ItemIdentity target = *applicationIdentity;
            menu->addItem(platform::MenuItem::row(row.title, [weak, key, isCommand, target] {
                if (const auto self = weak.lock()) {
                    self->menus_.performMenuRow(key, isCommand, target);
                }
            }));
        }
    }
    return menu;
}

platform::Task<void> GroupMenus::presentGroupWindowMenu(std::weak_ptr<GroupMenus> groups,
                                                        std::shared_ptr<platform::View> view,
                                                        platform::Point click) {
    // A check only: the locked pointer is dropped at once, so it does not hold the object through
    // the lookup that follows.
    if (!groups.lock()) {
        co_return;
    }
    const auto item = co_await liveGroupItem(groups, view);
    if (!item) {
        platform::debugLog("no live group item matched, no menu");
        co_return;
    }
    std::optional<std::string> bundleID;
    // Without stored settings the bundle identifier stays unset, and the menu is dropped just as
    // for a group that has no app trait.
    if (const auto self = groups.lock(); self && self->context_.storedSettings()) {
        bundleID = AppTrait::bundleID(item->traits);
    }
    if (!bundleID) {
        platform::debugLog("group carries no app trait, no menu");
        co_return;
    }
    const auto members = co_await groupMembers(*item);
    auto self = groups.lock();
    if (!self) {
        co_return;
    }
    const auto menu = self->buildGroupWindowMenu(
        GroupContextMenu::entries(self->memberTitles(members)), item->identity);
    const auto itemMenus = self->context_.weakly(self->menus_);
    // Awaited before the menu is shown, so that it is complete when it pops up. The item menus are
    // passed weakly for the length of the wait.
    co_await ItemMenus::appendApplicationMenus(itemMenus, menu, bundleID);
    self = groups.lock();
    if (!self) {
        co_return;
    }
    self->menus_.appendRecentDocuments(*menu, bundleID);
    self->menus_.appendBarStepItems(*menu, true);
    platform::debugLog(
        [&] { return "popping menu (" + std::to_string(menu->items().size()) + " entries)"; });
    self->menus_.popUp(menu, click);
}

// Starts from the group's identity rather than a view, so there is no search through container
// members: a group that does not resolve gets no menu.
platform::Task<void> GroupMenus::presentUserGroupMenu(std::weak_ptr<GroupMenus> groups,
                                                      ItemIdentity group, platform::Point click) {
    std::shared_ptr<ItemLookup> items;
    if (const auto self = groups.lock()) {
        items = self->context_.items();
    } else {
        co_return;
    }
    // Stays empty both when there is no lookup and when the lookup finds nothing, so one test
    // below covers the two cases.
    std::optional<SourceItem> item;
    if (items) {
        item = co_await items->resolvedSourceItem(group);
    }
    if (!item) {
        platform::debugLog("no live user group item matched, no menu");
        co_return;
    }
    const auto members = co_await groupMembers(*item);
    const auto self = groups.lock();
    if (!self) {
        co_return;
    }
    std::vector<ItemIdentity> memberIdentities;
    for (const auto& member : members) {
        memberIdentities.push_back(member.identity);
    }
    const auto application =
        members.empty() ? std::nullopt : resolvedApplicationIdentity(memberIdentities);
    // Members of several applications, or of none, give no identity and so no verb rows; the menu
    // then holds only the management entries and the bar step items.
    const auto verbRows =
        application ? self->applicationVerbRows(*application) : std::vector<MenuEntry>{};
    const auto menu =
        self->buildUserGroupMenu(GroupContextMenu::managementEntries(self->memberTitles(members)),
                                 group, verbRows, application);
    self->menus_.appendBarStepItems(*menu, true);
    platform::debugLog(
        [&] { return "popping menu (" + std::to_string(menu->items().size()) + " entries)"; });
    self->menus_.popUp(menu, click);
}

void GroupMenus::renameUserGroup(const std::string& groupToken) {
    platform::assertMainThread("GroupMenus.renameUserGroup");
    const auto groups = context_.userGroups();
    platform::Alert alert;
    alert.messageText = "Rename Group";
    // The order matters: the response is read by position, with 0 for Rename and 1 for Cancel.
    alert.buttons = {platform::AlertButton{"Rename", false},
                     platform::AlertButton{"Cancel", false}};
    // The field opens with the group's present name, or empty when the service or the name is
    // missing.
    alert.textField = groups ? groups->userGroupName(groupToken).value_or("") : std::string();
    if (context_.services.activateSelf) {
        context_.services.activateSelf();
    }
    const auto response = context_.services.alertPresenter->runModal(alert);
    if (response.button != 0) {
        return;
    }
    const std::string name = trimmed(response.text);
    // A blank name counts as no answer, and the group keeps the name it had.
    if (name.empty()) {
        return;
    }
    // The service is fetched afresh instead of reusing `groups`, since it may have been replaced
    // or removed while the dialog was open.
    if (const auto current = context_.userGroups()) {
        current->renameUserGroup(groupToken, name);
    }
}

} // namespace vorlane::input
