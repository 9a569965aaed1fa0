#include "Hosting/Settings/SectionAssembly.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

namespace vorlane::SectionAssembly {

namespace {

struct Group {
    SectionAnchor anchor;
    std::vector<std::string> members;
};

// Where an anchored group goes, given the affinities placed so far; start blocks advance the
// start position.
void insertGroup(std::vector<std::string>& result, const Group& group, std::size_t& startPosition) {
    const auto& members = group.members;
    auto atEnd = [&] { result.insert(result.end(), members.begin(), members.end()); };
    if (group.anchor.as<SectionAnchor::Start>() != nullptr) {
        const auto position = std::min(startPosition, result.size());
        result.insert(result.begin() + static_cast<std::ptrdiff_t>(position), members.begin(),
                      members.end());
        startPosition = position + members.size();
        return;
    }
    if (group.anchor.as<SectionAnchor::End>() != nullptr) {
        atEnd();
        return;
    }
    const auto* before = group.anchor.as<SectionAnchor::Before>();
    const auto& target =
        before ? before->affinity : group.anchor.as<SectionAnchor::After>()->affinity;
    auto found = std::find(result.begin(), result.end(), target);
    if (found == result.end()) {
        atEnd();
        return;
    }
    if (!before) {
        ++found;
    }
    result.insert(found, members.begin(), members.end());
}

} // namespace

std::vector<std::string> orderedAffinities(const std::vector<SectionEntry>& entries,
                                           const std::vector<std::string>& storedOrder) {
    std::unordered_set<std::string> registered;
    for (const auto& entry : entries) {
        registered.insert(entry.affinity);
    }

    std::vector<std::string> result;
    std::unordered_set<std::string> placed;
    for (const auto& affinity : storedOrder) {
        if (registered.contains(affinity) && placed.insert(affinity).second) {
            result.push_back(affinity);
        }
    }

    std::vector<const SectionEntry*> remaining;
    for (const auto& entry : entries) {
        if (!placed.contains(entry.affinity)) {
            remaining.push_back(&entry);
        }
    }
    std::stable_sort(remaining.begin(), remaining.end(),
                     [](const SectionEntry* a, const SectionEntry* b) {
                         if (a->rank != b->rank) {
                             return a->rank < b->rank;
                         }
                         return a->affinity < b->affinity;
                     });

    std::vector<const SectionEntry*> waiting;
    for (const auto* entry : remaining) {
        if (entry->anchor) {
            waiting.push_back(entry);
        } else {
            result.push_back(entry->affinity);
        }
    }

    std::size_t startPosition = 0;
    while (!waiting.empty()) {
        std::vector<Group> groups;
        std::vector<const SectionEntry*> next;
        for (const auto* entry : waiting) {
            const auto& anchor = *entry->anchor;
            const std::string* target = nullptr;
            if (const auto* before = anchor.as<SectionAnchor::Before>()) {
                target = &before->affinity;
            } else if (const auto* after = anchor.as<SectionAnchor::After>()) {
                target = &after->affinity;
            }
            if (target && std::find(result.begin(), result.end(), *target) == result.end()) {
                next.push_back(entry);
                continue;
            }
            auto group = std::find_if(groups.begin(), groups.end(),
                                      [&](const Group& g) { return g.anchor == anchor; });
            if (group == groups.end()) {
                groups.push_back(Group{anchor, {}});
                group = std::prev(groups.end());
            }
            group->members.push_back(entry->affinity);
        }
        if (groups.empty()) {
            for (const auto* entry : waiting) {
                result.push_back(entry->affinity);
            }
            break;
        }
        for (const auto& group : groups) {
            insertGroup(result, group, startPosition);
        }
        waiting = std::move(next);
    }
    return result;
}

} // namespace vorlane::SectionAssembly
