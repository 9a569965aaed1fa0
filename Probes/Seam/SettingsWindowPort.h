// The settings port the settings window holds: the shell hands the window the settings
// coordinator's own port, and a check that works the media library's rows or a section's
// compaction as the window's pages do holds what those pages hold. Main thread only; none (or
// nothing done) on a bar without its settings part.
#pragma once

#include <memory>
#include <string>

namespace vorlane {

class BarController;
class SettingsWindowExtensions;
class SettingsWindowSettings;

namespace shell {
class SettingsBarPort;
} // namespace shell

namespace driving {

// The port the settings window writes and reads through.
std::shared_ptr<SettingsWindowSettings> settingsWindowPort(BarController& bar);
// What the settings window's actions reach of the bar (its keyboard access, its pages' host
// acts), held weakly, as the shell hands it to the window.
std::shared_ptr<shell::SettingsBarPort> settingsBarPort(BarController& bar);
// The installed extensions as the window's Extensions page reaches them.
std::shared_ptr<SettingsWindowExtensions> settingsWindowExtensions(BarController& bar);
// A step of the compaction pipeline turned on or off by its strategy, as the settings window's
// Compaction page turns it; nothing for a strategy the pipeline does not hold.
void setCompactionStepEnabled(BarController& bar, const std::string& strategyID, bool enabled);
// A section's compaction turned on or off, as the Compaction page's toggle turns it.
void setSectionCompacts(BarController& bar, const std::string& section, bool compacts);

} // namespace driving

} // namespace vorlane
