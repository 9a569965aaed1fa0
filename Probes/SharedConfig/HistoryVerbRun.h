// The history's three verbs driven on a running bar as its History page drives them (a preview,
// its way back, then a preview that is committed), each judged by what the live configuration is
// once it has settled, never by what the verb answered alone.
#pragma once

#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"

#include <memory>
#include <optional>
#include <string>

namespace vorlane {
class BarController;
} // namespace vorlane

namespace vorlane::probes {

struct HistoryVerbRun {
    // The retained version the verbs ran on: the newest one that decodes and differs from the
    // live configuration. None when the history holds no such version; nothing ran then.
    std::optional<std::string> entryID;
    // The first preview reported it applied, and the live configuration then was the entry's.
    bool previewAccepted = false;
    bool previewLanded = false;
    // After the way back the live configuration was the one before the preview.
    bool revertLanded = false;
    // The second preview and the commit both reported they applied, and the live configuration
    // then was the entry's.
    bool commitAccepted = false;
    bool commitLanded = false;

    // How many of the three verbs both reported success (the way back reports nothing) and left
    // the live configuration as they should.
    int verbsLanded() const;
    // "preview=<b> revert=<b> commit=<b>", each whether that verb landed.
    std::string detail() const;
};

// Runs the verbs on `bar`, pausing `pause` on `executor` after each so the apply settles. Main
// thread only.
platform::Task<HistoryVerbRun> runHistoryVerbs(std::shared_ptr<BarController> bar,
                                               platform::Executor& executor,
                                               platform::Duration pause);

} // namespace vorlane::probes
