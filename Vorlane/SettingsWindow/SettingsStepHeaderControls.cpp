#include "Vorlane/SettingsWindow/SettingsStepHeaderControls.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/SettingsWindow/FocusRingToolButton.h"
#include "Vorlane/SettingsWindow/SettingsSymbols.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QIcon>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

#include <string>
#include <utility>

namespace vorlane {

SettingsStepActions SettingsStepActions::inert() {
    SettingsStepActions actions;
    actions.presentationRead = [] { return SettingsStepPresentation{}; };
    actions.stepBack = [] {};
    actions.stepForward = [] {};
    actions.historyStatusRead = [] { return HistoryStepPresentation::unavailable(); };
    actions.stepHistoryBack = [] {};
    actions.stepHistoryForward = [] {};
    actions.applyHistoryStep = [] {};
    actions.cancelHistoryStep = [] {};
    return actions;
}

struct SettingsStepHeaderControls::Buttons {
    QPointer<QWidget> row;
    QToolButton* stepBack = nullptr;
    QToolButton* stepForward = nullptr;
    QPushButton* apply = nullptr;
    QPushButton* cancel = nullptr;
};

namespace {

// The planted fault of the header: a step always goes to the retained versions, as if the
// settings could never step.
constexpr std::string_view stepHeaderIgnoresUndoReachFault = "step-header-ignores-undo-reach";

// The planted fault of the header's back button: a click takes no step at all.
constexpr std::string_view stepBackClickDoesNothingFault = "step-header-back-click-does-nothing";

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

// Shows a button's tool tip where the toolkit would, then moved sideways as far as it takes to
// lie within the button's window: the step buttons sit at the window's edge, and their long
// tips would run past it.
class TooltipInsideWindow final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* button = qobject_cast<QWidget*>(watched);
        if (button == nullptr || event->type() != QEvent::ToolTip || button->toolTip().isEmpty()) {
            return false;
        }
        const auto& help = *static_cast<QHelpEvent*>(event);
        QToolTip::showText(help.globalPos(), button->toolTip(), button);
        const QRect window = button->window()->frameGeometry();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() != QStringLiteral("qtooltip_label") || !top->isVisible()) {
                continue;
            }
            QRect tip = top->geometry();
            const int right = std::min(tip.right(), window.right());
            tip.moveRight(right);
            if (tip.left() < window.left()) {
                tip.moveLeft(window.left());
            }
            top->move(tip.topLeft());
        }
        return true;
    }
};

QToolButton* stepButton(const char* name, SettingsSymbols::Symbol symbol,
                        std::string_view description) {
    // The ring shows which of the two the keyboard is on.
    auto* button = makeFocusRingToolButton();
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(SettingsSymbols::icon(symbol));
    button->setIconSize(QSize(13, 13));
    button->installEventFilter(new TooltipInsideWindow(button));
    button->setAutoRaise(false);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setProperty("iconDescription", qText(std::string(description)));
    return button;
}

// A step button's three texts, as the presentation shown and the history status give them.
struct StepTexts {
    bool enabled;
    std::string label;
    std::string help;
    std::string tooltip;
};

void show(QToolButton& button, const StepTexts& texts) {
    button.setEnabled(texts.enabled);
    button.setAccessibleName(qText(texts.label));
    button.setAccessibleDescription(qText(texts.help));
    button.setToolTip(qText(texts.tooltip));
}

} // namespace

