// Laying user groups over a source's items: members are resolved record by record, each item
// going to the first record that names it, and the overlay is emitted in the source's order.
#include "Sources/Composition/CompositionProducer.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/ExpandableMembers.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Common/SourceItemList.h"
#include "Sources/Grouping/GroupsProducer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <unordered_set>
#include <utility>

namespace vorlane {

namespace {

using GroupMembers = GroupsProducer::GroupMembers;

// A record with the member items found for it in this pass, in the record's member order.
struct RecordOutcome {
    const UserGroupRecord* record;
    std::vector<SourceItem> presentMembers;
};

SourceItem userGroupItem(const UserGroupRecord& record, std::vector<SourceItem> members) {
    RenderAttributes attributes;
    attributes.image = ImageRef::systemSymbol("macwindow");
    TextSet traits{std::string(CompositionProducer::membershipMarkerTrait),
                   std::string(CompositionProducer::containerMarkerTrait), record.identityToken};
    if (auto flavour = GroupsProducer::flavourTrait(record.flavour)) {
        traits.insert(std::move(*flavour));
    }
    for (const auto& member : members) {
        for (const auto& trait : member.traits) {
            if (trait.starts_with("app:")) {
                traits.insert(std::string(CompositionProducer::heldApplicationPrefix) + trait);
            }
        }
    }
    return SourceItem{"item.group." + record.identityToken,
                      ItemIdentity{record.identityToken},
                      Placement{std::string(primarySectionAffinity), ItemPlacement::end()},
                      RenderSpec::composed(std::move(attributes)),
                      GroupsProducer::expandableCapabilities(std::move(members)),
                      std::move(traits)};
}

platform::Task<std::vector<SourceItem>> composeItems(std::shared_ptr<ItemSource> upstream,
                                                     std::shared_ptr<UserGroupStore> store,
                                                     std::vector<OrderedItem> order) {
    platform::assertMainThread("CompositionProducer.items");
    std::vector<SourceItem> items = co_await upstream->items(std::move(order));
    GroupMembers groupMembers;
    for (const auto& item : items) {
        std::vector<SourceItem> members = co_await expandableMembers(item);
        if (!members.empty()) {
            groupMembers.insert_or_assign(item.identity.token, std::move(members));
        }
    }
    // The records are read only now, after the last suspension.
    std::vector<SourceItem> composed =
        CompositionProducer::compose(std::move(items), groupMembers, store->effectiveRecords());
    if (platform::plantedFault(CompositionProducer::loneMemberDissolvesFault)) {
        // The planted fault: a group showing a single present member is dropped from the store.
        std::vector<std::string> lone;
        for (const auto& record : store->records()) {
            const bool fused = std::any_of(composed.begin(), composed.end(), [&](const auto& item) {
                return item.identity.token == record.identityToken;
            });
            const bool alone = std::any_of(composed.begin(), composed.end(), [&](const auto& item) {
                return item.traits.contains(record.identityToken);
            });
            if (!fused && alone) {
                lone.push_back(record.identityToken);
            }
        }
        for (const auto& token : lone) {
            store->remove(token);
        }
    }
    co_return composed;
}

} // namespace

std::string CompositionProducer::groupIdentityTrait(std::string_view groupID) {
    return GroupIdentity::userGroupToken(groupID);
}

std::shared_ptr<CompositionProducer> CompositionProducer::create(
    std::string id, std::shared_ptr<ItemSource> upstream, std::shared_ptr<UserGroupStore> store,
    std::shared_ptr<ExistenceOracle> oracle, std::weak_ptr<SourceRegistry> registry) {
    platform::assertMainThread("CompositionProducer.init");
    std::shared_ptr<CompositionProducer> producer(new CompositionProducer(
        std::move(id), std::move(upstream), std::move(store), std::move(oracle), registry));
    std::weak_ptr<CompositionProducer> weakProducer = producer;
    producer->storeChangeSubscription_ = producer->store_->onChange([weakProducer] {
        const auto self = weakProducer.lock();
        if (!self || !self->isActive_) {
            return;
        }
        if (const auto target = self->registry_.lock()) {
            target->signal(self->id_);
        }
    });
    return producer;
}

CompositionProducer::CompositionProducer(std::string id, std::shared_ptr<ItemSource> upstream,
                                         std::shared_ptr<UserGroupStore> store,
                                         std::shared_ptr<ExistenceOracle> oracle,
                                         std::weak_ptr<SourceRegistry> registry)
    : id_(std::move(id)), upstream_(std::move(upstream)), store_(std::move(store)),
      oracle_(std::move(oracle)), registry_(std::move(registry)) {
    if (!upstream_ || !store_ || !oracle_) {
        throw std::invalid_argument("a composition producer needs a source, a store and an oracle");
    }
}

CompositionProducer::~CompositionProducer() {
    if (storeChangeSubscription_) {
        storeChangeSubscription_->dispose();
    }
}

platform::Task<std::vector<SourceItem>> CompositionProducer::items(std::vector<OrderedItem> order) {
    return composeItems(upstream_, store_, std::move(order));
}

void CompositionProducer::deactivate() {
    platform::assertMainThread("CompositionProducer.deactivate");
    isActive_ = false;
    if (auto subscription = std::exchange(storeChangeSubscription_, nullptr)) {
        subscription->dispose();
    }
}

std::vector<SourceItem> CompositionProducer::compose(
    std::vector<SourceItem> upstream,
    const std::unordered_map<std::string, std::vector<SourceItem>>& groupMembers,
    const std::vector<UserGroupRecord>& records) {
    if (records.empty()) {
        return upstream;
    }
    const GroupsProducer::MemberIndex index(upstream, groupMembers);
    GroupsProducer::Claimed claimed;
    std::unordered_set<std::string> consumed;
    std::unordered_map<std::string, std::unordered_set<std::string>> taken;
    std::unordered_map<std::string, std::vector<RecordOutcome>> outcomes;

    for (const auto& record : records) {
        std::vector<std::string> tokens;
        tokens.reserve(record.memberIdentities.size());
        for (const auto& member : record.memberIdentities) {
            tokens.push_back(member.token);
        }
        std::vector<GroupsProducer::ResolvedMember> resolved = index.resolve(tokens, claimed);
        if (resolved.empty()) {
            continue;
        }
        std::unordered_set<std::string> holders;
        for (const auto& member : resolved) {
            holders.insert(member.holderToken);
        }
        const SourceItem* anchor = nullptr;
        for (const auto& item : upstream) {
            if (holders.contains(item.identity.token)) {
                anchor = &item;
                break;
            }
        }
        if (!anchor) {
            continue;
        }
        std::vector<SourceItem> present;
        present.reserve(resolved.size());
        for (auto& member : resolved) {
            if (member.holderToken == member.item.identity.token) {
                consumed.insert(member.holderToken);
            } else {
                taken[member.holderToken].insert(member.item.identity.token);
            }
            present.push_back(std::move(member.item));
        }
        outcomes[anchor->identity.token].push_back(RecordOutcome{&record, std::move(present)});
    }

    std::vector<SourceItem> result;
    result.reserve(upstream.size() + outcomes.size());
    for (auto& item : upstream) {
        const std::string& token = item.identity.token;
        if (auto found = outcomes.find(token); found != outcomes.end()) {
            for (auto& outcome : found->second) {
                if (outcome.presentMembers.size() >= 2) {
                    result.push_back(
                        userGroupItem(*outcome.record, std::move(outcome.presentMembers)));
                } else {
                    SourceItem alone = std::move(outcome.presentMembers.front());
                    alone.traits.insert(std::string(membershipMarkerTrait));
                    alone.traits.insert(outcome.record->identityToken);
                    result.push_back(std::move(alone));
                }
            }
            // Emitted once, before the first item holding the anchor's token.
            outcomes.erase(found);
        }
        if (consumed.contains(token)) {
            continue;
        }
        if (const auto lost = taken.find(token); lost != taken.end()) {
            std::vector<SourceItem> remaining;
            if (const auto members = groupMembers.find(token); members != groupMembers.end()) {
                for (const auto& member : members->second) {
                    if (!lost->second.contains(member.identity.token)) {
                        remaining.push_back(member);
                    }
                }
            }
            if (!remaining.empty()) {
                result.push_back(GroupsProducer::restampedGroupItem(item, std::move(remaining)));
            }
            continue;
        }
        // Last use of the item: it moves into the result.
        result.push_back(std::move(item));
    }
    return result;
}

} // namespace vorlane
