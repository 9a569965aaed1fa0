// The quarantine store over user defaults.
#include "Hosting/Trust/PersistentQuarantineStore.h"

#include "Hosting/Trust/TrustDefaults.h"

#include <stdexcept>
#include <utility>

namespace vorlane {

// Stores an extension's crash count and quarantine flag as two separate values in user defaults
// and joins them again on reading. The two are written and removed independently through
// TrustDefaults::change, so one half can be present without the other, and record allows for that.
// The pointer is checked only here.
PersistentQuarantineStore::PersistentQuarantineStore(
    std::shared_ptr<platform::UserDefaults> defaults)
    : defaults_(std::move(defaults)) {
    if (!defaults_) {
        throw std::invalid_argument("PersistentQuarantineStore: null user defaults");
    }
}

std::string PersistentQuarantineStore::crashesKey(const std::string& id) {
    return "vorlane.trust.quarantine." + id + ".crashes";
}

std::string PersistentQuarantineStore::quarantinedKey(const std::string& id) {
    return "vorlane.trust.quarantine." + id + ".quarantined";
}

std::optional<QuarantineRecord> PersistentQuarantineStore::record(const std::string& id) {
    const std::string crashes = crashesKey(id);
    const std::string quarantined = quarantinedKey(id);
    // A stored count of 0 with a false flag is still a record, different from having none. Hence
    // the test for the keys' presence rather than for their values.
    if (!defaults_->contains(crashes) && !defaults_->contains(quarantined)) {
        return std::nullopt;
    }
    // If only a true flag was saved, the record reads as 0 crashes and quarantined, so losing the
    // count does not lift the quarantine.
    return QuarantineRecord{defaults_->int64(crashes).value_or(0),
                            defaults_->boolean(quarantined).value_or(false)};
}

void PersistentQuarantineStore::setRecord(const QuarantineRecord& record, const std::string& id) {
    // Each half on its own, so a count that cannot be saved does not keep the flag from it.
    TrustDefaults::change("PersistentQuarantineStore.setRecord",
                          [&] { defaults_->set(crashesKey(id), record.crashes); });
    TrustDefaults::change("PersistentQuarantineStore.setRecord",
                          [&] { defaults_->set(quarantinedKey(id), record.quarantined); });
}

void PersistentQuarantineStore::clearRecord(const std::string& id) {
    // The removals are separate so that a refused first one does not stop the second. Whichever
    // half remains still makes record return a record.
    TrustDefaults::change("PersistentQuarantineStore.clearRecord",
                          [&] { defaults_->remove(crashesKey(id)); });
    TrustDefaults::change("PersistentQuarantineStore.clearRecord",
                          [&] { defaults_->remove(quarantinedKey(id)); });
}

} // namespace vorlane