SettingsStepHeaderControls::SettingsStepHeaderControls(SettingsStepActions actions)
    : actions_(std::move(actions)), buttons_(std::make_unique<Buttons>()) {
    platform::assertMainThread("SettingsStepHeaderControls");
    auto& b = *buttons_;
    b.stepBack = stepButton("settings.step.back", SettingsSymbols::Symbol::stepBack,
                            SettingsStepPresentation::stepBackTitle);
    b.stepForward = stepButton("settings.step.forward", SettingsSymbols::Symbol::stepForward,
                               SettingsStepPresentation::stepForwardTitle);
    b.apply = new QPushButton(QStringLiteral("Apply"));
    b.apply->setObjectName(QStringLiteral("settings.step.apply"));
    b.apply->setDefault(true);
    b.apply->hide();
    b.cancel = new QPushButton(QStringLiteral("Cancel"));
    b.cancel->setObjectName(QStringLiteral("settings.step.cancel"));
    b.cancel->hide();

    b.row = new QWidget;
    b.row->setObjectName(QStringLiteral("settings.step.header"));
    auto* layout = new QHBoxLayout(b.row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // The row stands at the header's trailing end, so what shows or hides grows or shrinks it at
    // its leading end: Cancel and Apply come before the step buttons, and their coming and going
    // moves neither step button from under a pointer that clicks on and on.
    layout->addWidget(b.cancel);
    layout->addWidget(b.apply);
    layout->addSpacing(10 - 4);
    layout->addWidget(b.stepBack);
    layout->addWidget(b.stepForward);
    // Keyboard order, whatever the order on screen: back, forward, Cancel, Apply. The window
    // links back and forward into a loop of their own, apart from the pages' views.
    QWidget::setTabOrder(b.stepBack, b.stepForward);
    QWidget::setTabOrder(b.stepForward, b.cancel);
    QWidget::setTabOrder(b.cancel, b.apply);

    QObject::connect(b.stepBack, &QToolButton::clicked, b.row, [this] { takeStepBack(); });
    QObject::connect(b.stepForward, &QToolButton::clicked, b.row, [this] { takeStepForward(); });
    QObject::connect(b.apply, &QPushButton::clicked, b.row, [this] { takeApplyHistoryStep(); });
    QObject::connect(b.cancel, &QPushButton::clicked, b.row, [this] { takeCancelHistoryStep(); });

    applyPresentation();
}

SettingsStepHeaderControls::~SettingsStepHeaderControls() {
    if (buttons_->row && !buttons_->row->parent()) {
        delete buttons_->row;
    }
}

QWidget& SettingsStepHeaderControls::view() const {
    return *buttons_->row;
}

int SettingsStepHeaderControls::heightWithEveryButton() const {
    const auto& b = *buttons_;
    return std::max({b.stepBack->sizeHint().height(), b.stepForward->sizeHint().height(),
                     b.apply->sizeHint().height(), b.cancel->sizeHint().height()});
}

QWidget& SettingsStepHeaderControls::stepBackButton() const {
    return *buttons_->stepBack;
}

QWidget& SettingsStepHeaderControls::stepForwardButton() const {
    return *buttons_->stepForward;
}

void SettingsStepHeaderControls::applyPresentation() {
    platform::assertMainThread("SettingsStepHeaderControls::applyPresentation");
    const auto presentation =
        actions_.presentationRead ? actions_.presentationRead() : SettingsStepPresentation{};
    const auto history = actions_.historyStatusRead ? actions_.historyStatusRead()
                                                    : HistoryStepPresentation::unavailable();
    if (applied_ == presentation && appliedHistoryStatus_ == history) {
        return;
    }
    applied_ = presentation;
    appliedHistoryStatus_ = history;

    const auto& p = presentation;
    show(*buttons_->stepBack,
         {p.canStepBack || history.canStepBack,
          p.canStepBack || !history.canStepBack ? p.stepBackAccessibilityLabel()
                                                : previousVersionLabel,
          p.stepBackAccessibilityHelp(),
          p.canStepBack         ? p.stepBackTooltip()
          : history.canStepBack ? previousVersionTooltip
                                : p.stepBackCaption()});
    show(*buttons_->stepForward,
         {p.canStepForward || history.canStepForward,
          p.canStepForward || !history.canStepForward ? p.stepForwardAccessibilityLabel()
                                                      : nextVersionLabel,
          p.stepForwardAccessibilityHelp(),
          p.canStepForward         ? p.stepForwardTooltip()
          : history.canStepForward ? nextVersionTooltip
                                   : p.stepForwardCaption()});
    buttons_->apply->setVisible(history.isActive);
    buttons_->cancel->setVisible(history.isActive);
}

void SettingsStepHeaderControls::takeStepBack() {
    platform::assertMainThread("SettingsStepHeaderControls::takeStepBack");
    if (platform::plantedFault(stepBackClickDoesNothingFault)) {
        return;
    }
    if (applied_ && applied_->canStepBack &&
        !platform::plantedFault(stepHeaderIgnoresUndoReachFault)) {
        actions_.stepBack();
    } else {
        actions_.stepHistoryBack();
    }
    applyPresentation();
}

void SettingsStepHeaderControls::takeStepForward() {
    platform::assertMainThread("SettingsStepHeaderControls::takeStepForward");
    if (applied_ && applied_->canStepForward &&
        !platform::plantedFault(stepHeaderIgnoresUndoReachFault)) {
        actions_.stepForward();
    } else {
        actions_.stepHistoryForward();
    }
    applyPresentation();
}

void SettingsStepHeaderControls::takeApplyHistoryStep() {
    platform::assertMainThread("SettingsStepHeaderControls::takeApplyHistoryStep");
    actions_.applyHistoryStep();
    applyPresentation();
}

void SettingsStepHeaderControls::takeCancelHistoryStep() {
    platform::assertMainThread("SettingsStepHeaderControls::takeCancelHistoryStep");
    actions_.cancelHistoryStep();
    applyPresentation();
}

} // namespace vorlane
