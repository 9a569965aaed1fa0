// The shortcut collision caption check: on a started fixture bar with its settings window off
// screen, the second command's recorder on the Shortcuts page takes the first command's shipped
// default; both controls must then caption the other command, no other control any, and both
// captions go once the recorder takes Control-Alt-Tab instead. The clash written back through
// the settings fires nothing, while the third command's default still fires it, and neither the
// user's files nor the launch's own copies change.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view shortcutCollisionVariable = "VORLANE_PROBE_SHORTCUT_COLLISION";
inline constexpr std::string_view shortcutCollisionDirVariable =
    "VORLANE_PROBE_SHORTCUT_COLLISION_DIR";

// The seven facts of the check, in the order its detail line gives them.
struct ShortcutCollisionFacts {
    bool noneCaptioned = false;
    bool firstNamesSecond = false;
    bool secondNamesFirst = false;
    bool othersStillClear = false;
    bool resolvedBothClear = false;
    bool contestedFiresNothing = false;
    bool untouched = false;

    bool allHold() const;
};

// "noneCaptioned=<b> firstNamesSecond=<b> ... untouched=<b>".
std::string shortcutCollisionDetail(const ShortcutCollisionFacts& facts);

// The caption a control shows for a command sharing its combination with the one labelled so.
std::string collisionCaptionNaming(const std::string& otherLabel);

// Starts the probe as a task; it ends the process (0, 1 or 2). Main thread only.
void runShortcutCollisionProbe(const ProbeRun& run);

} // namespace vorlane::probes
