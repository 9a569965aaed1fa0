/*
 * Routes items into one group per section, then orders and numbers each group independently of the
 * others. Groups hold pointers into the caller's item vector rather than copies, so that vector
 * must stay unchanged until the slots are built. Within a group, a base list is made first, pins
 * are woven into it, and relatives are inserted last, because each step needs the finished list of
 * the one before. Ties at every step fall to the same rank and identifier comparison.
 */
#include "Engine/Resolution/FlexLayoutManager.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>

namespace vorlane {

namespace {

using Group = std::vector<const PlacedItem*>;

// Older registrations first, then identifiers in byte order; the sort is stable.
bool byRankThenID(const PlacedItem* a, const PlacedItem* b) {
    if (a->registrationRank != b->registrationRank) {
        return a->registrationRank < b->registrationRank;
    }
    return a->id < b->id;
}

// Keeps the order of the group, which the stable sorts then preserve for items equal in both rank
// and identifier.
template <class Case> Group taking(const Group& group) {
    Group taken;
    for (const auto* item : group) {
        if (item->placement.placement.is<Case>()) {
            taken.push_back(item);
        }
    }
    return taken;
}

// Pinned items take their wanted positions (clamped into the whole list); a position already
// taken sends the item to the next free one above, or, past the end, to the next free one below.
Group mergePins(const Group& base, Group pinned) {
    // Sorting first decides who wins a contested position: the older registration claims it and
    // later pins move aside.
    std::ranges::stable_sort(pinned, byRankThenID);
    const auto total = static_cast<std::int64_t>(base.size() + pinned.size());
    std::vector<const PlacedItem*> slots(static_cast<std::size_t>(total), nullptr);
    for (const auto* item : pinned) {
        // Total is at least 1 whenever this loop runs, so the upper bound is never below 0. With
        // two base items and pins wanting 9, 9 and 0, total is 5: the first pin gets 4, the second
        // finds nothing above and gets 3, the third gets 0, and the base fills 1 and 2.
        const std::int64_t wanted = std::clamp<std::int64_t>(
            item->placement.placement.as<ItemPlacement::Pinned>()->ordinal, 0, total - 1);
        std::optional<std::int64_t> found;
        for (std::int64_t p = wanted; p < total && !found; ++p) {
            if (!slots[static_cast<std::size_t>(p)]) {
                found = p;
            }
        }
        for (std::int64_t p = wanted - 1; p >= 0 && !found; --p) {
            if (!slots[static_cast<std::size_t>(p)]) {
                found = p;
            }
        }
        // A free slot is always found: there are at least as many slots as pins, each earlier pin
        // took one, and the two loops together cover the whole list.
        slots[static_cast<std::size_t>(*found)] = item;
    }
    // Exactly base.size() slots are still empty, so `next` cannot run past the end.
    auto next = base.begin();
    for (auto& slot : slots) {
        if (!slot) {
            slot = *next++;
        }
    }
    return slots;
}

// Each relative item goes right behind (after) or in front of (before) the first item with its
// anchor's identity in the list as it stands, or to the end when there is none.
void insertRelatives(Group& ordered, Group relatives) {
    std::ranges::stable_sort(relatives, byRankThenID);
    // The list grows as it is searched, so a relative can anchor to one inserted earlier, but goes
    // to the end if its anchor comes later. Sorted items A and B both after X give X, B, A; both
    // before X they give A, B, X.
    for (const auto* item : relatives) {
        const auto& placement = item->placement.placement;
        const auto* after = placement.as<ItemPlacement::After>();
        // The caller passes only After and Before placements, so when `after` is null the Before
        // pointer is not.
        const ItemIdentity& anchor =
            after ? after->identity : placement.as<ItemPlacement::Before>()->identity;
        const auto found = std::ranges::find_if(
            ordered, [&](const PlacedItem* candidate) { return candidate->identity == anchor; });
        if (found == ordered.end()) {
            ordered.push_back(item);
        } else {
            ordered.insert(after ? found + 1 : found, item);
        }
    }
}

Group ordered(const Group& group) {
    Group starts = taking<ItemPlacement::Start>(group);
    std::ranges::stable_sort(starts, byRankThenID);
    Group indexed = taking<ItemPlacement::Index>(group);
    // An index is only a sort key here, not a slot: positions 7, 2 and 7 become three neighbours
    // with the 2 first.
    std::ranges::stable_sort(indexed, [](const PlacedItem* a, const PlacedItem* b) {
        const auto ia = a->placement.placement.as<ItemPlacement::Index>()->position;
        const auto ib = b->placement.placement.as<ItemPlacement::Index>()->position;
        return ia != ib ? ia < ib : byRankThenID(a, b);
    });
    Group ends = taking<ItemPlacement::End>(group);
    std::ranges::stable_sort(ends, byRankThenID);

    Group base = std::move(starts);
    base.insert(base.end(), indexed.begin(), indexed.end());
    base.insert(base.end(), ends.begin(), ends.end());

    // With the fault planted, pinned items enter no list at all, so a relative anchored to one of
    // them goes to the end unless another item shares that identity.
    Group result = mergePins(base, platform::plantedFault(pinsIgnoredFault)
                                       ? Group{}
                                       : taking<ItemPlacement::Pinned>(group));
    Group relatives;
    for (const auto* item : group) {
        const auto& placement = item->placement.placement;
        if (placement.is<ItemPlacement::After>() || placement.is<ItemPlacement::Before>()) {
            relatives.push_back(item);
        }
    }
    // Inserting relatives can shift pins: an item placed before a pin at 0 moves that pin to 1.
    insertRelatives(result, std::move(relatives));
    return result;
}

} // namespace

std::vector<ResolvedSlot> FlexLayoutManager::resolve(const std::vector<PlacedItem>& items,
                                                     const SectionModel& sections) {
    platform::assertMainThread("FlexLayoutManager.resolve");
    std::unordered_set<std::string> declared;
    for (const auto& section : sections.sections) {
        declared.insert(section.affinity);
    }
    std::map<std::string, Group> groups;
    // Must bind by reference, since the address stored in the group is that of the vector's
    // element.
    for (const auto& item : items) {
        const std::string& wanted = item.placement.section;
        groups[declared.contains(wanted) ? wanted : sections.intake].push_back(&item);
    }

    // Slots follow the declared section order, not the key order of the map.
    std::vector<ResolvedSlot> slots;
    std::unordered_set<std::string> emitted;
    for (const auto& section : sections.sections) {
        const auto group = groups.find(section.affinity);
        // A repeated affinity is laid out once, at its first place.
        if (group == groups.end() || !emitted.insert(section.affinity).second) {
            continue;
        }
        std::int64_t position = 0;
        for (const auto* item : ordered(group->second)) {
            slots.push_back(ResolvedSlot{item->id, section.affinity, position++});
        }
    }
    return slots;
}

} // namespace vorlane
