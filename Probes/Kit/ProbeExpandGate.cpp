// The expansion gate of the render race checks.
#include "Probes/Kit/ProbeExpandGate.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"

#include <chrono>

namespace vorlane::probes {

namespace {

// How often a waiter looks at the gate again: short beside the passes it waits on.
constexpr auto gatePoll = std::chrono::milliseconds(5);

} // namespace

std::shared_ptr<ProbeExpandGate> ProbeExpandGate::make(platform::Executor& executor) {
    return std::shared_ptr<ProbeExpandGate>(new ProbeExpandGate(executor));
}

int ProbeExpandGate::noteCall() {
    platform::assertMainThread("ProbeExpandGate.noteCall");
    return ++calls_;
}

void ProbeExpandGate::markArrived() {
    platform::assertMainThread("ProbeExpandGate.markArrived");
    arrived_ = true;
}

void ProbeExpandGate::release() {
    platform::assertMainThread("ProbeExpandGate.release");
    if (platform::plantedFault(gateNeverReleasesFault)) {
        return;
    }
    released_ = true;
}

platform::Task<bool> ProbeExpandGate::waitUntilArrived(platform::Duration limit) {
    return runWaitUntilArrived(shared_from_this(), limit);
}

platform::Task<void> ProbeExpandGate::park() {
    return runPark(shared_from_this());
}

platform::Task<bool> ProbeExpandGate::runWaitUntilArrived(std::shared_ptr<ProbeExpandGate> gate,
                                                          platform::Duration limit) {
    const auto until = gate->executor_->now() + limit;
    while (!gate->arrived_ && gate->executor_->now() < until) {
        co_await platform::sleepFor(*gate->executor_, gatePoll);
    }
    co_return gate->arrived_;
}

platform::Task<void> ProbeExpandGate::runPark(std::shared_ptr<ProbeExpandGate> gate) {
    while (!gate->released_) {
        co_await platform::sleepFor(*gate->executor_, gatePoll);
    }
}

} // namespace vorlane::probes
