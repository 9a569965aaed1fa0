// The in-memory quarantine store.
#include "Engine/Trust/InMemoryQuarantineStore.h"

namespace vorlane {

// Keeps at most one record per identifier, with each operation under the same mutex. Lookup
// returns a copy, which a later overwrite or clear cannot touch.
std::optional<QuarantineRecord> InMemoryQuarantineStore::record(const std::string& id) {
    std::lock_guard lock(mutex_);
    const auto found = records_.find(id);
    if (found == records_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void InMemoryQuarantineStore::setRecord(const QuarantineRecord& record, const std::string& id) {
    std::lock_guard lock(mutex_);
    // Replaces an existing record, where a plain insert would keep the old one.
    records_.insert_or_assign(id, record);
}

void InMemoryQuarantineStore::clearRecord(const std::string& id) {
    std::lock_guard lock(mutex_);
    records_.erase(id);
}

} // namespace vorlane
