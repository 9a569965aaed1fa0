// The program's probe stage with one change: the bar built over it keeps its user defaults
// (extension switches, consent, quarantine, the remembered choices of the shared-file panels) in
// the given suite, a check's scratch suite, instead of the launch's. And the start of a check
// whose fixture bar keeps its trust and remembered choices there.
#pragma once

#include "Platform/Scheduling/Task.h"
#include "Platform/Storage/UserDefaults.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Kit/StoredArrangement.h"
#include "Probes/SharedConfig/SharedConfigFixture.h"
#include "Probes/SharedConfig/SharedConfigProbeKit.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

ProbeBarStage stageOverDefaultsSuite(std::shared_ptr<platform::UserDefaults> defaults);

// A scratch store, and a fixture bar over its defaults suite on `spaceID`'s empty Space, started
// and let settle for `settle`.
struct SuiteBackedFixture {
    SharedConfigScratch scratch;
    SharedConfigFixture fixture;
};

// None when the check cannot go on: its verdict line is then written ("PROBE <name>: UNMEASURED
// (…)", status 2, with no scratch store or no stored configuration, the latter saying
// `noConfigurationReason`; "PROBE <name>: FAIL (…)", status 1, when the suite does not persist
// or the bar cannot be built) and the scratch is gone. The bar's start is a precondition.
// Puts the stores back and removes the scratch store with its defaults suite.
void discardSuiteBackedScratch(const SharedConfigScratch& scratch);

// Stops the bar, discards the scratch and writes the verdict: "PROBE <name>: FAIL (<reason>)"
// when the check stopped for `stoppedFor`, else "PROBE <name>: OK" (status 0) when no criterion
// failed or "PROBE <name>: FAIL ([…])" naming the failed ones (status 1).
void endSuiteBackedRun(const std::shared_ptr<BarController>& bar,
                       const SharedConfigScratch& scratch, ProbeReport& report,
                       const std::string& name,
                       const std::optional<std::string>& stoppedFor = std::nullopt);

// The bar starts over `arrangement`, written into its isolated bar state.
platform::Task<std::optional<SuiteBackedFixture>>
startSuiteBackedFixture(const ProbeRun& probe, ProbeReport& report, const std::string& name,
                        std::string_view scratchToken, std::string_view spaceID,
                        const std::string& noConfigurationReason, platform::Duration settle,
                        StoredArrangement arrangement = {});

} // namespace vorlane::probes
