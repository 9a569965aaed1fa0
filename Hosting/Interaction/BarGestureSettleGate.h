// The one-flag gate that tells whether a bar gesture committed something since the history was
// last settled.
#pragma once

#include <utility>

namespace vorlane {

// Opened by every commit of a bar gesture; settling reads and closes it.
class BarGestureSettleGate {
public:
    void markCommit() { open_ = true; }
    // Whether something was committed since the last settle.
    bool settle() { return std::exchange(open_, false); }
    bool hasOpenWindow() const { return open_; }

private:
    bool open_ = false;
};

} // namespace vorlane
