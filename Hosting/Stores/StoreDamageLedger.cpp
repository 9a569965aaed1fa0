// The shared ledger of store damage.
#include "Hosting/Stores/StoreDamageLedger.h"

#include "Hosting/Stores/StoreDamageAssessment.h"
#include "Platform/Logging/NoticeLog.h"
#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace vorlane {

// Keeps the damage reports of each store and decides from them whether the store may write.
// assessAndRecord replaces a store's reports with a new assessment, while assessBeforeWrite looks
// again ahead of a write and adds to them; both send damaged files through preserveAll and store
// the outcome with record. A store with a file left in place enters latchedStores_, which makes
// assessBeforeWrite refuse; one whose files all moved enters preservedStores_, which makes
// assessAndRecord return at once. noteKept amends the latest report, so it has to follow the call
// that recorded it.
const std::shared_ptr<StoreDamageLedger>& StoreDamageLedger::shared() {
    static const std::shared_ptr<StoreDamageLedger> ledger = std::make_shared<StoreDamageLedger>();
    return ledger;
}

// One file left in place settles the answer but does not stop the loop: of three reports with the
// second held in place, the first and third are still moved and the answer is false.
bool StoreDamageLedger::preserveAll(std::vector<StoreDamage>& reports) {
    bool allMoved = true;
    for (StoreDamage& report : reports) {
        platform::assertMainThread("StoreDamageLedger.assessAndRecord");
        // Copied before the report is replaced: after a move fileURL names the aside file, and the
        // log needs the old place too.
        const std::filesystem::path found = report.fileURL;
        if (report.heldInPlace) {
            // Left for the build that wrote it: the store writes nothing while it is there.
            allMoved = false;
            platform::noticeLog("stored file " + found.string() +
                                " is kept in place: " + report.refusal);
            continue;
        }
        report = StoreDamageAssessment::preserve(report);
        allMoved = allMoved && report.wasPreserved;
        platform::noticeLog(
            "stored file " + found.string() + " could not be read (" + report.refusal + "); " +
            (report.wasPreserved ? "the damaged copy is " + report.fileURL.string()
                                 : std::string("it could not be moved aside, so nothing is "
                                               "written over it")));
    }
    return allMoved;
}

void StoreDamageLedger::assessAndRecord(const StoreDamageDeclaration& declaration) {
    platform::assertMainThread("StoreDamageLedger.assessAndRecord");
    const std::string& key = declaration.storeKey;
    // A second assessment would find the moved file gone from its name, and the empty result would
    // erase the reports still to be shown.
    if (preservedStores_.contains(key)) {
        return;
    }
    std::vector<StoreDamage> reports = StoreDamageAssessment::assess(declaration);
    if (reports.empty()) {
        // Finding no damage also lifts an earlier latch, so a store can write again once its
        // blocking file has gone.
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
    // Answered without looking at the disk. The latch stays until assessAndRecord finds the way
    // free or clear() runs.
    if (latchedStores_.contains(key)) {
        return false;
    }
    std::vector<StoreDamage> found = StoreDamageAssessment::assess(declaration);
    // Reports of damage moved aside earlier stay as they are; only the permission to write is
    // answered.
    if (found.empty()) {
        return true;
    }
    const bool allMoved = preserveAll(found);
    std::vector<StoreDamage> reports;
    if (auto earlier = damagesByStore_.find(key); earlier != damagesByStore_.end()) {
        // record replaces the whole list, so the earlier reports are put in front first: one
        // earlier and two new make three, with the newest last, where latestReport looks.
        reports = earlier->second;
    }
    reports.insert(reports.end(), std::make_move_iterator(found.begin()),
                   std::make_move_iterator(found.end()));
    record(key, std::move(reports));
    if (allMoved) {
        preservedStores_.insert(key);
        return true;
    }
    // Without this, assessAndRecord would return early for the store and could never lift the
    // latch set next.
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
    // A key is listed once and keeps its first position when its reports are replaced; a store
    // erased above and damaged again later goes to the end.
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

const StoreDamage* StoreDamageLedger::latestReport(const std::string& storeKey) const {
    platform::assertMainThread("StoreDamageLedger.latestReport");
    const auto found = damagesByStore_.find(storeKey);
    // Points into the stored list, so it must not be used after the store's reports are next
    // recorded or cleared.
    return found == damagesByStore_.end() || found->second.empty() ? nullptr
                                                                   : &found->second.back();
}

void StoreDamageLedger::noteKept(const std::string& storeKey, std::string kept,
                                 std::optional<std::string> consequence) {
    platform::assertMainThread("StoreDamageLedger.noteKept");
    const auto found = damagesByStore_.find(storeKey);
    if (found == damagesByStore_.end() || found->second.empty() || kept.empty()) {
        return;
    }
    StoreDamage& report = found->second.back();
    platform::noticeLog("kept from " + report.fileURL.string() + ": " + kept);
    report.kept = std::move(kept);
    if (consequence) {
        report.consequence = std::move(*consequence);
    }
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
