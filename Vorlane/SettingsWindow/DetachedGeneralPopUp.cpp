/*
 * Builds a General page pop-up off screen with no host, collects its entry titles, selects the
 * requested entry if it exists and destroys the control on return.
 */
#include "Vorlane/SettingsWindow/DetachedGeneralPopUp.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/SettingsWindow/SettingsCustomViewFactory.h"
#include "Vorlane/SettingsWindow/SettingsGeneralHost.h"
#include "Vorlane/SettingsWindow/SettingsHostActions.h"

#include <QComboBox>
#include <QWidget>

#include <memory>

namespace vorlane {

std::optional<std::vector<std::string>>
chooseDetachedGeneralPopUpEntry(const std::string& viewKey, const SettingsHostActions& actions,
                                int index) {
    platform::assertMainThread("DetachedGeneralPopUp");
    const std::unique_ptr<QWidget> control(SettingsCustomViewFactory::makeGeneralControl(
        viewKey, actions, std::weak_ptr<SettingsGeneralHost>()));
    auto* popUp = qobject_cast<QComboBox*>(control.get());
    if (popUp == nullptr) {
        return std::nullopt;
    }
    // The titles are gathered before the pick, so the answer lists the entries as the control was
    // first made.
    std::vector<std::string> titles;
    for (int item = 0; item < popUp->count(); ++item) {
        titles.push_back(popUp->itemText(item).toStdString());
    }
    // A pick moves the current entry, which is what the control answers.
    if (index >= 0 && index < popUp->count()) {
        // Picking the entry that is already current changes nothing, and Qt sends no index change
        // for it.
        popUp->setCurrentIndex(index);
    }
    return titles;
}

} // namespace vorlane
