// The settings window as a self-check opens and reads it.
#include "Probes/Support/SettingsWindowProbeReadings.h"

#include "Hosting/Interaction/KeyCombo.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/QtInput.h"
#include "Vorlane/SettingsWindow/DetailViewController.h"
#include "Vorlane/SettingsWindow/MediaChooserRow.h"
#include "Vorlane/SettingsWindow/SettingsCustomViewFactory.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/SettingsWindow/SettingsStepHeaderControls.h"
#include "Vorlane/SettingsWindow/SidebarViewController.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <functional>

#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace vorlane::SettingsWindowProbeReadings {

void showAt(SettingsSidebarController& controller, platform::Point origin) {
    platform::assertMainThread("SettingsWindowProbeReadings.showAt");
    controller.stepHeader().applyPresentation();
    auto& window = controller.window();
    window.move(static_cast<int>(std::lround(origin.x)), static_cast<int>(std::lround(origin.y)));
    window.show();
}

bool showsWithSidebar(const SettingsSidebarController& controller) {
    platform::assertMainThread("SettingsWindowProbeReadings.showsWithSidebar");
    const QWidget& window = controller.window();
    return window.isVisible() && !window.frameGeometry().isEmpty() &&
           controller.sidebar().view().isVisible() &&
           controller.sidebar().selectedEntryID().has_value();
}

bool pressCustomViewButton(const std::string& viewKey, const SettingsHostActions& actions,
                           std::weak_ptr<SettingsGeneralHost> host) {
    platform::assertMainThread("SettingsWindowProbeReadings.pressCustomViewButton");
    const std::unique_ptr<QWidget> view(
        SettingsCustomViewFactory::makeView(viewKey, actions, std::move(host)));
    auto* button = qobject_cast<QAbstractButton*>(view.get());
    if (button == nullptr) {
        return false;
    }
    button->click();
    return true;
}

namespace {

// The toolkit's key press that the program reads as `combo`: the keys and modifiers tried are
// turned into the program's own key codes and flags by the same translation live input takes.
struct QtKeyPress {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
};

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
        for (unsigned mask = 0; mask < (1U << held.size()); ++mask) {
            Qt::KeyboardModifiers modifiers;
            for (std::size_t bit = 0; bit < held.size(); ++bit) {
                if (mask & (1U << bit)) {
                    modifiers |= held[bit];
                }
            }
            QKeyEvent press(QEvent::KeyPress, key, modifiers);
            const auto read = platform::keyEventFromQt(press);
            if (read && read->keyCode == combo.keyCode &&
                (read->modifierFlags & KeyCombo::comboMask) == combo.modifiers) {
                return QtKeyPress{key, modifiers};
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::function<void()> keyPress(SettingsSidebarController& controller, const KeyCombo& combo,
                               const std::string& text) {
    platform::assertMainThread("SettingsWindowProbeReadings::keyPress");
    QWindow* window = controller.window().windowHandle();
    const auto chosen = qtKeyPressFor(combo);
    if (window == nullptr || !chosen) {
        return nullptr;
    }
    const QPointer<QWindow> target(window);
    return [target, key = chosen->key, modifiers = chosen->modifiers,
            typed = QString::fromStdString(text)] {
        if (!target) {
            return;
        }
        QKeyEvent press(QEvent::KeyPress, key, modifiers, typed);
        QCoreApplication::sendEvent(target.data(), &press);
    };
}

std::function<void()> keyStroke(SettingsSidebarController& controller, const KeyCombo& combo,
                                const std::string& characters) {
    platform::assertMainThread("SettingsWindowProbeReadings::keyStroke");
    QWindow* window = controller.window().windowHandle();
    const auto chosen = qtKeyPressFor(combo);
    if (window == nullptr || !chosen) {
        return nullptr;
    }
    const QPointer<QWindow> target(window);
    return [target, key = chosen->key, modifiers = chosen->modifiers,
            text = QString::fromStdString(characters)] {
        // A button acts on the release of the key that went down on it, so both are sent; the
        // native window hands each to its focus view.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        if (target) {
            QCoreApplication::sendEvent(target.data(), &press);
        }
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        if (target) {
            QCoreApplication::sendEvent(target.data(), &release);
        }
    };
}

std::optional<std::vector<std::uint8_t>> listImagePNG(const SettingsList& descriptor,
                                                      SettingsListView::Controls controls) {
    platform::assertMainThread("SettingsWindowProbeReadings.listImagePNG");
    auto& list = SettingsListView::make(descriptor, std::move(controls));
    // The view owns the list: releasing it releases both.
    const std::unique_ptr<QWidget> view(&list.view());
    view->resize(view->sizeHint());
    view->ensurePolished();
    return viewImagePNG(*view);
}

std::set<std::string> visibleLabelTexts(const QWidget& view) {
    platform::assertMainThread("SettingsWindowProbeReadings.visibleLabelTexts");
    std::set<std::string> texts;
    const auto collect = [&texts](const QString& shown) {
        std::string text = shown.toStdString();
        if (text.ends_with(':')) {
            text.pop_back();
        }
        texts.insert(std::move(text));
    };
    // A pane drawn where no window shows it is never on screen, so what counts is whether a
    // view would show with the pane, not whether it shows now.
    const std::function<void(const QWidget&)> walk = [&](const QWidget& widget) {
        if (&widget != &view && !widget.isVisibleTo(&view)) {
            return;
        }
        if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
            collect(label->text());
        } else if (const auto* field = qobject_cast<const QLineEdit*>(&widget)) {
            collect(field->text());
        }
        for (const auto* child : widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            walk(*child);
        }
    };
    walk(view);
    return texts;
}

std::shared_ptr<DetailViewController> makeDetachedPane(int width, int height) {
    platform::assertMainThread("SettingsWindowProbeReadings.makeDetachedPane");
    auto pane = DetailViewController::make();
    pane->setDetachedPaneSize(width, height);
    return pane;
}

QWidget& paneView(const DetailViewController& pane) {
    return pane.paneView();
}

const QWidget& paneContentView(const DetailViewController& pane) {
    return pane.contentView();
}

std::optional<std::vector<std::uint8_t>> detachedPanePNG(const DetailViewController& pane) {
    platform::assertMainThread("SettingsWindowProbeReadings.detachedPanePNG");
    return pane.detachedPanePNG();
}

std::string mediaChooserButtonTitle() {
    return MediaChooserRow::chooseTitle;
}

} // namespace vorlane::SettingsWindowProbeReadings
