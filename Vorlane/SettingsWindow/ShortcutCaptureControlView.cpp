#include "Vorlane/SettingsWindow/ShortcutCaptureControlView.h"

#include "Hosting/Interaction/KeyCombo.h"
#include "Hosting/Interaction/Keymap.h"
#include "Hosting/Interaction/ShortcutsExtension.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/QtInput.h"
#include "Platform/UI/Text.h"
#include "Vorlane/SettingsWindow/ControlActionTarget.h"
#include "Vorlane/SettingsWindow/SettingsFormGridView.h"
#include "Vorlane/SettingsWindow/SettingsSymbols.h"

#include <QApplication>
#include <QColor>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace vorlane {

namespace {

const char* const holderName = "settings.shortcut.capture.holder";

// The view's first child, so Qt ends it, and the recorder with it, before the buttons go.
class CaptureHolder final : public QObject {
public:
    explicit CaptureHolder(QWidget& view) : QObject(&view) {
        setObjectName(QString::fromLatin1(holderName));
    }
    ~CaptureHolder() override { control.reset(); }

    std::unique_ptr<ShortcutCaptureControlView> control;
};

// The top-level widget an object belongs to; none for an object of no window.
QWidget* windowOf(QObject* object) {
    if (auto* widget = qobject_cast<QWidget*>(object)) {
        return widget->window();
    }
    if (auto* window = qobject_cast<QWindow*>(object)) {
        while (window->parent()) {
            window = window->parent();
        }
        for (auto* top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() == window) {
                return top;
            }
        }
    }
    return nullptr;
}

// Whether the event means the user left the recording: a click anywhere but on the record
// button, the keyboard focus taken off that button, or its window closed, hidden or no longer
// the active one.
bool leavesRecording(const ShortcutCaptureControlView& control, QObject* watched,
                     const QEvent& event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) {
        return false;
    }
    QWidget& button = control.recordButton();
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return widget != &button && !button.isAncestorOf(widget);
    case QEvent::FocusOut:
        return widget == &button &&
               static_cast<const QFocusEvent&>(event).reason() != Qt::PopupFocusReason;
    case QEvent::Hide:
    case QEvent::Close:
    case QEvent::WindowDeactivate:
        return widget == control.view().window();
    default:
        return false;
    }
}

// The key-down monitor of a recording: an application event filter, so it sees a key press
// before the focused widget does, Tab included. It also sees the user leave the recording,
// which ends it as a second click on the record button does.
class KeyDownMonitor final : public QObject {
public:
    explicit KeyDownMonitor(QPointer<QWidget> view) : view_(std::move(view)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* control = ShortcutCaptureControlView::of(view_.data());
        if (control == nullptr || !control->isCapturing()) {
            return false;
        }
        if (leavesRecording(*control, watched, *event)) {
            // The click or the focus goes on to where it was headed.
            control->leaveRecording();
            return false;
        }
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) {
            return false;
        }
        if (windowOf(watched) != windowOf(view_.data())) {
            return false;
        }
        if (event->type() == QEvent::ShortcutOverride) {
            // The press that follows is the recorder's, not a menu shortcut's.
            event->accept();
            return true;
        }
        const auto key = platform::keyEventFromQt(*static_cast<QKeyEvent*>(event));
        if (!key) {
            return false;
        }
        return control->keyDown(key->keyCode, key->modifierFlags);
    }

private:
    QPointer<QWidget> view_;
};

// The caption of a command whose combination another program holds, so that the bar's claim of
// it is refused and the keys go on doing what that program does with them.
std::optional<std::string> heldElsewhereCaption(const Keymap& keymap, const std::string& commandID,
                                                const SettingsHostActions& actions) {
    if (!actions.shortcutHeldElsewhere) {
        return std::nullopt;
    }
    for (const auto& [id, combo] : keymap.installable()) {
        if (id == commandID && actions.shortcutHeldElsewhere(combo.description())) {
            return std::string(ShortcutCaptureControlView::heldElsewhereCaption);
        }
    }
    return std::nullopt;
}

QFont smallSystemFont() {
    QFont font = QApplication::font();
    font.setPointSizeF(platform::Fonts::kSmallSystemFontSize);
    return font;
}

} // namespace

