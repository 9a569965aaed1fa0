// The one-time recovery of arrangements left behind by older layouts.
#include "Hosting/History/ArrangementRecovery.h"

#include "Engine/Common/JsonCoding.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/StoreFileBound.h"
#include "Hosting/Stores/SupportDirectory.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <stdexcept>

namespace vorlane {

namespace {

// Works out the bar state for a launch by filling gaps in the stored one from older places.
// stateForLaunch loads the state, merged fills a copy through searchStranded and retiredGroups,
// and comparing that copy with the loaded state decides whether a write is needed. Old data that
// does not decode counts as nothing found. The function-local static here holds the roster path
// override, which the getter, the setter and retiredRosterURL share.
std::optional<std::filesystem::path>& overrideRosterURL() {
    static std::optional<std::filesystem::path> value;
    return value;
}

// The per-item edits found outside the bar-state file.
struct StrandedOverrides {
    std::vector<PresetOverride> placementOverrides;
    std::vector<MembershipOverrideRecord> membershipOverrides;
    std::vector<PresetRenderOverride> renderOverrides;

    bool empty() const {
        return placementOverrides.empty() && membershipOverrides.empty() && renderOverrides.empty();
    }
};

template <class T>
std::vector<T> optionalArray(const platform::JsonReader& object, std::string_view key) {
    if (const auto member = object.optionalMember(key)) {
        return decodeArray<T>(*member);
    }
    return {};
}

// The edits a configuration file or a retained version of format 1 to 7 carries under
// "config"; nothing for anything else (a package, another version, a failed decoding, no edits).
std::optional<StrandedOverrides> strandedIn(std::span<const std::uint8_t> bytes) {
    try {
        const nlohmann::json document = platform::JsonReader::parse(bytes);
        const platform::JsonReader payload(document);
        const auto version = payload.int64("formatVersion");
        const auto config = payload.object("config");
        StrandedOverrides found;
        found.placementOverrides = optionalArray<PresetOverride>(config, "overrides");
        found.membershipOverrides =
            optionalArray<MembershipOverrideRecord>(config, "membershipOverrides");
        found.renderOverrides = optionalArray<PresetRenderOverride>(config, "renderOverrides");
        // Three empty lists count as nothing, so searchStranded moves on to the next version
        // instead of stopping at a document without edits.
        if (!BarState::isSupportedFormatVersion(version) || found.empty()) {
            return std::nullopt;
        }
        return found;
    } catch (const std::exception&) {
        // One list that throws while decoding discards the whole document, even if the other two
        // were read.
        return std::nullopt;
    }
}

// The first document with edits supplies all three lists; documents are not combined. A
// configuration file with one look edit therefore ends the search, even if a retained version
// holds placement edits.
std::optional<StrandedOverrides> searchStranded() {
    if (const auto bytes = ConfigStore::read(ConfigStore::url())) {
        if (auto found = strandedIn(*bytes)) {
            return found;
        }
    }
    const std::filesystem::path folder = HistoryStore::defaultDirectory();
    const auto index = HistoryStore::readIndexFile(folder);
    if (!index) {
        return std::nullopt;
    }
    const HistoryStore history(folder);
    // If the call returns by value, binding to the member keeps the whole temporary alive for the
    // loop.
    const auto& entries =
        index->excludingFutureFormatVersions(HistoryStore::currentFormatVersion).entries;
    // With versions 1, 2 and 3 and edits in 1 and 2, version 3 is passed over, 2 is returned and 1
    // is not read.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const auto bytes = history.readSnapshotBytes(it->id);
        if (!bytes) {
            continue;
        }
        if (auto found = strandedIn(*bytes)) {
            return found;
        }
    }
    return std::nullopt;
}

std::vector<UserGroupRecord> retiredGroups() {
    const auto bytes = StoreFileBound::read(ArrangementRecovery::retiredRosterURL());
    if (!bytes) {
        return {};
    }
    try {
        const nlohmann::json document = platform::JsonReader::parse(*bytes);
        return decodeArray<UserGroupRecord>(platform::JsonReader(document));
    } catch (const std::exception&) {
        return {};
    }
}

// A flag that cannot be stored only lets the next launch run the recovery again, which then
// finds the merged state in place and nothing new to merge.
void markRun(ArrangementRecoveryRecord& record) {
    try {
        record.markRun();
    } catch (const std::exception&) {
    }
}

// The three edit lists are judged as one unit: a single loaded edit of one kind keeps the search
// from running, so older edits do not mix with current ones. Groups are judged separately, so a
// state with edits but no groups still gets the retired roster.
BarState merged(const BarState& loaded) {
    BarState state = loaded;
    state.formatVersion = BarState::currentFormatVersion;
    if (loaded.placementOverrides.empty() && loaded.membershipOverrides.empty() &&
        loaded.renderOverrides.empty()) {
        if (auto found = searchStranded()) {
            state.placementOverrides = std::move(found->placementOverrides);
            state.membershipOverrides = std::move(found->membershipOverrides);
            state.renderOverrides = std::move(found->renderOverrides);
        }
    }
    if (loaded.groups.empty()) {
        state.groups = retiredGroups();
    }
    return state;
}

} // namespace

