// Replaying drag steps on a draft of the bar's arrangement.
#include "Sources/Composition/DragDraft.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Numbers/Clamp.h"

#include <algorithm>

namespace vorlane {

namespace {

// A slot or position clamped into 0 ... upper.
std::size_t clampedSlot(std::int64_t value, std::size_t upper) {
    return static_cast<std::size_t>(
        platform::clampToBand(value, std::int64_t{0}, static_cast<std::int64_t>(upper)));
}

// The least number of members a group keeps; one under the planted fault.
std::size_t memberFloorInForce() {
    return platform::plantedFault(DragDraft::memberFloorOfOneFault) ? 1 : DragDraft::memberFloor;
}

} // namespace

ItemIdentity DragDraft::Entry::identity() const {
    if (const auto* item = as<Item>()) {
        return item->identity;
    }
    return ItemIdentity{as<Group>()->token};
}

bool DragDraft::Entry::operator==(const Entry& other) const {
    if (const auto* item = as<Item>()) {
        const auto* otherItem = other.as<Item>();
        return otherItem && item->identity == otherItem->identity;
    }
    const auto* group = as<Group>();
    const auto* otherGroup = other.as<Group>();
    return otherGroup && group->token == otherGroup->token && group->members == otherGroup->members;
}

DragDraft::GroupMeta DragDraft::GroupMeta::newGroup() {
    return GroupMeta{"New Group", GroupFlavour::memberStrip, SettingsBag::empty()};
}

DragDraft DragDraft::seed(const std::vector<ItemIdentity>& topLevelOrder,
                          const std::map<std::string, std::vector<ItemIdentity>>& groupMembers,
                          std::unordered_map<ItemIdentity, std::string> sourceHints,
                          std::map<std::string, GroupMeta> groupMeta) {
    DragDraft draft;
    for (const auto& identity : topLevelOrder) {
        if (const auto members = groupMembers.find(identity.token); members != groupMembers.end()) {
            draft.order.push_back(Entry::group(identity.token, members->second));
        } else {
            draft.order.push_back(Entry::item(identity));
        }
    }
    draft.sourceHints = std::move(sourceHints);
    draft.groupMeta = std::move(groupMeta);
    return draft;
}

std::vector<ItemIdentity> DragDraft::topLevelIdentities() const {
    std::vector<ItemIdentity> identities;
    identities.reserve(order.size());
    for (const auto& entry : order) {
        identities.push_back(entry.identity());
    }
    return identities;
}

std::optional<std::vector<ItemIdentity>> DragDraft::groupMembers(std::string_view token) const {
    if (const auto index = indexOfGroup(token)) {
        return order[*index].as<Entry::Group>()->members;
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, std::vector<ItemIdentity>>> DragDraft::groups() const {
    std::vector<std::pair<std::string, std::vector<ItemIdentity>>> result;
    for (const auto& entry : order) {
        if (const auto* group = entry.as<Entry::Group>()) {
            result.emplace_back(group->token, group->members);
        }
    }
    return result;
}

std::vector<UserGroupRecord> DragDraft::projectedRecords() const {
    std::vector<UserGroupRecord> records;
    for (const auto& entry : order) {
        const auto* group = entry.as<Entry::Group>();
        if (!group) {
            continue;
        }
        const auto meta = groupMeta.find(group->token);
        const GroupMeta look = meta != groupMeta.end() ? meta->second : GroupMeta::newGroup();
        records.push_back(
            UserGroupRecord{group->token, look.name, group->members, look.flavour, look.knobs});
    }
    return records;
}

std::optional<std::size_t> DragDraft::indexOfIdentity(const ItemIdentity& identity) const {
    for (std::size_t index = 0; index < order.size(); ++index) {
        if (order[index].identity() == identity) {
            return index;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> DragDraft::indexOfGroup(std::string_view token) const {
    for (std::size_t index = 0; index < order.size(); ++index) {
        const auto* group = order[index].as<Entry::Group>();
        if (group && group->token == token) {
            return index;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> DragDraft::indexOfMember(const ItemIdentity& identity) const {
    for (std::size_t index = 0; index < order.size(); ++index) {
        const auto* group = order[index].as<Entry::Group>();
        if (group && std::ranges::find(group->members, identity) != group->members.end()) {
            return index;
        }
    }
    return std::nullopt;
}

bool DragDraft::isGroupEntry(const ItemIdentity& identity) const {
    const auto index = indexOfIdentity(identity);
    return index && order[*index].as<Entry::Group>() != nullptr;
}

void DragDraft::dissolve(std::size_t index, std::vector<ItemIdentity> members) {
    std::string token = order[index].as<Entry::Group>()->token;
    if (members.size() >= memberFloorInForce()) {
        order[index] = Entry::group(std::move(token), std::move(members));
    } else if (members.size() == 1) {
        order[index] = Entry::item(std::move(members.front()));
    } else {
        order.erase(order.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void DragDraft::inheritHint(const std::string& groupToken,
                            const std::vector<ItemIdentity>& identities) {
    const auto hint = sourceHints.find(ItemIdentity{groupToken});
    if (hint == sourceHints.end()) {
        return;
    }
    const std::string value = hint->second;
    for (const auto& identity : identities) {
        sourceHints.try_emplace(identity, value);
    }
}

void DragDraft::detach(const ItemIdentity& identity) {
    for (std::size_t index = 0; index < order.size(); ++index) {
        const Entry& entry = order[index];
        if (const auto* item = entry.as<Entry::Item>(); item && item->identity == identity) {
            order.erase(order.begin() + static_cast<std::ptrdiff_t>(index));
            return;
        }
        if (const auto* group = entry.as<Entry::Group>(); group && group->token == identity.token) {
            break;
        }
    }
    const auto index = indexOfMember(identity);
    if (!index) {
        return;
    }
    const auto* group = order[*index].as<Entry::Group>();
    const std::string token = group->token;
    std::vector<ItemIdentity> remaining;
    for (const auto& member : group->members) {
        if (!(member == identity)) {
            remaining.push_back(member);
        }
    }
    if (remaining.size() < memberFloorInForce()) {
        inheritHint(token, remaining);
    }
    dissolve(*index, std::move(remaining));
}

void DragDraft::create(const ItemIdentity& target, const ItemIdentity& dragged,
                       const std::string& token, std::int64_t atIndex) {
    if (target == dragged || isGroupEntry(target) || isGroupEntry(dragged)) {
        return;
    }
    detach(dragged);
    const auto index = indexOfIdentity(target);
    if (!index) {
        return;
    }
    std::vector<ItemIdentity> members = atIndex == 0 ? std::vector<ItemIdentity>{dragged, target}
                                                     : std::vector<ItemIdentity>{target, dragged};
    order[*index] = Entry::group(token, std::move(members));
    if (const auto hint = sourceHints.find(target); hint != sourceHints.end()) {
        const std::string value = hint->second;
        sourceHints.insert_or_assign(ItemIdentity{token}, value);
    }
    groupMeta.insert_or_assign(token, GroupMeta::newGroup());
}

void DragDraft::join(const ItemIdentity& member, const std::string& groupToken,
                     std::optional<std::int64_t> atIndex) {
    if (member.token == groupToken || isGroupEntry(member)) {
        return;
    }
    detach(member);
    const auto index = indexOfGroup(groupToken);
    if (!index) {
        return;
    }
    auto* group = order[*index].as<Entry::Group>();
    std::erase(group->members, member);
    const std::size_t slot =
        atIndex ? clampedSlot(*atIndex, group->members.size()) : group->members.size();
    group->members.insert(group->members.begin() + static_cast<std::ptrdiff_t>(slot), member);
}

void DragDraft::leave(const ItemIdentity& member, std::int64_t toTopLevelOrdinal) {
    const auto groupIndex = indexOfMember(member);
    if (!groupIndex) {
        return;
    }
    const auto* group = order[*groupIndex].as<Entry::Group>();
    const std::string token = group->token;
    std::vector<ItemIdentity> remaining;
    for (const auto& other : group->members) {
        if (!(other == member)) {
            remaining.push_back(other);
        }
    }
    // A negative position would never be reached by the walk below, and the member would drop
    // out of the bar; it counts as the first position instead.
    const std::size_t position = clampedSlot(toTopLevelOrdinal, order.size());

    std::vector<Entry> rebuilt;
    rebuilt.reserve(order.size() + 1);
    for (std::size_t index = 0; index < order.size(); ++index) {
        if (index == position) {
            rebuilt.push_back(Entry::item(member));
        }
        if (index != *groupIndex) {
            rebuilt.push_back(order[index]);
        } else if (remaining.size() >= memberFloorInForce()) {
            rebuilt.push_back(Entry::group(token, remaining));
        } else if (remaining.size() == 1) {
            rebuilt.push_back(Entry::item(remaining.front()));
        }
    }
    if (position >= order.size()) {
        rebuilt.push_back(Entry::item(member));
    }
    order = std::move(rebuilt);

    std::vector<ItemIdentity> inheriting{member};
    inheriting.insert(inheriting.end(), remaining.begin(), remaining.end());
    inheritHint(token, inheriting);
}

void DragDraft::reorderMember(const ItemIdentity& member, const std::string& groupToken,
                              std::int64_t toIndex) {
    const auto index = indexOfGroup(groupToken);
    if (!index) {
        return;
    }
    auto& members = order[*index].as<Entry::Group>()->members;
    const auto found = std::ranges::find(members, member);
    if (found == members.end()) {
        return;
    }
    const auto current = static_cast<std::size_t>(found - members.begin());
    const std::size_t target = clampedSlot(toIndex, members.size() - 1);
    if (target == current) {
        return;
    }
    ItemIdentity moving = *found;
    members.erase(found);
    members.insert(members.begin() + static_cast<std::ptrdiff_t>(target), std::move(moving));
}

void DragDraft::reorderTopLevel(const ItemIdentity& identity, std::int64_t toOrdinal) {
    const auto index = indexOfIdentity(identity);
    if (!index) {
        return;
    }
    Entry moving = order[*index];
    order.erase(order.begin() + static_cast<std::ptrdiff_t>(*index));
    const std::size_t target = clampedSlot(toOrdinal, order.size());
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(target), std::move(moving));
}

} // namespace vorlane
