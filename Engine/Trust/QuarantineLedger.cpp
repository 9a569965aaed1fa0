// The quarantine ledger's counting.
#include "Engine/Trust/QuarantineLedger.h"

#include <limits>
#include <stdexcept>
#include <utility>

namespace vorlane {

QuarantineLedger::QuarantineLedger(std::int64_t budget, std::shared_ptr<QuarantineStore> store)
    : budget_(budget), store_(std::move(store)) {
    // The member is tested, not the parameter, which the move above has already emptied. Every
    // method dereferences the store without a check of its own, relying on this one.
    if (!store_) {
        throw std::invalid_argument("QuarantineLedger: null store");
    }
}

bool QuarantineLedger::isQuarantined(const std::string& id) const {
    const auto record = store_->record(id);
    return record && record->quarantined;
}

void QuarantineLedger::recordFailure(const std::string& id) {
    const QuarantineRecord old = store_->record(id).value_or(QuarantineRecord{});
    // A count read back from persisted defaults may be anything; the largest one stays put
    // rather than overflow.
    const std::int64_t crashes =
        old.crashes == std::numeric_limits<std::int64_t>::max() ? old.crashes : old.crashes + 1;
    // With a budget of 3, counts 1 to 3 leave the flag as it was and count 4 sets it. The old flag
    // is or-ed in because quarantine() can set it at any count, even 0, and the next failure must
    // not lift it.
    store_->setRecord(QuarantineRecord{crashes, old.quarantined || crashes > budget_}, id);
}

void QuarantineLedger::quarantine(const std::string& id) {
    const QuarantineRecord old = store_->record(id).value_or(QuarantineRecord{});
    store_->setRecord(QuarantineRecord{old.crashes, true}, id);
}

void QuarantineLedger::clear(const std::string& id) {
    store_->clearRecord(id);
}

} // namespace vorlane
