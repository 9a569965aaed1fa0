// The grouping strategies the user can choose from: rows with a display name, each making a fresh
// strategy on request.
#pragma once

#include "Platform/Lifetime/Disposable.h"
#include "Sources/Grouping/GroupingStrategy.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {

// What a settings page shows for one registered strategy.
struct GroupingStrategyRow {
    std::string id;
    std::string displayName;

    bool operator==(const GroupingStrategyRow&) const = default;
};

// Main thread only. Nothing stops two live registrations from carrying one row id; the earliest
// wins a lookup. Tokens refer to the registry weakly and are never reused.
class GroupingStrategyRegistry final {
public:
    // Runs on the main thread and makes a new strategy on every call.
    using Make = std::function<std::shared_ptr<GroupingStrategy>()>;

    GroupingStrategyRegistry();
    GroupingStrategyRegistry(const GroupingStrategyRegistry&) = delete;
    GroupingStrategyRegistry& operator=(const GroupingStrategyRegistry&) = delete;

    // Adds a row until the token is disposed. An empty factory throws std::invalid_argument.
    std::shared_ptr<platform::Disposable> registerStrategy(std::string id, std::string displayName,
                                                           Make make);
    // The rows of the live registrations in registration order, duplicates included.
    std::vector<GroupingStrategyRow> registeredRows() const;
    // A new strategy from the earliest live row with this id (nothing cached), or null.
    std::shared_ptr<GroupingStrategy> strategy(const std::string& rowID) const;
    bool isRegistered(const std::string& rowID) const;

private:
    struct Entry {
        GroupingStrategyRow row;
        Make make;
    };
    struct State {
        std::map<std::int64_t, Entry> entries;
        std::vector<std::int64_t> order;
        std::int64_t nextToken = 0;
    };

    std::shared_ptr<State> state_;
};

} // namespace vorlane
