// The planted arrangement of one identity.
#include "Probes/Kit/ProbeIdentityTokens.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Look/RenderOverride.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/Kit/StepCommandProbeKit.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarHandle.h"

namespace vorlane::probes {

void plantIdentityTokens(const std::string& token, BarController& bar) {
    platform::assertMainThread("plantIdentityTokens");
    seedGroupingMember(token, bar);
    RenderOverride look;
    look.label = "Probe";
    driving::arrangeLook(bar, look, builtin::grouping, ItemIdentity{token},
                         ContextKey::everywhere());
}

} // namespace vorlane::probes
