// Whether the displays sleep. A sleeping display stops the web engine's frame callbacks, so a
// measurement of page frames taken then says nothing; the probes ask this to tell such a run
// from a failed one.
#pragma once

namespace vorlane::platform {

class DisplayPower {
public:
    virtual ~DisplayPower() = default;
    // True only when the displays can be told to sleep, every one of them; false when awake or
    // when it cannot be told.
    virtual bool allDisplaysAsleep() = 0;
};

} // namespace vorlane::platform
