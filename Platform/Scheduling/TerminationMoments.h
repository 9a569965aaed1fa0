// The two moments of the program's end that a part may wait for: the end was asked for and
// accepted, with the saving that must come first queued but not run yet (a terminate-later
// answer); and the end is decided, what had to be saved is saved, and the teardown is about to
// begin. A self-check that judges what a quit leaves on disk observes them; the shell announces
// each at most once per run.
#pragma once

#include "Platform/Lifetime/Disposable.h"

#include <functional>
#include <memory>

namespace vorlane::platform {

enum class TerminationMoment { deferred, willTerminate };

// Main thread only. The observer is called on the main thread at the moment's announcement, in
// the order the observers of that moment were added; disposing the token removes it. An
// observer added while an announcement runs is not called by it.
std::shared_ptr<Disposable> observeTermination(TerminationMoment moment,
                                               std::function<void()> observer);

// Calls every observer of the moment added and not disposed yet. Main thread only.
void announceTermination(TerminationMoment moment);

} // namespace vorlane::platform
