// Decides, with a debounce, that items have vanished from the live window picture: an identity
// becomes a prune candidate only after enough spaced-out looks in a row found it missing.
#pragma once

#include "Engine/Extensions/HostService.h"
#include "Engine/Model/ItemIdentity.h"
#include "Platform/Scheduling/Clock.h"
#include "Sources/Windows/SpaceService.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vorlane {

// Main thread only; published to extensions under "existence-oracle". A window identity is present
// while some window of some Space (or a full-screen window) has it; "group:app:" and a bundle
// identifier is present while any window of that application is.
class ExistenceOracle final : public HostService {
public:
    // The wall-clock date of now.
    using Now = std::function<platform::WallInstant()>;

    // Any values are accepted. The bar's oracle counts 3 misses at least 1 second apart.
    ExistenceOracle(std::shared_ptr<SpaceService> spaceService,
                    std::int64_t requiredConsecutiveMisses, platform::Duration minimumMissSpacing,
                    Now now);
    ExistenceOracle(const ExistenceOracle&) = delete;
    ExistenceOracle& operator=(const ExistenceOracle&) = delete;

    // Updates the miss streak of every identity given and answers those whose streak reached the
    // required length. A miss counts only when the spacing has passed since the last counted one;
    // an identity seen present loses its streak. When the window picture cannot be trusted (no
    // current Space, no Spaces, no windows at all) nothing changes and nothing is a candidate.
    std::unordered_set<ItemIdentity> candidatesToPrune(const std::vector<ItemIdentity>& identities);
    // Whether the identity is present right now; reads no streak and trusts any picture.
    bool existsNow(const ItemIdentity& identity) const;
    // Forgets every streak.
    void resetCounters();

    // The counted misses of an identity's streak, 0 without one.
    std::int64_t missCount(const ItemIdentity& identity) const;
    bool hasMissStreaks() const { return !missStreaks_.empty(); }

private:
    struct MissStreak {
        std::int64_t count = 0;
        platform::WallInstant lastMissTime;
    };

    std::vector<WindowInfo> currentWindowList() const;
    bool pictureIsTrusted() const;
    static bool isPresent(const ItemIdentity& identity, const std::vector<WindowInfo>& windows);

    std::shared_ptr<SpaceService> spaceService_;
    std::int64_t requiredConsecutiveMisses_;
    platform::Duration minimumMissSpacing_;
    Now now_;
    std::unordered_map<ItemIdentity, MissStreak> missStreaks_;
};

} // namespace vorlane
