// Debounced vanish detection over the Space service's windows.
#include "Sources/Composition/ExistenceOracle.h"

#include "Engine/Model/ItemIdentityForms.h"
#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace vorlane {

ExistenceOracle::ExistenceOracle(std::shared_ptr<SpaceService> spaceService,
                                 std::int64_t requiredConsecutiveMisses,
                                 platform::Duration minimumMissSpacing, Now now)
    : spaceService_(std::move(spaceService)), requiredConsecutiveMisses_(requiredConsecutiveMisses),
      minimumMissSpacing_(minimumMissSpacing), now_(std::move(now)) {
    if (!spaceService_ || !now_) {
        throw std::invalid_argument("an existence oracle needs a space service and a clock");
    }
}

std::vector<WindowInfo> ExistenceOracle::currentWindowList() const {
    std::vector<WindowInfo> windows;
    for (const auto& space : spaceService_->orderedSpaces()) {
        const auto onSpace = spaceService_->windows(space);
        windows.insert(windows.end(), onSpace.begin(), onSpace.end());
    }
    for (const auto& fullscreen : spaceService_->fullscreenWindows()) {
        windows.push_back(fullscreen.window);
    }
    return windows;
}

bool ExistenceOracle::pictureIsTrusted() const {
    if (!spaceService_->currentSpace()) {
        return false;
    }
    const auto spaces = spaceService_->orderedSpaces();
    if (spaces.empty()) {
        return false;
    }
    std::size_t count = 0;
    for (const auto& space : spaces) {
        count += spaceService_->windows(space).size();
    }
    count += spaceService_->fullscreenWindows().size();
    return count > 0;
}

bool ExistenceOracle::isPresent(const ItemIdentity& identity,
                                const std::vector<WindowInfo>& windows) {
    const std::string& token = identity.token;
    if (const auto bundleID = GroupIdentity::appGroupBundleID(token)) {
        return std::ranges::any_of(
            windows, [&](const WindowInfo& window) { return window.ownerBundleID == *bundleID; });
    }
    return std::ranges::any_of(
        windows, [&](const WindowInfo& window) { return window.identity.token == token; });
}

std::unordered_set<ItemIdentity>
ExistenceOracle::candidatesToPrune(const std::vector<ItemIdentity>& identities) {
    platform::assertMainThread("ExistenceOracle.candidatesToPrune");
    std::unordered_set<ItemIdentity> candidates;
    if (!pictureIsTrusted()) {
        return candidates;
    }
    const std::vector<WindowInfo> windows = currentWindowList();
    const platform::WallInstant now = now_();
    for (const auto& identity : identities) {
        if (isPresent(identity, windows)) {
            missStreaks_.erase(identity);
            continue;
        }
        auto [streak, first] = missStreaks_.try_emplace(identity, MissStreak{1, now});
        // A clock that went backwards gives a negative interval, which counts no miss.
        if (!first && now - streak->second.lastMissTime >= minimumMissSpacing_) {
            streak->second = MissStreak{streak->second.count + 1, now};
        }
        if (streak->second.count >= requiredConsecutiveMisses_) {
            candidates.insert(identity);
        }
    }
    return candidates;
}

bool ExistenceOracle::existsNow(const ItemIdentity& identity) const {
    platform::assertMainThread("ExistenceOracle.existsNow");
    return isPresent(identity, currentWindowList());
}

void ExistenceOracle::resetCounters() {
    platform::assertMainThread("ExistenceOracle.resetCounters");
    missStreaks_.clear();
}

std::int64_t ExistenceOracle::missCount(const ItemIdentity& identity) const {
    const auto found = missStreaks_.find(identity);
    return found == missStreaks_.end() ? 0 : found->second.count;
}

} // namespace vorlane
