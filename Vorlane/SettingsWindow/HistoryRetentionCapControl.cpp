#include "Vorlane/SettingsWindow/HistoryRetentionCapControl.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Text.h"
#include "Vorlane/SettingsWindow/ControlActionTarget.h"
#include "Vorlane/SettingsWindow/SettingsControlFactory.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <string>

namespace vorlane {

int shownHistoryRetentionCap(std::int64_t cap) {
    return static_cast<int>(
        std::clamp<std::int64_t>(cap, historyRetentionCapMinimum, historyRetentionCapMaximum));
}

namespace {

// A stepper: the spin box's two arrows alone, since the label beside it already shows the number.
// Its text field stays (hidden) for the keys that step it.
class StepperArrows final : public QSpinBox {
public:
    StepperArrows() { lineEdit()->hide(); }

    QSize sizeHint() const override {
        const QSize whole = QSpinBox::sizeHint();
        QStyleOptionSpinBox option;
        initStyleOption(&option);
        option.rect = QRect(QPoint(0, 0), whole);
        const QRect arrows =
            style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, this);
        // The arrows and the frame on their trailing side, as much again before them.
        const int trailing = whole.width() - arrows.right() - 1;
        return {arrows.width() + 2 * trailing, whole.height()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

} // namespace

QWidget* makeHistoryRetentionCapControl(const SettingsHostActions& actions) {
    platform::assertMainThread("makeHistoryRetentionCapControl");
    const auto own = std::make_shared<const SettingsHostActions>(actions);
    // One reading feeds both views, so the number and the stepper never disagree.
    const int cap =
        shownHistoryRetentionCap(own->historyRetentionCapRead ? own->historyRetentionCapRead() : 0);

    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("settings.history.retention"));
    auto* stack = new QHBoxLayout(row);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);

    QFont font = QApplication::font();
    font.setPointSizeF(platform::Fonts::kSystemFontSize);
    auto* label = SettingsControlFactory::makePlainLabel(std::to_string(cap), font);
    label->setObjectName(QStringLiteral("settings.history.retention.value"));
    // The number keeps its own width however wide the row grows.
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    auto* stepper = new StepperArrows;
    stepper->setObjectName(QStringLiteral("settings.history.retention.stepper"));
    stepper->setRange(historyRetentionCapMinimum, historyRetentionCapMaximum);
    // Typing commits once, at the end of editing; each step commits at once.
    stepper->setKeyboardTracking(false);
    stepper->setValue(cap);
    stepper->setFixedSize(stepper->sizeHint());

    QPointer<QLabel> weakLabel(label);
    QPointer<QSpinBox> weakStepper(stepper);
    auto& target = attachActionTarget(*stepper, [own, weakLabel, weakStepper] {
        platform::assertMainThread("history retention cap step");
        if (!weakLabel || !weakStepper || !own->historyRetentionCapWrite) {
            return;
        }
        const int stored =
            shownHistoryRetentionCap(own->historyRetentionCapWrite(weakStepper->value()));
        if (!weakLabel || !weakStepper) {
            return;
        }
        // Showing the stored cap is no new choice of the user's: it writes nothing.
        const QSignalBlocker quiet(weakStepper.data());
        weakStepper->setValue(stored);
        weakLabel->setText(QString::number(stored));
    });
    QObject::connect(stepper, &QSpinBox::valueChanged, stepper, [&target] { target.fire(); });

    stack->addWidget(label, 0, Qt::AlignVCenter);
    stack->addWidget(stepper, 0, Qt::AlignVCenter);
    stack->addStretch(1);
    return row;
}

} // namespace vorlane
