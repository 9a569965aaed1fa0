// The admission ladder, the queries over the model and the ways it is updated.
#include "Hosting/World/WorldModel.h"

#include "Platform/Scheduling/MainThread.h"

#include <algorithm>

namespace vorlane {

// An untitled 1 by 600 window with sharing state 0 fails. A title, a sharing state of 1, or a
// width of 2 would each make it pass.
bool isPlausibleResidual(const std::string& title, std::uint32_t sharingState,
                         const platform::Rect& bounds) {
    const bool sliver = bounds.size.width <= 1.0 || bounds.size.height <= 1.0;
    return !(title.empty() && sliver && sharingState == 0);
}

bool isAdmitted(const WindowEntity& entity) {
    switch (entity.quality) {
    case WindowQuality::standard:
        return true;
    case WindowQuality::nonStandard:
        return false;
    case WindowQuality::unverified:
        break;
    }
    // Only ungraded windows get this far. A grade outranks the capture verdict, so a standard
    // window stays admitted even when its capture came out blank.
    if (entity.captureBlank) {
        return false;
    }
    return isPlausibleResidual(entity.title, entity.sharingState, entity.bounds);
}

// The pointers lead into `windows`, so use them before the model changes. Sorting makes first
// matches, ties and limits in the callers independent of the map's iteration order.
template <class Keep> std::vector<const WindowEntity*> WorldModel::sortedWhere(Keep keep) const {
    std::vector<const WindowEntity*> kept;
    for (const auto& [key, entity] : windows) {
        if (keep(entity)) {
            kept.push_back(&entity);
        }
    }
    std::sort(kept.begin(), kept.end(), [](const WindowEntity* a, const WindowEntity* b) {
        return windowNumberOrder(a->identity, b->identity);
    });
    return kept;
}

// Counts admitted and rejected windows alike, including one that the last refresh missed.
std::size_t WorldModel::windowCount(const std::string& spaceID) const {
    return static_cast<std::size_t>(
        std::count_if(windows.begin(), windows.end(), [&](const auto& pair) {
            return pair.second.spaceMembership.count(spaceID) != 0;
        }));
}

std::set<std::uint32_t> WorldModel::standardWindowIDs(const std::string& spaceID) const {
    std::set<std::uint32_t> numbers;
    for (const auto& [key, entity] : windows) {
        if (entity.quality == WindowQuality::standard &&
            entity.spaceMembership.count(spaceID) != 0) {
            numbers.insert(key.cgWindowID);
        }
    }
    return numbers;
}

// Returns copies, so the result stays valid after later updates of the model.
std::vector<WindowEntity> WorldModel::admittedWindows(const std::string& spaceID) const {
    std::vector<WindowEntity> admitted;
    for (const auto* entity : sortedWhere([&](const WindowEntity& candidate) {
             return candidate.spaceMembership.count(spaceID) != 0 && isAdmitted(candidate);
         })) {
        admitted.push_back(*entity);
    }
    return admitted;
}

std::set<std::uint32_t> WorldModel::admittedWindowIDs(const std::string& spaceID) const {
    std::set<std::uint32_t> numbers;
    for (const auto& entity : admittedWindows(spaceID)) {
        numbers.insert(entity.identity.cgWindowID);
    }
    return numbers;
}

std::unordered_map<std::uint32_t, std::string>
WorldModel::admittedOwnersByWindowID(const std::string& spaceID) const {
    std::unordered_map<std::uint32_t, std::string> owners;
    for (const auto& entity : admittedWindows(spaceID)) {
        // Should two owners share a window number, the first is kept. The list is sorted by number
        // and then owner, so that is the owner whose text sorts lower.
        owners.try_emplace(entity.identity.cgWindowID, entity.identity.ownerBundleID);
    }
    return owners;
}

std::optional<WindowIdentityKey>
WorldModel::mostRecentlyActiveWindow(const std::string& spaceID) const {
    const WindowEntity* best = nullptr;
    for (const auto* entity : sortedWhere([&](const WindowEntity& candidate) {
             return candidate.spaceMembership.count(spaceID) != 0 && candidate.lastActiveAt;
         })) {
        // Only a strictly later instant replaces the best, so at equal instants the lowest window
        // number wins. Admission plays no part here.
        if (!best || *entity->lastActiveAt > *best->lastActiveAt) {
            best = entity;
        }
    }
    if (!best) {
        return std::nullopt;
    }
    return best->identity;
}

std::set<std::uint32_t> WorldModel::windowIDs() const {
    std::set<std::uint32_t> numbers;
    for (const auto& [key, entity] : windows) {
        numbers.insert(key.cgWindowID);
    }
    return numbers;
}

std::unordered_set<WindowIdentityKey> WorldModel::admittedIdentities() const {
    std::unordered_set<WindowIdentityKey> admitted;
    admitted.reserve(windows.size());
    for (const auto& [key, entity] : windows) {
        if (isAdmitted(entity)) {
            admitted.insert(key);
        }
    }
    return admitted;
}

std::vector<WindowEntity> WorldModel::admittedOnScreenWindows() const {
    std::vector<WindowEntity> admitted;
    for (const auto* entity : sortedWhere([](const WindowEntity& candidate) {
             return candidate.onScreen && isAdmitted(candidate);
         })) {
        admitted.push_back(*entity);
    }
    return admitted;
}

// An identifier that is not in `fullscreen` comes back unchanged, so callers can pass any Space.
std::string WorldModel::homeSpaceID(const std::string& spaceID) const {
    for (const auto& entry : fullscreen) {
        if (entry.spaceID == spaceID) {
            return entry.homeSpaceID;
        }
    }
    return spaceID;
}

std::optional<std::string>
WorldModel::switchTargetSpaceID(std::uint32_t windowID, const std::string& currentSpaceID) const {
    const WindowEntity* found = nullptr;
    for (const auto* entity : sortedWhere([windowID](const WindowEntity& candidate) {
             return candidate.identity.cgWindowID == windowID;
         })) {
        found = entity;
        break;
    }
    // No Space information means no target, the same answer as for an unknown window.
    if (!found || found->spaceMembership.empty()) {
        return std::nullopt;
    }
    const auto& membership = found->spaceMembership;
    // A window on the home Space of the current full-screen Space counts as already here. For a
    // window on "10" and "9", the current Space "9" gives no target, while an unrelated "4" gives
    // "10", which sorts before "9" as text.
    if (membership.count(currentSpaceID) != 0 ||
        membership.count(homeSpaceID(currentSpaceID)) != 0) {
        return std::nullopt;
    }
    // A std::set of text is already in ascending text order.
    return *membership.begin();
}

// Runs in two steps: write every observed window, then age the ones not observed. `observed` links
// the two, so it must be complete before the second loop starts.
void WorldModel::applyObservations(
    const std::vector<CGWindowObservation>& observations,
    const std::unordered_map<std::uint32_t, std::set<std::string>>& membership,
    platform::WallInstant now) {
    platform::assertMainThread("WorldModel.applyObservations");
    std::unordered_set<WindowIdentityKey> observed;
    observed.reserve(observations.size());
    for (const auto& observation : observations) {
        observed.insert(observation.identity);
        WindowEntity entity;
        entity.identity = observation.identity;
        entity.ownerPID = observation.ownerPID;
        entity.title = observation.title;
        entity.bounds = observation.bounds;
        // A window missing from `membership` gets an empty set, not its previous Spaces, and so
        // drops out of the queries by Space.
        if (const auto spaces = membership.find(observation.identity.cgWindowID);
            spaces != membership.end()) {
            entity.spaceMembership = spaces->second;
        }
        entity.onScreen = observation.onScreen;
        entity.sharingState = observation.sharingState;
        entity.firstSeenOrder = observation.firstSeenOrder;
        entity.lastSeen = now;
        entity.absentTicks = 0;
        // The entity is built anew, so what the other updates learned must be carried over here or
        // each refresh would erase it. A new window keeps the defaults: unverified, never
        // captured, never active.
        if (const auto known = windows.find(observation.identity); known != windows.end()) {
            entity.quality = known->second.quality;
            entity.qualityLearnedAt = known->second.qualityLearnedAt;
            entity.captureVerified = known->second.captureVerified;
            entity.captureBlank = known->second.captureBlank;
            entity.lastActiveAt = known->second.lastActiveAt;
            known->second = std::move(entity);
        } else {
            windows.emplace(observation.identity, std::move(entity));
        }
    }
    // One miss is forgiven: the count goes to 1 and the window stays with its last known values. A
    // second miss in a row makes it 2 and erases it; being observed in between resets it to 0.
    for (auto it = windows.begin(); it != windows.end();) {
        if (observed.count(it->first) != 0) {
            ++it;
            continue;
        }
        it->second.absentTicks += 1;
        if (it->second.absentTicks > 1) {
            it = windows.erase(it);
        } else {
            ++it;
        }
    }
}

// Windows without a grade in this pass keep their old grade and its time, and a grade for a window
// the model does not hold is ignored.
void WorldModel::applyQuality(const std::unordered_map<WindowIdentityKey, WindowQuality>& grades,
                              platform::WallInstant now) {
    for (const auto& [key, grade] : grades) {
        if (const auto found = windows.find(key); found != windows.end()) {
            found->second.quality = grade;
            found->second.qualityLearnedAt = now;
        }
    }
}

// An absent or unknown key changes nothing, so the earlier active times stand.
void WorldModel::markActive(const std::optional<WindowIdentityKey>& key,
                            platform::WallInstant now) {
    if (!key) {
        return;
    }
    if (const auto found = windows.find(*key); found != windows.end()) {
        found->second.lastActiveAt = now;
    }
}

// With a limit of 3 and five matches, the three lowest window numbers are returned; a limit of 0
// gives none. Once applyCaptureVerdicts marks a window as verified it is no longer a candidate, so
// later calls move on to the next ones.
std::vector<WindowEntity> WorldModel::captureCandidates(std::size_t limit) const {
    std::vector<WindowEntity> candidates;
    for (const auto* entity : sortedWhere([](const WindowEntity& candidate) {
             return candidate.onScreen && candidate.quality == WindowQuality::unverified &&
                    !candidate.captureVerified &&
                    isPlausibleResidual(candidate.title, candidate.sharingState, candidate.bounds);
         })) {
        if (candidates.size() >= limit) {
            break;
        }
        candidates.push_back(*entity);
    }
    return candidates;
}

// Reports whether admission flipped for at least one window, not whether a field changed. A first
// phantom verdict on an admitted ungraded window gives true, and repeating it gives false, as does
// a phantom verdict on a standard window.
bool WorldModel::applyCaptureVerdicts(
    const std::unordered_map<WindowIdentityKey, CaptureVerdict>& verdicts) {
    bool changed = false;
    for (const auto& [key, verdict] : verdicts) {
        const auto found = windows.find(key);
        if (found == windows.end()) {
            continue;
        }
        WindowEntity& entity = found->second;
        // Must be read before the two fields below are written, or there would be nothing to
        // compare with.
        const bool before = isAdmitted(entity);
        entity.captureVerified = true;
        entity.captureBlank = verdict == CaptureVerdict::phantom;
        if (isAdmitted(entity) != before) {
            changed = true;
        }
    }
    return changed;
}

} // namespace vorlane