ArrangementRecoveryRecord::ArrangementRecoveryRecord(
    std::shared_ptr<platform::UserDefaults> defaults)
    : defaults_(std::move(defaults)) {
    // Refused here because hasRun and markRun dereference the pointer unchecked.
    if (!defaults_) {
        throw std::invalid_argument("ArrangementRecoveryRecord: null user defaults");
    }
}

bool ArrangementRecoveryRecord::hasRun() const {
    return defaults_->boolean(key).value_or(false);
}

void ArrangementRecoveryRecord::markRun() {
    defaults_->set(key, true);
}

std::optional<std::filesystem::path> ArrangementRecovery::testOverrideRetiredRosterURL() {
    return overrideRosterURL();
}

void ArrangementRecovery::setTestOverrideRetiredRosterURL(
    std::optional<std::filesystem::path> url) {
    // The override is a plain static without a lock.
    platform::assertMainThread("ArrangementRecovery.setTestOverrideRetiredRosterURL");
    overrideRosterURL() = std::move(url);
}

std::filesystem::path ArrangementRecovery::retiredRosterURL() {
    if (const auto& override = overrideRosterURL()) {
        return *override;
    }
    return SupportDirectory::url() / retiredRosterFileName;
}

BarState ArrangementRecovery::stateForLaunch(BarStateStore& store,
                                             ArrangementRecoveryRecord& record) {
    platform::assertMainThread("ArrangementRecovery.stateForLaunch");
    const BarState loaded = store.load(BarStateStore::url());
    // Returning here leaves the flag alone, so a launch with a latched store does not use up the
    // one recovery.
    if (record.hasRun() || store.isPersistLatched()) {
        return loaded;
    }
    BarState state = merged(loaded);
    if (state == loaded) {
        markRun(record);
        platform::debugLog("arrangement recovery: nothing was stranded");
        return loaded;
    }
    // The write has to land before the flag is set. In the other order a failed write would leave
    // the flag stored, and later launches would skip the recovery.
    if (!store.persist(state, BarStateStore::url())) {
        platform::debugLog("arrangement recovery: the state write failed, so nothing is recorded");
        return loaded;
    }
    markRun(record);
    // The counts are totals of the merged state, not of what was recovered: 2 loaded groups and 3
    // found placement edits give "2 groups, 3 placement, 0 membership, 0 look".
    platform::debugLog([&] {
        return "arrangement recovery: " + std::to_string(state.groups.size()) + " groups, " +
               std::to_string(state.placementOverrides.size()) + " placement, " +
               std::to_string(state.membershipOverrides.size()) + " membership, " +
               std::to_string(state.renderOverrides.size()) + " look";
    });
    return state;
}

} // namespace vorlane
