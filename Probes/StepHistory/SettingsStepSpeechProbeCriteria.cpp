#include "Probes/StepHistory/SettingsStepSpeechProbeCriteria.h"

#include "Probes/Stores/AssetMetadataProbe.h"

#include <algorithm>
#include <string_view>

namespace vorlane::probes::settings_step {

namespace {

constexpr std::string_view noShortcut = "No shortcut assigned";

bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

} // namespace

Judgement speaksUnavailable(const std::string& openingBack, const std::string& openingForward) {
    const bool passed = contains(openingBack, "Undo the last change you made") &&
                        contains(openingBack, "unavailable") &&
                        contains(openingForward, "Redo the change you undid") &&
                        contains(openingForward, "unavailable");
    return {passed, "labels=" + quotedList({openingBack, openingForward})};
}

Judgement speaksAvailable(const std::string& back, const std::string& forward, bool backEnabled,
                          bool forwardEnabled) {
    const bool passed = back.starts_with("Undo ") && contains(back, "available") == backEnabled &&
                        contains(back, "unavailable") == !backEnabled &&
                        forward.starts_with("Redo ") &&
                        contains(forward, "unavailable") == !forwardEnabled;
    return {passed, "labels=" + quotedList({back, forward}) + " back=" + flag(backEnabled) +
                        " forward=" + flag(forwardEnabled)};
}

Judgement speaksTheKeyInForce(const Text& backHelp, const Text& forwardHelp,
                              const std::string& undoDisplayName,
                              const std::string& redoDisplayName) {
    const bool passed =
        backHelp && *backHelp == undoDisplayName && forwardHelp && *forwardHelp == redoDisplayName;
    return {passed, "back=" + textOrNil(backHelp) + " forward=" + textOrNil(forwardHelp)};
}

Judgement outsideTheContentChain(bool backInChain, bool forwardInChain, std::size_t chainCount,
                                 bool fullKeyboardAccess) {
    return {!backInChain && !forwardInChain,
            "loop=" + std::to_string(chainCount) +
                " views, fullKeyboardAccess=" + flag(fullKeyboardAccess)};
}

Judgement ownClosedLoop(bool backLeadsToForward, bool forwardLeadsToBack) {
    return {backLeadsToForward && forwardLeadsToBack, {}};
}

Judgement showsAFocusIndicator(int backRing, int forwardRing) {
    constexpr int drawsNone = 1;
    return {backRing != drawsNone && forwardRing != drawsNone, {}};
}

Judgement focusLandsOnTheWayBack(bool made, const Text& firstResponderClass, bool backIsFirst) {
    return {made && backIsFirst,
            "made=" + flag(made) + " firstResponder=" + textOrNil(firstResponderClass)};
}

Judgement takenFromTheKeyboard(bool backWasFirst, const Text& before, const Text& now) {
    return {backWasFirst && now != before,
            "before=" + textOrNil(before) + " after=" + textOrNil(now)};
}

Judgement overrideChangesWhatTheUserReads(const std::string& backCaption,
                                          const std::string& displayName) {
    return {backCaption.ends_with(displayName),
            "caption=" + backCaption + " expected to end with " + displayName};
}

Judgement contestedReadsAsNone(const std::set<std::string>& colliding, const std::string& undoID,
                               const std::string& redoID, const std::string& backCaption,
                               const std::string& forwardCaption) {
    const bool passed = colliding.contains(undoID) && colliding.contains(redoID) &&
                        backCaption.ends_with(noShortcut) && forwardCaption.ends_with(noShortcut);
    return {passed, captionsText(backCaption, forwardCaption)};
}

Judgement clearedReadsAsNone(const std::string& backCaption, const std::string& forwardCaption) {
    return {backCaption.ends_with(noShortcut) && forwardCaption.ends_with(noShortcut),
            captionsText(backCaption, forwardCaption)};
}

} // namespace vorlane::probes::settings_step
