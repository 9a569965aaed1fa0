// The sixteen legs of the canvas containment probe, in the order the run awaits them: a b c d e
// f g h i j k l n o p q (there is no leg m). Each runs on the main thread, reports every
// criterion through the run's reporter or into its failure list, never throws, and removes what
// it made before it returns. The executor runs its waits and sleeps.
#pragma once

#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/CanvasContainment/CanvasContainmentKit.h"

#include <memory>

namespace vorlane::probes {

// Isolation: dialogs go nowhere and the script carries on; two canvases share no cookie.
platform::Task<void> legA_nilDelegateSuppressesDialogs(ContainmentReporter reporter,
                                                       platform::Executor* executor);
platform::Task<void> legB_canvasesShareNoCookies(ContainmentReporter reporter,
                                                 platform::Executor* executor);

// Network denial, measured on loopback listeners with lifted controls.
platform::Task<void> legC_networkDenial(std::shared_ptr<ContainmentFailureList> failures,
                                        platform::Executor* executor);

// Scripts and navigations.
platform::Task<void> legD_userScriptRunsUnderScriptSrcNone(ContainmentReporter reporter,
                                                           platform::Executor* executor);
platform::Task<void>
legE_inlineScriptHandlersAndJavascriptURLsDoNotRun(ContainmentReporter reporter,
                                                   platform::Executor* executor);
platform::Task<void> legG_secondMainFrameNavigationRefused(ContainmentReporter reporter,
                                                           platform::Executor* executor);
platform::Task<void> legN_mediaPageUnderShippedPolicy(ContainmentReporter reporter,
                                                      platform::Executor* executor);
platform::Task<void> legP_shaderPageUnderShippedPolicy(ContainmentReporter reporter,
                                                       platform::Executor* executor);

// Values and injected scripts.
platform::Task<void>
legF_settingsValuesArriveAsValues(std::shared_ptr<ContainmentFailureList> failures,
                                  platform::Executor* executor);
platform::Task<void> legH_svgReachedAsADocumentExecutesNothing(ContainmentReporter reporter,
                                                               platform::Executor* executor);
platform::Task<void>
legJ_injectedScriptNetworkRefused(std::shared_ptr<ContainmentFailureList> failures,
                                  platform::Executor* executor);
platform::Task<void>
legK_hostileStringsFallToDefaults(std::shared_ptr<ContainmentFailureList> failures,
                                  platform::Executor* executor);
platform::Task<void>
legL_proxyConfigurationsPresent(std::shared_ptr<ContainmentFailureList> failures,
                                platform::Executor* executor);

// The rule list, the content policy and the asset door.
platform::Task<void> legI_cspAndContentRuleListEachDenyIndependently(ContainmentReporter reporter,
                                                                     platform::Executor* executor);
platform::Task<void>
legO_doorAnswersOnlyPinnedHashes(std::shared_ptr<ContainmentFailureList> failures,
                                 platform::Executor* executor);
platform::Task<void> legQ_dataSchemeTriggerReachOverADataImageLoad(ContainmentReporter reporter,
                                                                   platform::Executor* executor);

} // namespace vorlane::probes
