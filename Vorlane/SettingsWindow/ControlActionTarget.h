// The small target object through which a control built in code runs a closure. Qt holds no
// target of its own, so the control keeps its target alive as a child object: the target lives
// exactly as long as the control, and a closure that captures the control weakly never outlives
// it in a cycle.
#pragma once

#include <functional>
#include <utility>

class QObject;

namespace vorlane {

class ControlActionTarget {
public:
    explicit ControlActionTarget(std::function<void()> action) : action(std::move(action)) {}
    ControlActionTarget() = delete;

    // What the control's signal calls.
    void fire() const {
        if (action) {
            action();
        }
    }

    std::function<void()> action;
};

// Gives `control` a target running `action`, kept alive (and ended) with the control.
ControlActionTarget& attachActionTarget(QObject& control, std::function<void()> action);

} // namespace vorlane
