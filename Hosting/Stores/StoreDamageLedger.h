// The reports of damaged stored files, per store, and which stores must not write because a
// damaged file could not be moved aside and would be overwritten.
#pragma once

#include "Hosting/Stores/StoreDamage.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorlane {

// Per store key, one of three states: clean (no reports; written), damaged and moved aside
// (reports; written under the old name, not assessed again), damaged in place (reports;
// latched: not written). Nothing here fails or throws: file-system errors become reports or
// latches. Main thread only; no lock.
class StoreDamageLedger final {
public:
    // The one ledger of the process, made empty on first use.
    static const std::shared_ptr<StoreDamageLedger>& shared();

    StoreDamageLedger() = default;
    StoreDamageLedger(const StoreDamageLedger&) = delete;
    StoreDamageLedger& operator=(const StoreDamageLedger&) = delete;

    // Assesses the declaration's files, moves the damaged ones aside and records the outcome;
    // does nothing for a store already moved aside in this process. A file a newer build wrote
    // is not moved: it stays in place and the store is latched.
    void assessAndRecord(const StoreDamageDeclaration& declaration);

    // Whether the store may write its files now. A latched store may not. Otherwise its files
    // are assessed again, even when an earlier damage was moved aside, since a refused file
    // can reappear under the store's name however it got there (another build, the user): a
    // damaged file found now is moved aside and its report added to the store's reports; when
    // that move fails the store is latched and may not write.
    bool assessBeforeWrite(const StoreDamageDeclaration& declaration);

    // Every current report: stores in the order each was first recorded, each store's reports
    // in their recorded order.
    std::vector<StoreDamage> reports() const;
    // The store's latest report, if it has one.
    const StoreDamage* latestReport(const std::string& storeKey) const;
    // What the store could still read from its latest damaged file and kept; told to the log
    // once, and shown with the report. `consequence`, when given, takes the place of the
    // declared one, which names everything as gone: only what was lost is named then.
    void noteKept(const std::string& storeKey, std::string kept,
                  std::optional<std::string> consequence = std::nullopt);
    bool hasDamage(const std::string& storeKey) const;
    bool isLatched(const std::string& storeKey) const;
    // Forgets reports, latches and moved-aside stores.
    void clear();

private:
    void record(const std::string& storeKey, std::vector<StoreDamage> reports);
    // Moves each report's file aside; true when every move succeeded.
    static bool preserveAll(std::vector<StoreDamage>& reports);

    std::map<std::string, std::vector<StoreDamage>> damagesByStore_;
    std::set<std::string> latchedStores_;
    std::set<std::string> preservedStores_;
    std::vector<std::string> orderedKeys_;
};

} // namespace vorlane