ShortcutCaptureControlView::ShortcutCaptureControlView(Controls controls)
    : controls_(std::move(controls)) {}

ShortcutCaptureControlView& ShortcutCaptureControlView::make(Controls controls) {
    platform::assertMainThread("ShortcutCaptureControlView::make");
    auto* view = new QWidget;
    auto* holder = new CaptureHolder(*view);
    holder->control.reset(new ShortcutCaptureControlView(std::move(controls)));
    auto& control = *holder->control;
    control.view_ = view;
    control.build();
    return control;
}

ShortcutCaptureControlView* ShortcutCaptureControlView::of(QWidget* view) {
    if (view == nullptr) {
        return nullptr;
    }
    auto* holder = view->findChild<CaptureHolder*>(QString::fromLatin1(holderName),
                                                   Qt::FindDirectChildrenOnly);
    return holder ? holder->control.get() : nullptr;
}

ShortcutCaptureControlView::~ShortcutCaptureControlView() {
    platform::assertMainThread("ShortcutCaptureControlView teardown");
    stopRecording();
    if (bindingsChangeToken_) {
        bindingsChangeToken_->dispose();
    }
}

void ShortcutCaptureControlView::build() {
    recordButton_ = new QPushButton;
    recordButton_->setObjectName(QStringLiteral("settings.shortcut.record"));
    recordButton_->setAutoDefault(false);
    recordButton_->setMinimumWidth(recordButtonMinimumWidth);
    // As wide as its title (160 at least) however wide a caption makes the view.
    recordButton_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);

    clearButton_ = new QPushButton;
    clearButton_->setObjectName(QStringLiteral("settings.shortcut.clear"));
    clearButton_->setAutoDefault(false);
    clearButton_->setFlat(true);
    // The theme's clear symbol, else a cross in a filled circle drawn here.
    clearButton_->setIcon(SettingsSymbols::icon(SettingsSymbols::Symbol::clear));
    clearButton_->setAccessibleName(QString::fromLatin1(clearDescription));
    clearButton_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    collisionCaptionLabel_ = new QLabel;
    collisionCaptionLabel_->setObjectName(QStringLiteral("settings.shortcut.collision"));
    collisionCaptionLabel_->setFont(smallSystemFont());
    QPalette palette = collisionCaptionLabel_->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 149, 0));
    collisionCaptionLabel_->setPalette(palette);
    collisionCaptionLabel_->setWordWrap(true);
    collisionCaptionLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The caption's place is kept whether it shows or not, as tall as the longest caption it
    // usually carries: a caption that comes or goes pushes no later field down, and, as wide as
    // the view's narrowest, moves none sideways.
    QSizePolicy keepsPlace = collisionCaptionLabel_->sizePolicy();
    keepsPlace.setRetainSizeWhenHidden(true);
    collisionCaptionLabel_->setSizePolicy(keepsPlace);
    collisionCaptionLabel_->setText(QString::fromUtf8(heldElsewhereCaption));
    captionHeight_ = collisionCaptionLabel_->heightForWidth(captionWidth);
    collisionCaptionLabel_->clear();
    collisionCaptionLabel_->setFixedSize(captionWidth, captionHeight_);
    collisionCaptionLabel_->setHidden(true);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(6);
    buttons->addWidget(recordButton_, 0, Qt::AlignVCenter);
    buttons->addWidget(clearButton_, 0, Qt::AlignVCenter);
    // The buttons keep to the leading edge however wide the view is.
    buttons->addStretch(1);

    // As wide with its caption as without, so that a caption shown or hidden moves no field of
    // the page sideways.
    view_->setMinimumWidth(captionWidth);
    auto* stack = new QVBoxLayout(view_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    stack->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    stack->addLayout(buttons);
    stack->addWidget(collisionCaptionLabel_, 0, Qt::AlignLeft);
    // The row's label stands beside the buttons, not beside the caption's place below them.
    view_->setProperty(
        SettingsFormGridView::firstLineHeightProperty,
        std::max(recordButton_->sizeHint().height(), clearButton_->sizeHint().height()));

    QPointer<QWidget> weakView(view_);
    auto& record = attachActionTarget(*recordButton_, [weakView] {
        platform::assertMainThread("ShortcutCaptureControlView.recordTapped");
        if (auto* control = of(weakView.data())) {
            control->recordTapped();
        }
    });
    QObject::connect(recordButton_, &QPushButton::clicked, recordButton_,
                     [&record] { record.fire(); });
    auto& clear = attachActionTarget(*clearButton_, [weakView] {
        platform::assertMainThread("ShortcutCaptureControlView.clearTapped");
        if (auto* control = of(weakView.data())) {
            control->clearTapped();
        }
    });
    QObject::connect(clearButton_, &QPushButton::clicked, clearButton_, [&clear] { clear.fire(); });

    show(controls_.comboRead ? controls_.comboRead() : std::nullopt);
    updateCaption(std::nullopt);
    bindingsChangeToken_ = ShortcutBindingsNotification::observe(
        [weakView](const std::optional<ShortcutBindingChange>& change) {
            platform::assertMainThread("ShortcutCaptureControlView bindings changed");
            if (auto* control = of(weakView.data())) {
                control->updateCaption(change);
            }
        });
}

