#include "Vorlane/SettingsWindow/ControlActionTarget.h"

#include <QObject>

namespace vorlane {

namespace {

// A child of the control, so Qt ends the target with it.
class ActionTargetHolder : public QObject {
public:
    ActionTargetHolder(QObject& control, std::function<void()> action)
        : QObject(&control), target(std::move(action)) {}

    ControlActionTarget target;
};

} // namespace

ControlActionTarget& attachActionTarget(QObject& control, std::function<void()> action) {
    auto* holder = new ActionTargetHolder(control, std::move(action));
    return holder->target;
}

} // namespace vorlane
