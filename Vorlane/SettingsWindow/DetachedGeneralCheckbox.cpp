/*
 * Builds a General page checkbox off screen with no host, optionally clicks it once and returns
 * its checked state; both public functions share one helper, and the control is destroyed before
 * that helper returns.
 */
#include "Vorlane/SettingsWindow/DetachedGeneralCheckbox.h"

#include "Hosting/SharedConfiguration/SharedConfigNoticePreference.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/SettingsWindow/SettingsCustomViewFactory.h"
#include "Vorlane/SettingsWindow/SettingsGeneralHost.h"
#include "Vorlane/SettingsWindow/SettingsHostActions.h"

#include <QCheckBox>
#include <QWidget>

#include <memory>

namespace vorlane {

namespace {

std::optional<bool> withCheckbox(const std::string& viewKey, const SettingsHostActions& actions,
                                 bool click) {
    platform::assertMainThread("DetachedGeneralCheckbox");
    const std::unique_ptr<QWidget> control(SettingsCustomViewFactory::makeGeneralControl(
        viewKey, actions, std::weak_ptr<SettingsGeneralHost>()));
    // qobject_cast gives null for a null pointer as well as for another widget type, so the one
    // test below covers both an unknown key and a control that is no checkbox.
    auto* box = qobject_cast<QCheckBox*>(control.get());
    if (box == nullptr) {
        return std::nullopt;
    }
    if (click) {
        // Qt's click() does nothing on a disabled button, so the state returned is then the
        // unclicked one.
        box->click();
    }
    return box->isChecked();
}

} // namespace

std::optional<bool> detachedGeneralCheckboxState(const std::string& viewKey,
                                                 const SettingsHostActions& actions) {
    return withCheckbox(viewKey, actions, false);
}

std::optional<bool> clickDetachedGeneralCheckbox(const std::string& viewKey,
                                                 const SettingsHostActions& actions) {
    return withCheckbox(viewKey, actions, true);
}

SettingsHostActions explainSharedFileOnlyActions(std::shared_ptr<platform::UserDefaults> defaults) {
    auto actions = SettingsHostActions::inert();
    // Both closures hold `defaults` by value, so it lives as long as the actions do.
    actions.explainSharedFileRead = [defaults] {
        return !defaults || SharedConfigNoticePreference(defaults).isEnabled();
    };
    actions.explainSharedFileWrite = [defaults](bool enabled) {
        if (defaults) {
            SharedConfigNoticePreference(defaults).setEnabled(enabled);
        }
    };
    return actions;
}

} // namespace vorlane