void ShortcutCaptureControlView::show(const std::optional<std::string>& text) {
    const auto combo = KeyCombo::parse(text);
    const auto label = QString::fromStdString(controls_.label);
    if (combo) {
        // One notation wherever a combination is read or heard: this desktop's key names.
        recordButton_->setText(QString::fromStdString(combo->displayName()));
        clearButton_->setEnabled(true);
        view_->setAccessibleName(label + QStringLiteral(" shortcut, ") +
                                 QString::fromStdString(combo->displayName()));
    } else {
        recordButton_->setText(QString::fromLatin1(noBindingTitle));
        clearButton_->setEnabled(false);
        view_->setAccessibleName(label + QStringLiteral(" shortcut, none"));
    }
}

void ShortcutCaptureControlView::updateCaption(const std::optional<ShortcutBindingChange>& change) {
    const auto caption =
        controls_.collisionCaptionRead ? controls_.collisionCaptionRead(change) : std::nullopt;
    if (caption) {
        const QString text = QString::fromStdString(*caption);
        collisionCaptionLabel_->setText(text);
        // Wrapped by words at the caption's width, in the place kept for it; only a caption
        // longer than any usual one takes more lines.
        collisionCaptionLabel_->setFixedSize(
            captionWidth,
            std::max(captionHeight_, collisionCaptionLabel_->heightForWidth(captionWidth)));
        collisionCaptionLabel_->setHidden(false);
    } else {
        collisionCaptionLabel_->clear();
        collisionCaptionLabel_->setHidden(true);
    }
}

void ShortcutCaptureControlView::startRecording() {
    isCapturing_ = true;
    recordButton_->setText(QString::fromUtf8(recordingTitle));
    clearButton_->setEnabled(false);
    view_->setAccessibleName(QString::fromStdString(controls_.label) +
                             QStringLiteral(" shortcut, waiting for a key press"));
    localMonitor_ = std::make_unique<KeyDownMonitor>(QPointer<QWidget>(view_));
    qApp->installEventFilter(localMonitor_.get());
    // The whole keyboard, for as long as the recording lasts: a combination the bar itself or
    // the desktop holds would otherwise go to that holder and never reach the window.
    recordButton_->grabKeyboard();
}

void ShortcutCaptureControlView::dropMonitor() {
    // The monitor may be the one running now, inside its own filter: it is only deleted later.
    if (localMonitor_) {
        qApp->removeEventFilter(localMonitor_.get());
        localMonitor_.release()->deleteLater();
    }
}

void ShortcutCaptureControlView::stopRecording() {
    dropMonitor();
    if (isCapturing_ && QWidget::keyboardGrabber() == recordButton_) {
        recordButton_->releaseKeyboard();
    }
    isCapturing_ = false;
}

void ShortcutCaptureControlView::leaveRecording() {
    platform::assertMainThread("ShortcutCaptureControlView::leaveRecording");
    if (!isCapturing_) {
        return;
    }
    stopRecording();
    show(controls_.comboRead ? controls_.comboRead() : std::nullopt);
}

