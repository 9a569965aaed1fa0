// The write failure check: nothing is reported while every write lands; a retained version, the
// removal of an older version and a save of the configuration that fail are each reported as a
// status-menu notice, never as anything modal, and each report clears once the same write lands;
// a load still applies when its version cannot be kept, and can still be stepped back. Failures
// are staged through the storage layer's fault seam, so the check runs the same as root.
#pragma once

#include "Hosting/Stores/StoreWriteFailure.h"
#include "Probes/Kit/ProbeRun.h"

#include <set>
#include <string>
#include <vector>

namespace vorlane::probes {

// The names of the failures, sorted ascending: "evictedVersion", "retainedVersion",
// "storedConfiguration".
std::vector<std::string> writeFailureNames(const std::set<StoreWriteFailure>& failures);

// The status-menu lines the failures alone give, every other notice source empty.
std::vector<std::string> writeFailureNoticeLines(const std::set<StoreWriteFailure>& failures);

void runWriteFailureProbe(const ProbeRun& run);

} // namespace vorlane::probes
