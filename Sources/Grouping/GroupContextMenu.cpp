// The entry lists of the group menus.
#include "Sources/Grouping/GroupContextMenu.h"

namespace vorlane {

std::vector<GroupMenuEntry> GroupContextMenu::entries(const std::vector<Member>& windows) {
    std::vector<GroupMenuEntry> result;
    result.reserve(windows.size());
    for (const auto& window : windows) {
        result.push_back(GroupMenuEntry::activateWindow(window.title, window.identityToken));
    }
    return result;
}

std::vector<GroupMenuEntry>
GroupContextMenu::managementEntries(const std::vector<Member>& members) {
    std::vector<GroupMenuEntry> result{GroupMenuEntry::rename(), GroupMenuEntry::ungroup()};
    if (members.empty()) {
        return result;
    }
    result.push_back(GroupMenuEntry::separator());
    for (const auto& member : members) {
        result.push_back(GroupMenuEntry::removeMember(member.title, member.identityToken));
    }
    return result;
}

} // namespace vorlane