void ShortcutCaptureControlView::recordTapped() {
    platform::assertMainThread("ShortcutCaptureControlView::recordTapped");
    if (!isCapturing_) {
        startRecording();
        return;
    }
    stopRecording();
    show(controls_.comboRead ? controls_.comboRead() : std::nullopt);
}

void ShortcutCaptureControlView::clearTapped() {
    platform::assertMainThread("ShortcutCaptureControlView::clearTapped");
    if (isCapturing_) {
        stopRecording();
        show(controls_.comboRead ? controls_.comboRead() : std::nullopt);
    }
    const QPointer<QWidget> weakView(view_);
    if (controls_.comboWrite) {
        controls_.comboWrite("");
    }
    if (of(weakView.data()) != this) {
        return;
    }
    show(std::string());
    announce("");
}

bool ShortcutCaptureControlView::keyDown(std::uint16_t keyCode, std::uint64_t modifierFlags) {
    platform::assertMainThread("ShortcutCaptureControlView::keyDown");
    if (!isCapturing_) {
        return false;
    }
    if (keyCode == platform::keycode::escape && (modifierFlags & KeyCombo::comboMask) == 0) {
        // Escape alone backs out of the recording, as it backs out of any other: the stored
        // combination stays.
        leaveRecording();
        return true;
    }
    if (!KeyCombo::isNameable(keyCode)) {
        // Swallowed (a modifier pressed on its own, a key of no place): the recording goes on
        // until a key that can be named.
        return true;
    }
    const auto text = KeyCombo(modifierFlags, keyCode).description();
    stopRecording();
    const QPointer<QWidget> weakView(view_);
    if (controls_.comboWrite) {
        controls_.comboWrite(text);
    }
    // The write may have rebuilt the page, and this recorder with it.
    if (of(weakView.data()) != this) {
        return true;
    }
    show(text);
    announce(text);
    return true;
}

void ShortcutCaptureControlView::announce(const std::string& text) {
    const ShortcutBindingChange change{controls_.commandID, text};
    updateCaption(change);
    // Planted: the other recorders are never told, so their captions keep what they showed.
    if (!platform::plantedFault("shortcut-bindings-change-unposted")) {
        ShortcutBindingsNotification::post(change);
    }
}

QWidget* makeShortcutCaptureControl(const DeclaredCommand& command,
                                    const SettingsHostActions& actions, SettingValues values) {
    platform::assertMainThread("makeShortcutCaptureControl");
    const auto shared = std::make_shared<const SettingsHostActions>(actions);
    values = SettingValues::over(actions, std::move(values));
    const std::string owner(ShortcutsExtension::hostIdentifier);
    const auto read = [settingRead = values.read,
                       owner](const std::string& key) -> std::optional<std::string> {
        return settingRead(owner, key);
    };
    ShortcutCaptureControlView::Controls controls;
    controls.commandID = command.id;
    controls.label = command.label;
    controls.comboRead = [read, command]() -> std::optional<std::string> {
        if (auto stored = read(command.configKey())) {
            return stored;
        }
        if (command.defaultCombo.empty()) {
            return std::nullopt;
        }
        return command.defaultCombo;
    };
    controls.comboWrite = [settingWrite = values.write, owner, key = command.configKey()](
                              const std::string& text) { settingWrite(owner, key, text); };
    controls.collisionCaptionRead =
        [shared, read, id = command.id](const std::optional<ShortcutBindingChange>& change) {
            const auto declared = shared->declaredCommandsRead ? shared->declaredCommandsRead()
                                                               : std::vector<DeclaredCommand>{};
            std::optional<std::pair<std::string, std::string>> override;
            if (change) {
                for (const auto& candidate : declared) {
                    if (candidate.id == change->commandID) {
                        override.emplace(candidate.configKey(), change->comboText);
                        break;
                    }
                }
            }
            const auto keymap =
                Keymap::live(declared, [&](const std::string& key) -> std::optional<std::string> {
                    if (override && key == override->first) {
                        return override->second;
                    }
                    return read(key);
                });
            if (auto collision = keymap.collisionCaption(id, declared)) {
                return collision;
            }
            return heldElsewhereCaption(keymap, id, *shared);
        };
    return &ShortcutCaptureControlView::make(std::move(controls)).view();
}

} // namespace vorlane
