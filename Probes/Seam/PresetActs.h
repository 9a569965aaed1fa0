// The acts a check takes on a running bar's configuration keeping, each entering where the
// person's act enters: a retained version shown and made the live configuration, as the
// settings window's history controls do, and the two steps the bar's launch takes (the stored
// configuration loaded, the application commands declared), run again on a bar already built.
// Main thread only; on a bar without a preset coordinator each does nothing and answers false.
#pragma once

#include "Hosting/History/HistoryEntry.h"

namespace vorlane {

class BarController;

namespace driving {

// The retained version shown on the bar, as the history controls' step back and forward show
// one; true when it was applied.
bool previewVersion(BarController& bar, const HistoryEntry& entry);
// The retained version made the live configuration, as the history controls' apply makes the
// shown one; true when it was applied.
bool restoreVersion(BarController& bar, const HistoryEntry& entry);
// The launch's load of the stored configuration, on a bar already running. No act of a person
// reloads the stored files into a running bar; quitting and launching again does, and a check
// that compares what the relaunch gives with what the running bar held needs both in one
// process. True when a stored configuration was applied.
bool loadStoredConfigurationAsAtLaunch(BarController& bar);
// The launch's declaration of the application commands (and their shortcuts), for a fixture
// bar that was built but never started. Only a launch declares them; no act of a person does.
void declareAppCommandsAsAtLaunch(BarController& bar);

} // namespace driving

} // namespace vorlane
