// The displays' sleep as a script sets it, so the branches that a sleeping display takes can be
// driven without a monitor: awake until told otherwise.
#pragma once

#include "Platform/Desktop/DisplayPower.h"

#include <atomic>

namespace vorlane::platform {

class SimulatedDisplayPower final : public DisplayPower {
public:
    explicit SimulatedDisplayPower(bool asleep = false) : asleep_(asleep) {}

    bool allDisplaysAsleep() override { return asleep_.load(); }
    void setAllDisplaysAsleep(bool asleep) { asleep_.store(asleep); }

private:
    std::atomic<bool> asleep_;
};

} // namespace vorlane::platform
