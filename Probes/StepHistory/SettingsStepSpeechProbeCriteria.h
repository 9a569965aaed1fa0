// The settings step control probe's judgements of what the step header says to assistive
// technology, how it takes part in keyboard navigation and focus, and what its captions read when
// the step commands' keys are overridden, contested and cleared.
#pragma once

#include "Probes/StepHistory/SettingsStepProbeCriteria.h"

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace vorlane::probes::settings_step {

Judgement speaksUnavailable(const std::string& openingBack, const std::string& openingForward);
Judgement speaksAvailable(const std::string& back, const std::string& forward, bool backEnabled,
                          bool forwardEnabled);
Judgement speaksTheKeyInForce(const Text& backHelp, const Text& forwardHelp,
                              const std::string& undoDisplayName,
                              const std::string& redoDisplayName);
Judgement outsideTheContentChain(bool backInChain, bool forwardInChain, std::size_t chainCount,
                                 bool fullKeyboardAccess);
Judgement ownClosedLoop(bool backLeadsToForward, bool forwardLeadsToBack);
// Raw ring kinds; 1 draws none.
Judgement showsAFocusIndicator(int backRing, int forwardRing);
Judgement focusLandsOnTheWayBack(bool made, const Text& firstResponderClass, bool backIsFirst);
Judgement takenFromTheKeyboard(bool backWasFirst, const Text& before, const Text& now);
Judgement overrideChangesWhatTheUserReads(const std::string& backCaption,
                                          const std::string& displayName);
Judgement contestedReadsAsNone(const std::set<std::string>& colliding, const std::string& undoID,
                               const std::string& redoID, const std::string& backCaption,
                               const std::string& forwardCaption);
Judgement clearedReadsAsNone(const std::string& backCaption, const std::string& forwardCaption);

} // namespace vorlane::probes::settings_step
