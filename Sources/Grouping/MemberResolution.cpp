// Finding a user group's named members among plain items and automatic groups, each item claimed
// once per composition pass, and giving an automatic group item a new member list.
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Grouping/GroupsProducer.h"

#include <algorithm>
#include <unordered_map>

namespace vorlane {

namespace {

constexpr std::string_view appTraitPrefix = "app:";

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
    const std::string appTrait = std::string(appTraitPrefix) + *bundleID;
    for (const auto& member : expanded) {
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
    if (token.starts_with(WindowIdentity::prefix)) {
        // The identity grammar's own parser: "window:A" names no application, where taking the
        // text up to the token's last ":" would run backwards past the prefix.
        return WindowIdentity::bundleID(token);
    }
    if (token.starts_with(GroupIdentity::prefix)) {
        const std::string_view trait = token.substr(GroupIdentity::prefix.size());
        if (trait.starts_with(appTraitPrefix)) {
            return std::string(trait.substr(appTraitPrefix.size()));
        }
    }
    return std::nullopt;
}

std::vector<GroupsProducer::ResolvedMember>
GroupsProducer::resolvedMembers(const MemberRule& rule, const std::vector<SourceItem>& items,
                                const GroupMembers& groupMembers, Claimed& claimed) {
    std::vector<ResolvedMember> result;
    if (rule.as<MemberRule::Partitioned>()) {
        for (auto& item : memberItems(rule, items)) {
            std::string holder = item.identity.token;
            result.push_back(ResolvedMember{std::move(item), std::move(holder)});
        }
        return result;
    }
    const auto& declared = *rule.as<MemberRule::Declared>();
    if (declared.tokens.empty()) {
        return result;
    }

    std::unordered_map<std::string, const SourceItem*> byToken;
    for (const auto& item : items) {
        byToken.try_emplace(item.identity.token, &item);
    }
    const std::vector<ResolvedMember> expanded = expandedMembers(items, groupMembers);
    std::unordered_map<std::string, const ResolvedMember*> expandedByToken;
    for (const auto& member : expanded) {
        expandedByToken.try_emplace(member.item.identity.token, &member);
    }

    for (const auto& token : declared.tokens) {
        std::optional<ResolvedMember> candidate;
        if (const auto item = byToken.find(token); item != byToken.end()) {
            candidate = ResolvedMember{*item->second, item->second->identity.token};
        } else if (const auto member = expandedByToken.find(token);
                   member != expandedByToken.end()) {
            candidate = *member->second;
        } else {
            candidate = fallbackMember(token, expanded, claimed, groupMembers);
        }
        if (!candidate || isClaimed(*candidate, claimed, groupMembers)) {
            continue;
        }
        const std::string& taken = candidate->item.identity.token;
        claimed.insert(taken);
        if (const auto members = groupMembers.find(taken); members != groupMembers.end()) {
            for (const auto& member : members->second) {
                claimed.insert(member.identity.token);
            }
        }
        result.push_back(std::move(*candidate));
    }
    return result;
}

SourceItem GroupsProducer::restampedGroupItem(const SourceItem& item,
                                              std::vector<SourceItem> members) {
    TextSet traits;
    for (const auto& trait : item.traits) {
        if (!trait.starts_with(SignifyTraits::prefix) &&
            !trait.starts_with(WindowCountTraits::prefix)) {
            traits.insert(trait);
        }
    }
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
