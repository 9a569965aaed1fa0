// Crash records kept in memory, by extension identifier, usable from any thread.
#pragma once

#include "Engine/Trust/QuarantineStore.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace vorlane {

// Every operation holds the store's lock for one read or one change of its map and takes no
// other lock.
class InMemoryQuarantineStore final : public QuarantineStore {
public:
    InMemoryQuarantineStore() = default;
    InMemoryQuarantineStore(const InMemoryQuarantineStore&) = delete;
    InMemoryQuarantineStore& operator=(const InMemoryQuarantineStore&) = delete;

    std::optional<QuarantineRecord> record(const std::string& id) override;
    void setRecord(const QuarantineRecord& record, const std::string& id) override;
    void clearRecord(const std::string& id) override;

private:
    std::mutex mutex_;
    std::map<std::string, QuarantineRecord, std::less<>> records_;
};

} // namespace vorlane
