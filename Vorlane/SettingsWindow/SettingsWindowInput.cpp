/*
 * Drives and reads the settings window through its controller, on the main thread. The functions
 * that show, hide, query or click act at once. The two key functions only prepare: they share a
 * helper that searches for a toolkit key translating to the wanted combination and returns a
 * closure, and nothing is sent until the caller runs it. That closure is empty when there is
 * nothing to send, so it has to be tested before it is called.
 */
#include "Vorlane/SettingsWindow/SettingsWindowInput.h"

#include "Hosting/Interaction/KeyCombo.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/QtInput.h"
#include "Vorlane/SettingsWindow/SettingsCustomViewFactory.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/SettingsWindow/SettingsStepHeaderControls.h"
#include "Vorlane/SettingsWindow/SidebarViewController.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace vorlane::SettingsWindowInput {

namespace {

// The toolkit's key press that the program reads as `combo`: the keys and modifiers tried are
// turned into the program's own key codes and flags by the same translation live input takes.
struct QtKeyPress {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
};

// Works backwards by trial: 15 named keys, 26 letters, 10 digits and 12 function keys make 63,
// each tried under 16 modifier sets, so at most 1008 translations. A combination that none of them
// translates to gives nullopt.
std::optional<QtKeyPress> qtKeyPressFor(const KeyCombo& combo) {
    std::vector<int> keys = {Qt::Key_Return, Qt::Key_Enter,     Qt::Key_Left,    Qt::Key_Right,
                             Qt::Key_Up,     Qt::Key_Down,      Qt::Key_Escape,  Qt::Key_Space,
                             Qt::Key_Tab,    Qt::Key_Backspace, Qt::Key_Delete,  Qt::Key_Home,
                             Qt::Key_End,    Qt::Key_PageUp,    Qt::Key_PageDown};
    for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key) {
        keys.push_back(key);
    }
    for (int key = Qt::Key_0; key <= Qt::Key_9; ++key) {
        keys.push_back(key);
    }
    for (int key = Qt::Key_F1; key <= Qt::Key_F12; ++key) {
        keys.push_back(key);
    }
    constexpr std::array<Qt::KeyboardModifier, 4> held = {Qt::ShiftModifier, Qt::ControlModifier,
                                                          Qt::AltModifier, Qt::MetaModifier};
    for (const int key : keys) {
        // Each bit of the mask stands for one entry of `held`: mask 5, binary 0101, gives Shift
        // with Alt. Mask 0, no modifier, is tried first.
        for (unsigned mask = 0; mask < (1U << held.size()); ++mask) {
            Qt::KeyboardModifiers modifiers;
            for (std::size_t bit = 0; bit < held.size(); ++bit) {
                if (mask & (1U << bit)) {
                    modifiers |= held[bit];
                }
            }
            QKeyEvent press(QEvent::KeyPress, key, modifiers);
            const auto read = platform::keyEventFromQt(press);
            // Flags outside comboMask are dropped from the translated event, so they cannot
            // prevent a match. The first match wins: Return is chosen before Enter should both
            // translate to the same code.
            if (read && read->keyCode == combo.keyCode &&
                (read->modifierFlags & KeyCombo::comboMask) == combo.modifiers) {
                return QtKeyPress{key, modifiers};
            }
        }
    }
    return std::nullopt;
}

} // namespace

void showAt(const SettingsSidebarController& controller, platform::Point origin) {
    platform::assertMainThread("SettingsWindowInput::showAt");
    controller.stepHeader().applyPresentation();
    auto& window = controller.window();
    // Moved before it is shown, so that it does not appear elsewhere and then jump. lround takes
    // 10.6 to 11, where the cast alone would cut it to 10.
    window.move(static_cast<int>(std::lround(origin.x)), static_cast<int>(std::lround(origin.y)));
    window.show();
}

bool isShown(const SettingsSidebarController& controller) {
    platform::assertMainThread("SettingsWindowInput::isShown");
    return controller.window().isVisible();
}

void hide(const SettingsSidebarController& controller) {
    platform::assertMainThread("SettingsWindowInput::hide");
    controller.window().hide();
}

bool showsWithSidebar(const SettingsSidebarController& controller) {
    platform::assertMainThread("SettingsWindowInput::showsWithSidebar");
    const QWidget& window = controller.window();
    // Visible in Qt's sense: a window covered by others still counts.
    return window.isVisible() && !window.frameGeometry().isEmpty() &&
           controller.sidebar().view().isVisible() &&
           controller.sidebar().selectedEntryID().has_value();
}

bool clickCustomViewButton(const std::string& viewKey, const SettingsHostActions& actions,
                           std::weak_ptr<SettingsGeneralHost> host) {
    platform::assertMainThread("SettingsWindowInput::clickCustomViewButton");
    // Owned here, so the view lives through the click and is deleted on return, on either path.
    const std::unique_ptr<QWidget> view(
        SettingsCustomViewFactory::makeView(viewKey, actions, std::move(host)));
    auto* button = qobject_cast<QAbstractButton*>(view.get());
    if (button == nullptr) {
        return false;
    }
    // Runs the connected slots before returning. A disabled button ignores the call, so true means
    // that a button was found, not that its action ran.
    button->click();
    return true;
}

namespace {

// The key sent to the window's native window, pressed and, for a whole stroke, released too;
// nothing when the window has none or the combination names no key.
std::function<void()> keySent(const SettingsSidebarController& controller, const KeyCombo& combo,
                              const std::string& text, bool released) {
    QWindow* window = controller.window().windowHandle();
    const auto chosen = qtKeyPressFor(combo);
    // Tested now, not when the closure runs: a window that gains its native window later needs a
    // new call.
    if (window == nullptr || !chosen) {
        return nullptr;
    }
    // The closure may run after the window is gone; the QPointer then reads null and the send is
    // skipped.
    const QPointer<QWindow> target(window);
    // Everything is captured by value, so the closure may outlive the controller reference, the
    // combination and the text. Each run builds new events.
    return [target, key = chosen->key, modifiers = chosen->modifiers,
            typed = QString::fromStdString(text), released] {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, typed);
        if (target) {
            QCoreApplication::sendEvent(target.data(), &press);
        }
        if (!released) {
            return;
        }
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, typed);
        // sendEvent returns only once the press is handled, and that handling may have destroyed
        // the window, hence a second test.
        if (target) {
            QCoreApplication::sendEvent(target.data(), &release);
        }
    };
}

} // namespace

std::function<void()> keyPress(const SettingsSidebarController& controller, const KeyCombo& combo,
                               const std::string& text) {
    platform::assertMainThread("SettingsWindowInput::keyPress");
    return keySent(controller, combo, text, false);
}

// A button acts on the release of the key that went down on it, so both are sent; the native
// window hands each to its focus view.
std::function<void()> keyStroke(const SettingsSidebarController& controller, const KeyCombo& combo,
                                const std::string& characters) {
    platform::assertMainThread("SettingsWindowInput::keyStroke");
    return keySent(controller, combo, characters, true);
}

} // namespace vorlane::SettingsWindowInput
