// The last link of an item-source chain: it wraps a source and lays the user's own groups over
// that source's items. Each user group becomes one item where its first present member stood;
// its members leave their old places, also from inside automatic groups, which then show the rest.
#pragma once

#include "Engine/Resolution/ItemSource.h"
#include "Engine/Resolution/SourceRegistry.h"
#include "Platform/Lifetime/Disposable.h"
#include "Sources/Composition/ExistenceOracle.h"
#include "Sources/Composition/UserGroupStore.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// Main thread only. Made through create() because its store subscription observes it weakly. It
// only reads the store: a member that cannot be found is not shown, and its record stays as it is.
class CompositionProducer final : public ItemSource,
                                  public std::enable_shared_from_this<CompositionProducer> {
public:
    // Trait of an item that stands for a user group.
    static constexpr std::string_view membershipMarkerTrait = "group:member";
    // Trait of a user group's own group item.
    static constexpr std::string_view containerMarkerTrait = "group:member:container";
    // Beginning of a trait of a user group's own group item for each application a member stands
    // for: the prefix and the member's "app:" trait. The application is on the bar inside the
    // group, so its kept launcher stays away; no reader of "app:" traits takes the group for it.
    static constexpr std::string_view heldApplicationPrefix = "group:holds:";
    // The planted fault: a user group with one present member is removed from the store.
    static constexpr std::string_view loneMemberDissolvesFault = "user-group-lone-member-dissolves";
    // "group:usergroup:" and the identifier.
    static std::string groupIdentityTrait(std::string_view groupID);

    // Active, and subscribed to the store: each change signals `registry` (held weakly) with the
    // producer's identifier, until deactivate(). The oracle is held for the producer's life; the
    // composition does not consult it.
    static std::shared_ptr<CompositionProducer> create(std::string id,
                                                       std::shared_ptr<ItemSource> upstream,
                                                       std::shared_ptr<UserGroupStore> store,
                                                       std::shared_ptr<ExistenceOracle> oracle,
                                                       std::weak_ptr<SourceRegistry> registry);
    // Disposes the store subscription it still holds.
    ~CompositionProducer() override;
    CompositionProducer(const CompositionProducer&) = delete;
    CompositionProducer& operator=(const CompositionProducer&) = delete;

    std::string id() const override { return id_; }
    // The wrapped source's items for the same order, with the store's effective records laid over
    // them. Never fails.
    platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem> order) override;

    // Stops signalling store changes, for good.
    void deactivate();
    bool isActive() const { return isActive_; }

    const std::shared_ptr<UserGroupStore>& store() const { return store_; }
    const std::shared_ptr<ExistenceOracle>& oracle() const { return oracle_; }
    const std::shared_ptr<ItemSource>& upstream() const { return upstream_; }

    // The overlay of `records` on the wrapped source's items `upstream`, given the members of
    // every item that has some: the synchronous heart of items().
    static std::vector<SourceItem>
    compose(std::vector<SourceItem> upstream,
            const std::unordered_map<std::string, std::vector<SourceItem>>& groupMembers,
            const std::vector<UserGroupRecord>& records);

private:
    CompositionProducer(std::string id, std::shared_ptr<ItemSource> upstream,
                        std::shared_ptr<UserGroupStore> store,
                        std::shared_ptr<ExistenceOracle> oracle,
                        std::weak_ptr<SourceRegistry> registry);

    std::string id_;
    std::shared_ptr<ItemSource> upstream_;
    std::shared_ptr<UserGroupStore> store_;
    std::shared_ptr<ExistenceOracle> oracle_;
    std::weak_ptr<SourceRegistry> registry_;
    bool isActive_ = true;
    std::shared_ptr<platform::Disposable> storeChangeSubscription_;
};

} // namespace vorlane
