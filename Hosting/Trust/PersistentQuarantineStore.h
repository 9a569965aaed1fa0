// Crash records of extensions kept in user defaults, so a quarantine outlasts the program: an
// integer under "vorlane.trust.quarantine.<id>.crashes" and a boolean under
// "vorlane.trust.quarantine.<id>.quarantined".
#pragma once

#include "Engine/Trust/QuarantineStore.h"
#include "Platform/Storage/UserDefaults.h"

#include <memory>
#include <optional>
#include <string>

namespace vorlane {

// No state of its own beyond the defaults and no threshold: the quarantine ledger over it
// counts. Used from the main thread. Nothing here throws (see PersistentConsentStore).
class PersistentQuarantineStore final : public QuarantineStore {
public:
    // Throws std::invalid_argument for null defaults.
    explicit PersistentQuarantineStore(std::shared_ptr<platform::UserDefaults> defaults);

    static std::string crashesKey(const std::string& id);
    static std::string quarantinedKey(const std::string& id);

    // No record when neither key holds a value. Otherwise the half that is missing (or of
    // another kind) reads as 0 crashes or not quarantined.
    std::optional<QuarantineRecord> record(const std::string& id) override;
    // Writes the count, then the flag.
    void setRecord(const QuarantineRecord& record, const std::string& id) override;
    // Removes the count, then the flag.
    void clearRecord(const std::string& id) override;

    const std::shared_ptr<platform::UserDefaults>& defaults() const { return defaults_; }

private:
    std::shared_ptr<platform::UserDefaults> defaults_;
};

} // namespace vorlane
