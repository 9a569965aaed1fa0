/*
 * Counts writes in and out under one mutex, and holds new ones back while the gate is closed. One
 * condition variable serves both kinds of waiter: passages held until the gate opens, and callers
 * waiting for the count to reach zero. To drain, close comes before awaitWritesInFlight, as new
 * passages could otherwise raise the count again.
 */
#include "Platform/Storage/AtomicWriteGate.h"

namespace vorlane::platform {

AtomicWriteGate& AtomicWriteGate::process() {
    // Never destroyed: a write on another thread may still pass it while the process exits.
    static auto* const gate = new AtomicWriteGate();
    return *gate;
}

void AtomicWriteGate::close() {
    const std::lock_guard lock(mutex_);
    closed_ = true;
}

void AtomicWriteGate::open() {
    {
        const std::lock_guard lock(mutex_);
        closed_ = false;
    }
    changed_.notify_all();
}

bool AtomicWriteGate::isClosed() const {
    const std::lock_guard lock(mutex_);
    return closed_;
}

bool AtomicWriteGate::awaitWritesInFlight(std::chrono::nanoseconds bound) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, bound, [this] { return inFlight_ == 0; });
}

std::size_t AtomicWriteGate::writesInFlight() const {
    const std::lock_guard lock(mutex_);
    return inFlight_;
}

std::size_t AtomicWriteGate::writesHeld() const {
    const std::lock_guard lock(mutex_);
    return held_;
}

AtomicWriteGate::Passage::Passage(AtomicWriteGate& gate) : gate_(&gate) {
    std::unique_lock lock(gate.mutex_);
    if (gate.closed_) {
        ++gate.held_;
        gate.changed_.wait(lock, [&gate] { return !gate.closed_; });
        --gate.held_;
    }
    ++gate.inFlight_;
}

AtomicWriteGate::Passage::~Passage() {
    {
        const std::lock_guard lock(gate_->mutex_);
        --gate_->inFlight_;
    }
    // Wakes every waiter, since held passages share this variable and a single wake could go to
    // one of them.
    gate_->changed_.notify_all();
}

} // namespace vorlane::platform
