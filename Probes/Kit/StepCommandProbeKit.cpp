#include "Probes/Kit/StepCommandProbeKit.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Resolution/MembershipStore.h"
#include "Engine/Resolution/OverrideStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/StagedSteps.h"
#include "Probes/Seam/StoreDriving.h"

namespace vorlane::probes {

void tearDownStepCommandProbe(const std::function<void()>& orderOutWindow,
                              const std::function<void()>& stopBar) {
    platform::assertMainThread("tearDownStepCommandProbe");
    if (orderOutWindow) {
        orderOutWindow();
    }
    if (stopBar) {
        stopBar();
    }
    // Stopped first, so no late save of the bar lands anywhere but the scratch folder.
    clearProbeStoreOverrides();
}

void tearDownStepCommandProbe(BarController& bar) {
    tearDownStepCommandProbe(std::function<void()>{}, [&bar] { driving::stopBar(bar); });
}

namespace {

// The grouping source's one added member everywhere, which the seed pins at 0.
MembershipOverride groupingMembership(const ItemIdentity& identity) {
    MembershipOverride members;
    members.added = {identity};
    return members;
}

} // namespace

void seedGroupingMember(const std::string& token, OverrideStore& overrides,
                        MembershipStore& membership) {
    platform::assertMainThread("seedGroupingMember");
    const ItemIdentity identity{token};
    const ContextKey context = ContextKey::everywhere();
    overrides.setPlacement(ItemPlacement::pinned(0), builtin::grouping, identity, context);
    membership.seedMembership(groupingMembership(identity), builtin::grouping, context);
}

staging::PlantedOverrides groupingMemberRecords(const std::string& token) {
    const ItemIdentity identity{token};
    const ContextKey context = ContextKey::everywhere();
    staging::PlantedOverrides records;
    records.placements.push_back(
        PresetOverride{context, builtin::grouping, identity,
                       Placement{std::string(builtin::primarySection), ItemPlacement::pinned(0)}});
    records.memberships.push_back(
        MembershipOverrideRecord{context, builtin::grouping, {identity}, {}});
    return records;
}

void seedGroupingMember(const std::string& token, BarController& bar) {
    platform::assertMainThread("seedGroupingMember");
    staging::plantOverrides(bar, groupingMemberRecords(token));
}

} // namespace vorlane::probes
