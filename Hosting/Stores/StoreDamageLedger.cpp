// The shared ledger of store damage.
#include "Hosting/Stores/StoreDamageLedger.h"

#include "Hosting/Stores/StoreDamageAssessment.h"
#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <utility>

namespace vorlane {

const std::shared_ptr<StoreDamageLedger>& StoreDamageLedger::shared() {
    static const std::shared_ptr<StoreDamageLedger> ledger = std::make_shared<StoreDamageLedger>();
    return ledger;
}

bool StoreDamageLedger::preserveAll(std::vector<StoreDamage>& reports) {
    bool allMoved = true;
    for (StoreDamage& report : reports) {
        platform::assertMainThread("StoreDamageLedger.assessAndRecord");
        if (report.heldInPlace) {
            // Left for the build that wrote it: the store writes nothing while it is there.
            allMoved = false;
            continue;
        }
        report = StoreDamageAssessment::preserve(report);
        allMoved = allMoved && report.wasPreserved;
    }
    return allMoved;
}

void StoreDamageLedger::assessAndRecord(const StoreDamageDeclaration& declaration) {
    platform::assertMainThread("StoreDamageLedger.assessAndRecord");
    const std::string& key = declaration.storeKey;
    if (preservedStores_.contains(key)) {
        return;
    }
    std::vector<StoreDamage> reports = StoreDamageAssessment::assess(declaration);
    if (reports.empty()) {
        latchedStores_.erase(key);
        record(key, {});
        return;
    }
    const bool allMoved = preserveAll(reports);
    record(key, std::move(reports));
    if (allMoved) {
        latchedStores_.erase(key);
        preservedStores_.insert(key);
    } else {
        latchedStores_.insert(key);
    }
}

bool StoreDamageLedger::assessBeforeWrite(const StoreDamageDeclaration& declaration) {
    platform::assertMainThread("StoreDamageLedger.assessBeforeWrite");
    const std::string& key = declaration.storeKey;
    if (latchedStores_.contains(key)) {
        return false;
    }
    std::vector<StoreDamage> found = StoreDamageAssessment::assess(declaration);
    if (found.empty()) {
        return true;
    }
    const bool allMoved = preserveAll(found);
    std::vector<StoreDamage> reports;
    if (auto earlier = damagesByStore_.find(key); earlier != damagesByStore_.end()) {
        reports = earlier->second;
    }
    reports.insert(reports.end(), std::make_move_iterator(found.begin()),
                   std::make_move_iterator(found.end()));
    record(key, std::move(reports));
    if (allMoved) {
        preservedStores_.insert(key);
        return true;
    }
    preservedStores_.erase(key);
    latchedStores_.insert(key);
    return false;
}

void StoreDamageLedger::record(const std::string& storeKey, std::vector<StoreDamage> reports) {
    if (reports.empty()) {
        platform::assertMainThread("StoreDamageLedger.record");
        damagesByStore_.erase(storeKey);
        std::erase(orderedKeys_, storeKey);
        return;
    }
    if (!damagesByStore_.contains(storeKey)) {
        orderedKeys_.push_back(storeKey);
    }
    damagesByStore_[storeKey] = std::move(reports);
}

std::vector<StoreDamage> StoreDamageLedger::reports() const {
    std::vector<StoreDamage> all;
    for (const std::string& key : orderedKeys_) {
        platform::assertMainThread("StoreDamageLedger.reports");
        if (auto found = damagesByStore_.find(key); found != damagesByStore_.end()) {
            all.insert(all.end(), found->second.begin(), found->second.end());
        }
    }
    return all;
}

bool StoreDamageLedger::hasDamage(const std::string& storeKey) const {
    return damagesByStore_.contains(storeKey);
}

bool StoreDamageLedger::isLatched(const std::string& storeKey) const {
    return latchedStores_.contains(storeKey);
}

void StoreDamageLedger::clear() {
    damagesByStore_.clear();
    latchedStores_.clear();
    preservedStores_.clear();
    orderedKeys_.clear();
}

} // namespace vorlane
