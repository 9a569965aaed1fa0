// The crash ledger of extensions: every recorded failure counts, and an extension that failed
// more often than the budget allows is quarantined until its record is cleared.
#pragma once

#include "Engine/Trust/QuarantineStore.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vorlane {

// The program builds it with a budget of 3, so the fourth recorded failure quarantines. The
// ledger takes no lock of its own; its store decides where it may be used from.
class QuarantineLedger final {
public:
    // Throws std::invalid_argument for a null store.
    QuarantineLedger(std::int64_t budget, std::shared_ptr<QuarantineStore> store);

    std::int64_t budget() const { return budget_; }
    const std::shared_ptr<QuarantineStore>& store() const { return store_; }

    // True only when the extension has a record with the flag set.
    bool isQuarantined(const std::string& id) const;
    // One more failure (counting from 0 without a record). The extension is quarantined when
    // the new count exceeds the budget, and stays quarantined once it was.
    void recordFailure(const std::string& id);
    // Quarantines at once, keeping the count (0 without a record).
    void quarantine(const std::string& id);
    // Removes the record: lifts the quarantine and resets the count.
    void clear(const std::string& id);

private:
    std::int64_t budget_;
    std::shared_ptr<QuarantineStore> store_;
};

} // namespace vorlane
