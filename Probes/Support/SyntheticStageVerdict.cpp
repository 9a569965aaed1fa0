// The stage teardown verdict and the spawn retry rule.
#include "Probes/Support/SyntheticStageVerdict.h"

namespace vorlane {

StageTeardownVerdict SyntheticStageVerdict::evaluate(const StageTeardownReadings& readings) {
    StageTeardownVerdict verdict;
    verdict.noResidualWindow = !readings.windowStillPresent;
    verdict.noSpaceChange = readings.spaceCountBefore == readings.spaceCountAfter;
    verdict.noActivationResidue = !readings.frontmostBundleIDAfter ||
                                  *readings.frontmostBundleIDAfter != readings.disposableBundleID;
    return verdict;
}

DisposableSpawnRetryDecision::NextAction
DisposableSpawnRetryDecision::next(bool axResolved, bool rawWindowExists,
                                   std::int64_t pressesRemaining) {
    if (axResolved) {
        return NextAction::succeeded;
    }
    if (rawWindowExists || pressesRemaining < 1) {
        return NextAction::respawn;
    }
    return NextAction::pressAgain;
}

} // namespace vorlane
