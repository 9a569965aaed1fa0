// Where the recent-applications source learns which applications were used recently.
#pragma once

#include "Platform/Scheduling/Task.h"

#include <string>
#include <vector>

namespace vorlane {

class RecentApplicationsReader {
public:
    virtual ~RecentApplicationsReader() = default;

    // Bundle identifiers of recently used applications, most recent first; repeats are
    // tolerated. Never fails: an unreadable list is empty.
    virtual platform::Task<std::vector<std::string>> recentBundleIDs() = 0;
};

} // namespace vorlane
