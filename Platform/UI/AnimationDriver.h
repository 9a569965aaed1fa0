// The clock of every animation, and the frame ticks of the live renderer. Frames are asked for
// at the display rate only while some layer has a running animation: once the last one ends
// the timer stops, and nothing of the driver stays queued on the executor.
#pragma once

#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/Clock.h"

#include <functional>
#include <memory>

namespace vorlane::platform {

class Layer;

class AnimationDriver {
public:
    static constexpr Duration kFrameInterval{16'666'667};

    // The driver of the main thread.
    static AnimationDriver& shared();

    // The instant animations are read at: the main executor's clock, or the system clock when
    // no executor is installed.
    static MonotonicInstant now();

    // A layer started an animation: frames run until it has none left.
    void layerStartedAnimating(const std::shared_ptr<Layer>& layer);
    // Whether frames are being asked for.
    bool isTicking() const;
    // Called on every frame while animations run; the token ends the observation.
    std::shared_ptr<Disposable> onFrame(std::function<void()> observer);

    // One frame: drops finished animations, tells the observers, stops when none run.
    void tick();

    struct State;

private:
    AnimationDriver();
    std::shared_ptr<State> state_;
};

} // namespace vorlane::platform
