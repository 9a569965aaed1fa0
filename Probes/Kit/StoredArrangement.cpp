#include "Probes/Kit/StoredArrangement.h"

#include "Engine/Configuration/ConfigurationSerializer.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/StoreDamageLedger.h"
#include "Platform/Scheduling/MainThread.h"

#include <string>
#include <utility>

namespace vorlane::probes {

StoredArrangement& StoredArrangement::place(const ItemPlacement& placement,
                                            std::string_view sourceID, const ItemIdentity& identity,
                                            const ContextKey& context) {
    edits_.push_back(
        [placement, source = std::string(sourceID), identity, context](const Stores& stores) {
            stores.placements.setPlacement(placement, source, identity, context);
        });
    return *this;
}

StoredArrangement& StoredArrangement::pin(const ItemIdentity& identity, std::string_view sourceID,
                                          const ContextKey& context) {
    edits_.push_back([identity, source = std::string(sourceID), context](const Stores& stores) {
        stores.membership.pin(identity, source, context);
    });
    return *this;
}

StoredArrangement& StoredArrangement::unpin(const ItemIdentity& identity, std::string_view sourceID,
                                            const ContextKey& context) {
    edits_.push_back([identity, source = std::string(sourceID), context](const Stores& stores) {
        stores.membership.unpin(identity, source, context);
    });
    return *this;
}

StoredArrangement& StoredArrangement::forget(const ItemIdentity& identity,
                                             std::string_view sourceID, const ContextKey& context) {
    edits_.push_back([identity, source = std::string(sourceID), context](const Stores& stores) {
        MembershipOverride value = stores.membership.current(source, context);
        std::erase(value.added, identity);
        value.removed.erase(identity);
        stores.membership.seedMembership(value, source, context);
    });
    return *this;
}

StoredArrangement& StoredArrangement::membership(const MembershipOverride& value,
                                                 std::string_view sourceID,
                                                 const ContextKey& context) {
    edits_.push_back([value, source = std::string(sourceID), context](const Stores& stores) {
        stores.membership.seedMembership(value, source, context);
    });
    return *this;
}

StoredArrangement& StoredArrangement::look(const RenderOverride& value, std::string_view sourceID,
                                           const ItemIdentity& identity,
                                           const ContextKey& context) {
    edits_.push_back(
        [value, source = std::string(sourceID), identity, context](const Stores& stores) {
            stores.looks.setRender(value, source, identity, context);
        });
    return *this;
}

bool StoredArrangement::writeInto(const std::filesystem::path& stateFile) const {
    platform::assertMainThread("StoredArrangement.writeInto");
    if (edits_.empty()) {
        return true;
    }
    // Through the program's own stores and their saved form, so the records merge exactly as
    // the bar's own edits would have merged them before it saved.
    BarStateStore store(StoreDamageLedger::shared());
    BarState state = store.load(stateFile);
    OverrideStore placements;
    MembershipStore membership;
    RenderOverrideStore looks;
    ConfigSeeder::applyOverrides(state.placementOverrides, placements);
    ConfigSeeder::applyMembership(state.membershipOverrides, membership);
    ConfigSeeder::applyRenderOverrides(state.renderOverrides, looks);
    const Stores stores{placements, membership, looks};
    for (const auto& edit : edits_) {
        edit(stores);
    }
    state.formatVersion = BarState::currentFormatVersion;
    state.placementOverrides =
        ConfigSerializer::presetOverrides(placements, builtin::primarySection);
    state.membershipOverrides = ConfigSerializer::membershipOverrides(membership);
    state.renderOverrides = ConfigSerializer::renderOverrides(looks);
    return store.persist(state, stateFile);
}

bool StoredArrangement::writeIntoStoredState() const {
    if (edits_.empty()) {
        return true;
    }
    // Only ever a fixture's isolated copy: without a redirection the store names the user's own
    // file, which a check never writes.
    const auto isolated = BarStateStore::testOverrideURL();
    return isolated && writeInto(*isolated);
}

} // namespace vorlane::probes
