// Two small decisions of staging probes: whether a staging run that spawned a disposable
// application left the desktop as it found it, and what a spawner does after an attempt to get a
// disposable window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vorlane {

// What a staging probe read after its teardown.
struct StageTeardownReadings {
    // A window of the disposable instance still exists.
    bool windowStillPresent = false;
    std::int64_t spaceCountBefore = 0;
    std::int64_t spaceCountAfter = 0;
    std::optional<std::string> frontmostBundleIDAfter;
    std::string disposableBundleID;
    // Carried for the report; the verdict does not read it.
    std::optional<std::string> originalFrontmostBundleID;

    bool operator==(const StageTeardownReadings&) const = default;
};

struct StageTeardownVerdict {
    bool noResidualWindow = false;
    bool noSpaceChange = false;
    bool noActivationResidue = false;

    bool ok() const { return noResidualWindow && noSpaceChange && noActivationResidue; }
    bool operator==(const StageTeardownVerdict&) const = default;
};

class SyntheticStageVerdict final {
public:
    SyntheticStageVerdict() = delete;

    // No residual window, equal Space counts, and the disposable application not frontmost
    // (no frontmost application counts as no residue).
    static StageTeardownVerdict evaluate(const StageTeardownReadings& readings);
};

class DisposableSpawnRetryDecision final {
public:
    DisposableSpawnRetryDecision() = delete;

    enum class NextAction { succeeded, pressAgain, respawn };

    // After one press for a new window: found through the element tree: succeeded; a window the
    // window server shows but the element tree cannot reach, or no presses left: a fresh
    // instance; otherwise press again.
    static NextAction next(bool axResolved, bool rawWindowExists, std::int64_t pressesRemaining);
};

} // namespace vorlane
