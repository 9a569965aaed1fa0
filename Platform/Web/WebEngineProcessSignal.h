// What the bar and the program the web engine runs its pages in (VorlaneWebProcess) agree on: the
// program's name, beside the engine's module, and the signal that has an idle page's process hand
// back the pages of files it mapped.
#pragma once

#include <csignal>

namespace vorlane::platform {

inline constexpr const char* webEngineProcessProgramName = "VorlaneWebProcess";

// One the engine never uses and whose default is to be ignored, so that a process that is not
// ours (or not yet listening) comes to no harm from it.
inline constexpr int webEngineProcessHandBackSignal = SIGURG;

} // namespace vorlane::platform
