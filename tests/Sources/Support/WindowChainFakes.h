// The five host services a window chain is built from, as fakes, and the table that publishes
// them under their keys: what the window and grouping extension tests activate over.
#pragma once

#include "Engine/Extensions/ServiceTable.h"
#include "Sources/Composition/ExistenceOracle.h"
#include "Sources/Composition/UserGroupStore.h"
#include "tests/Sources/SourcesTestSupport.h"

#include <chrono>
#include <memory>

namespace vorlane::test_support {

struct WindowChainFakes {
    std::shared_ptr<FakeWindowService> windows = std::make_shared<FakeWindowService>();
    std::shared_ptr<FakeSpaceService> spaces = std::make_shared<FakeSpaceService>();
    std::shared_ptr<FakeAppService> apps = std::make_shared<FakeAppService>();
    std::shared_ptr<ExistenceOracle> oracle = std::make_shared<ExistenceOracle>(
        spaces, 3, std::chrono::seconds(1), [] { return platform::WallInstant{}; });
    std::shared_ptr<UserGroupStore> store = std::make_shared<UserGroupStore>();

    ServiceTable::Services table() const {
        return {{"windows", windows},
                {"spaces", spaces},
                {"apps", apps},
                {"existence-oracle", oracle},
                {"user-group-store", store}};
    }
};

} // namespace vorlane::test_support
