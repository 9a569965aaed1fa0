// Finding a user group's named members among plain items and automatic groups, each item claimed
// once per composition pass, and giving an automatic group item a new member list.
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Grouping/GroupsProducer.h"

#include <algorithm>
#include <unordered_map>

namespace vorlane {

namespace {

// Turns the tokens a user group declares into items, each paired with the token of the bar item
// that shows it now. resolvedMembers() answers a partitioned rule directly and otherwise builds a
// MemberIndex, whose resolve() seeks each token among the items, then among members folded into
// automatic groups, then through a same-application fallback. The claimed set is the state that
// calls share: resolve() reads and extends it, so groups resolved earlier, and tokens listed
// earlier, win. The helper here looks inside a group; a token with no group entry has no claimed
// member.
bool anyMemberClaimed(const std::string& token, const GroupsProducer::Claimed& claimed,
                      const GroupsProducer::GroupMembers& groupMembers) {
    const auto found = groupMembers.find(token);
    if (found == groupMembers.end()) {
        return false;
    }
    return std::ranges::any_of(found->second, [&](const SourceItem& member) {
        return claimed.contains(member.identity.token);
    });
}

} // namespace

// A group whose member list is empty stands for itself, as a plain item does, so it does not
// vanish. With items [G, w] and G holding m1 and m2, the result is m1 and m2 held by G, then w
// held by w.
std::vector<GroupsProducer::ResolvedMember>
GroupsProducer::expandedMembers(const std::vector<SourceItem>& items,
                                const GroupMembers& groupMembers) {
    std::vector<ResolvedMember> expanded;
    expanded.reserve(items.size());
    for (const auto& item : items) {
        const auto found = groupMembers.find(item.identity.token);
        if (found != groupMembers.end() && !found->second.empty()) {
            for (const auto& member : found->second) {
                expanded.push_back(ResolvedMember{member, item.identity.token});
            }
        } else {
            expanded.push_back(ResolvedMember{item, item.identity.token});
        }
    }
    return expanded;
}

// Claims block in both directions: a folded member is unavailable once its holder was taken whole,
// and a group item cannot be taken whole once one of its members was taken singly.
bool GroupsProducer::isClaimed(const ResolvedMember& member, const Claimed& claimed,
                               const GroupMembers& groupMembers) {
    return claimed.contains(member.item.identity.token) || claimed.contains(member.holderToken) ||
           anyMemberClaimed(member.item.identity.token, claimed, groupMembers);
}

std::optional<GroupsProducer::ResolvedMember>
GroupsProducer::fallbackMember(std::string_view token, const std::vector<ResolvedMember>& expanded,
                               const Claimed& claimed, const GroupMembers& groupMembers) {
    const std::optional<std::string> bundleID = applicationBundleID(token);
    if (!bundleID) {
        return std::nullopt;
    }
    const std::string appTrait = AppTrait::make(*bundleID);
    for (const auto& member : expanded) {
        // A claimed member is passed over and the search goes on, so a second unmatched token of
        // one application can still get that application's next free window.
        if (isClaimed(member, claimed, groupMembers)) {
            continue;
        }
        if (textSetContains(member.item.traits, appTrait)) {
            return member;
        }
    }
    return std::nullopt;
}

std::optional<std::string> GroupsProducer::applicationBundleID(std::string_view token) {
    // The prefix alone picks the parser: a window token that names no application gives absent and
    // is not tried as a group token.
    if (token.starts_with(WindowIdentity::prefix)) {
        // The identity grammar's own parser: "window:A" names no application, where taking the
        // text up to the token's last ":" would run backwards past the prefix.
        return WindowIdentity::bundleID(token);
    }
    return GroupIdentity::appGroupBundleID(token);
}

std::vector<GroupsProducer::ResolvedMember>
GroupsProducer::resolvedMembers(const MemberRule& rule, const std::vector<SourceItem>& items,
                                const GroupMembers& groupMembers, Claimed& claimed) {
    if (rule.as<MemberRule::Partitioned>()) {
        std::vector<ResolvedMember> result;
        for (auto& item : memberItems(rule, items)) {
            // The token is copied out first, because braced initialisers are evaluated left to
            // right and the item would already be moved from when the holder is stored.
            std::string holder = item.identity.token;
            result.push_back(ResolvedMember{std::move(item), std::move(holder)});
        }
        return result;
    }
    const auto& declared = *rule.as<MemberRule::Declared>();
    // With no tokens there is nothing to seek, so the index over all items is not built.
    if (declared.tokens.empty()) {
        return {};
    }
    return MemberIndex(items, groupMembers).resolve(declared.tokens, claimed);
}

GroupsProducer::MemberIndex::MemberIndex(const std::vector<SourceItem>& items,
                                         const GroupMembers& groupMembers)
    : groupMembers_(groupMembers) {
    items_.reserve(items.size());
    expanded_.reserve(items.size());
    for (const auto& item : items) {
        // The first item with a token wins. The key is a view into the item's own token and the
        // value points at the item, so neither vector may change while the index is in use.
        items_.try_emplace(item.identity.token, &item);
        const auto found = groupMembers.find(item.identity.token);
        if (found != groupMembers.end() && !found->second.empty()) {
            for (const auto& member : found->second) {
                expanded_.push_back(Entry{&member, &item.identity.token});
            }
        } else {
            expanded_.push_back(Entry{&item, &item.identity.token});
        }
    }
    expandedByToken_.reserve(expanded_.size());
    // Positions are recorded once the flattened list is complete. Here too the first entry with a
    // token wins, so a member folded into two groups resolves to the earlier holder.
    for (std::size_t index = 0; index < expanded_.size(); ++index) {
        expandedByToken_.try_emplace(expanded_[index].item->identity.token, index);
    }
}

bool GroupsProducer::MemberIndex::isClaimed(const Entry& entry, const Claimed& claimed) const {
    return claimed.contains(entry.item->identity.token) || claimed.contains(*entry.holderToken) ||
           anyMemberClaimed(entry.item->identity.token, claimed, groupMembers_);
}

std::optional<GroupsProducer::MemberIndex::Entry>
GroupsProducer::MemberIndex::fallback(std::string_view token, const Claimed& claimed) const {
    const std::optional<std::string> bundleID = applicationBundleID(token);
    if (!bundleID) {
        return std::nullopt;
    }
    const std::string appTrait = AppTrait::make(*bundleID);
    // The walk follows item order, and claims are tested afresh on each call because resolve()
    // adds to them between tokens.
    for (const auto& entry : expanded_) {
        if (!isClaimed(entry, claimed) && textSetContains(entry.item->traits, appTrait)) {
            return entry;
        }
    }
    return std::nullopt;
}

std::vector<GroupsProducer::ResolvedMember>
GroupsProducer::MemberIndex::resolve(const std::vector<std::string>& tokens,
                                     Claimed& claimed) const {
    std::vector<ResolvedMember> result;
    for (const auto& token : tokens) {
        std::optional<Entry> candidate;
        // A token standing among the items is its own holder, even when it names an automatic
        // group; that is how a group gets taken whole. The other two branches can yield a holder
        // that differs from the item.
        if (const auto item = items_.find(token); item != items_.end()) {
            candidate = Entry{item->second, &item->second->identity.token};
        } else if (const auto member = expandedByToken_.find(token);
                   member != expandedByToken_.end()) {
            candidate = expanded_[member->second];
        } else {
            candidate = fallback(token, claimed);
        }
        // A token that was found but is already claimed is dropped here without a substitute; the
        // fallback serves only tokens found nowhere.
        if (!candidate || isClaimed(*candidate, claimed)) {
            continue;
        }
        const std::string& taken = candidate->item->identity.token;
        // The holder of a folded member is not claimed, so its siblings stay available. With G
        // holding m1 and m2, the tokens [m1, G, m2] give m1, skip G because m1 is claimed, then
        // give m2, both held by G. The tokens [G, m1] give G alone.
        claimed.insert(taken);
        // For a group taken whole, its members are claimed by their own tokens too, so they stay
        // blocked even where they are met under another holder.
        if (const auto members = groupMembers_.find(taken); members != groupMembers_.end()) {
            for (const auto& member : members->second) {
                claimed.insert(member.identity.token);
            }
        }
        result.push_back(ResolvedMember{*candidate->item, *candidate->holderToken});
    }
    return result;
}

SourceItem GroupsProducer::restampedGroupItem(const SourceItem& item,
                                              std::vector<SourceItem> members) {
    TextSet traits;
    // These two families of traits describe the old member list, so they are left out before the
    // new values go in; otherwise two window counts could stand side by side.
    for (const auto& trait : item.traits) {
        if (!trait.starts_with(SignifyTraits::prefix) &&
            !trait.starts_with(WindowCountTraits::prefix)) {
            traits.insert(trait);
        }
    }
    // The common traits and the count must be read before the members are moved into the
    // capability set below.
    const TextSet common = commonSignifyTraits(members);
    traits.insert(common.begin(), common.end());
    traits.insert(WindowCountTraits::trait(static_cast<std::int64_t>(members.size())));
    return SourceItem{item.id,
                      item.identity,
                      item.placement,
                      item.render,
                      expandableCapabilities(std::move(members)),
                      std::move(traits)};
}

} // namespace vorlane
