// A recent-applications reader with nothing in it, for the tests that build a bar over the
// program's makers without a desktop's history.
#pragma once

#include "Sources/Applications/RecentApplicationsReader.h"

#include <string>
#include <vector>

namespace vorlane::test_support {

class NoRecentApplications final : public RecentApplicationsReader {
public:
    platform::Task<std::vector<std::string>> recentBundleIDs() override {
        co_return std::vector<std::string>{};
    }
};

} // namespace vorlane::test_support
