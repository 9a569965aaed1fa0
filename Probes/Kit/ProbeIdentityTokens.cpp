// The planted arrangement of one identity.
#include "Probes/Kit/ProbeIdentityTokens.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Look/RenderOverride.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/Kit/StepCommandProbeKit.h"
#include "Probes/Seam/StagedSteps.h"
#include "Probes/Seam/StoreDriving.h"

namespace vorlane::probes {

namespace {

RenderOverride probeLook() {
    RenderOverride look;
    look.label = "Probe";
    return look;
}

} // namespace

void plantIdentityTokens(const std::string& token, BarController& bar) {
    platform::assertMainThread("plantIdentityTokens");
    auto records = groupingMemberRecords(token);
    records.looks.push_back(PresetRenderOverride{ContextKey::everywhere(), builtin::grouping,
                                                 ItemIdentity{token}, probeLook()});
    staging::plantOverrides(bar, records);
}

void plantIdentityTokens(const std::string& token, StoredArrangement& arrangement) {
    const ItemIdentity identity{token};
    MembershipOverride members;
    members.added = {identity};
    arrangement.place(ItemPlacement::pinned(0), builtin::grouping, identity)
        .membership(members, builtin::grouping)
        .look(probeLook(), builtin::grouping, identity);
}

} // namespace vorlane::probes
