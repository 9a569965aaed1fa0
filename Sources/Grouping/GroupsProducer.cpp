// Automatic grouping: proposals become group items, and their members leave the item list.
#include "Sources/Grouping/GroupsProducer.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Common/SourceItemList.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace vorlane {

namespace {

// Each invocation hands out its own copy of the list.
platform::Task<std::vector<SourceItem>>
answerMembers(std::shared_ptr<const std::vector<SourceItem>> members) {
    co_return *members;
}

platform::Task<SourceItem> buildGroupItem(std::shared_ptr<AppService> apps, GroupSpec proposal,
                                          std::vector<SourceItem> members) {
    platform::assertMainThread("GroupsProducer.makeGroupItem");
    TextSet traits = GroupsProducer::commonSignifyTraits(members);
    traits.insert(proposal.carriedTraits.begin(), proposal.carriedTraits.end());
    traits.insert(WindowCountTraits::trait(static_cast<std::int64_t>(members.size())));
    if (auto flavour = GroupsProducer::flavourTrait(proposal.flavour)) {
        traits.insert(std::move(*flavour));
    }

    CapabilitySet capabilities = GroupsProducer::expandableCapabilities(std::move(members));
    if (const auto* action = proposal.activate.action()) {
        capabilities.vend(CapabilityKeys::activate, *action);
    }

    std::optional<std::string> iconToken;
    if (proposal.appBundleID && apps) {
        iconToken = co_await apps->appIconToken(*proposal.appBundleID);
    }
    RenderAttributes attributes;
    attributes.image =
        iconToken ? ImageRef::hostImage(*iconToken) : ImageRef::systemSymbol("macwindow");

    co_return SourceItem{GroupIdentity::frameID(proposal.identityToken),
                         ItemIdentity{proposal.identityToken},
                         proposal.placement,
                         RenderSpec::composed(std::move(attributes)),
                         std::move(capabilities),
                         std::move(traits)};
}

platform::Task<std::vector<SourceItem>>
produce(std::shared_ptr<UpstreamItems> upstream,
        std::vector<std::shared_ptr<GroupingStrategy>> strategies,
        std::shared_ptr<AppService> apps) {
    platform::assertMainThread("GroupsProducer.items");
    std::vector<SourceItem> working = co_await upstream->currentItems();
    std::vector<SourceItem> groups;
    // Members leave the working list lazily: only a declared rule and the next strategy look at
    // it, so it is compacted just before them rather than once per group.
    std::unordered_set<std::string> taken;
    const auto compact = [&working, &taken] {
        if (!taken.empty()) {
            std::erase_if(working, [&](const SourceItem& item) { return taken.contains(item.id); });
            taken.clear();
        }
    };
    for (const auto& strategy : strategies) {
        GroupingInput input{std::move(working)};
        std::vector<GroupSpec> proposals = strategy->propose(input);
        working = std::move(input.items);
        for (GroupSpec& proposal : proposals) {
            std::vector<SourceItem> members;
            if (auto* partitioned = proposal.members.as<MemberRule::Partitioned>()) {
                members = std::move(partitioned->items);
            } else {
                compact();
                members = GroupsProducer::memberItems(proposal.members, working);
            }
            for (const auto& member : members) {
                taken.insert(member.id);
            }
            SourceItem group =
                co_await buildGroupItem(apps, std::move(proposal), std::move(members));
            groups.push_back(std::move(group));
        }
        compact();
    }
    groups.insert(groups.end(), std::make_move_iterator(working.begin()),
                  std::make_move_iterator(working.end()));
    co_return groups;
}

} // namespace

GroupsProducer::GroupsProducer(std::string id, std::shared_ptr<UpstreamItems> upstream,
                               std::vector<std::shared_ptr<GroupingStrategy>> strategies,
                               std::shared_ptr<AppService> apps)
    : id_(std::move(id)), upstream_(std::move(upstream)), strategies_(std::move(strategies)),
      apps_(std::move(apps)) {
    if (!upstream_) {
        throw std::invalid_argument("a groups producer needs an upstream");
    }
    for (const auto& strategy : strategies_) {
        if (!strategy) {
            throw std::invalid_argument("a groups producer cannot hold a null strategy");
        }
    }
}

platform::Task<std::vector<SourceItem>> GroupsProducer::items(std::vector<OrderedItem> order) {
    (void)order;
    return produce(upstream_, strategies_, apps_);
}

platform::Task<SourceItem> GroupsProducer::makeGroupItem(GroupSpec proposal,
                                                         std::vector<SourceItem> members) const {
    return buildGroupItem(apps_, std::move(proposal), std::move(members));
}

std::vector<SourceItem> GroupsProducer::memberItems(const MemberRule& rule,
                                                    const std::vector<SourceItem>& items) {
    if (const auto* partitioned = rule.as<MemberRule::Partitioned>()) {
        return partitioned->items;
    }
    const auto& declared = *rule.as<MemberRule::Declared>();
    std::unordered_map<std::string, const SourceItem*> byToken;
    for (const auto& item : items) {
        byToken.try_emplace(item.identity.token, &item);
    }
    std::vector<SourceItem> members;
    for (const auto& token : declared.tokens) {
        if (const auto found = byToken.find(token); found != byToken.end()) {
            members.push_back(*found->second);
        }
    }
    return members;
}

std::optional<std::string> GroupsProducer::flavourTrait(GroupFlavour flavour) {
    if (flavour == GroupFlavour::singleIcon) {
        return std::nullopt;
    }
    return std::string(flavourTraitPrefix) + toString(flavour);
}

std::vector<InputBinding> GroupsProducer::inputBindings() {
    return {InputBinding{
        PointerButton::primary, ModifierSet{}, std::string(CapabilityKeys::activate),
        ItemFilter{.capabilityKeys = TextSet{std::string(CapabilityKeys::expandable)}}}};
}

TextSet GroupsProducer::commonSignifyTraits(const std::vector<SourceItem>& members) {
    TextSet common;
    if (members.empty()) {
        return common;
    }
    for (const auto& trait : members.front().traits) {
        if (!trait.starts_with(SignifyTraits::prefix)) {
            continue;
        }
        const bool everywhere =
            std::all_of(members.begin() + 1, members.end(), [&](const SourceItem& member) {
                return textSetContains(member.traits, trait);
            });
        if (everywhere) {
            common.insert(trait);
        }
    }
    return common;
}

CapabilitySet GroupsProducer::expandableCapabilities(std::vector<SourceItem> members) {
    CapabilitySet capabilities;
    // Shared: the capability set copies the handler for its raw form, and a list captured by
    // value would be copied with it.
    auto shared = std::make_shared<const std::vector<SourceItem>>(std::move(members));
    capabilities.vend<NoArgs, std::vector<SourceItem>>(
        CapabilityKeys::expandable,
        [shared = std::move(shared)](NoArgs) { return answerMembers(shared); });
    return capabilities;
}

} // namespace vorlane
