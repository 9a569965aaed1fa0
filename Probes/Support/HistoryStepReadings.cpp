#include "Probes/Support/HistoryStepReadings.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/SettingsWindow/HistoryListView.h"
#include "Vorlane/SettingsWindow/SettingsStepHeaderControls.h"
#include "Vorlane/SettingsWindow/SettingsStepHeaderPairReadings.h"
#include "Vorlane/SettingsWindow/SettingsViewImage.h"

#include <QLayout>
#include <QPushButton>
#include <QWidget>

namespace vorlane::HistoryStepReadings {

namespace {

QPushButton* headerButton(const SettingsStepHeaderControls& header, const char* name) {
    return header.view().findChild<QPushButton*>(QString::fromLatin1(name));
}

// A click lands only where a user's could: on a button that is enabled and not hidden.
bool click(QPushButton* button) {
    platform::assertMainThread("HistoryStepReadings click");
    if (button == nullptr || !button->isEnabled() || button->isHidden()) {
        return false;
    }
    button->click();
    return true;
}

} // namespace

CommitPair commitPair(const SettingsStepHeaderControls& header) {
    return {SettingsStepHeaderPairReadings::applyHidden(header),
            SettingsStepHeaderPairReadings::cancelHidden(header)};
}

bool clickHeaderApply(const SettingsStepHeaderControls& header) {
    return click(headerButton(header, "settings.step.apply"));
}

bool clickHeaderCancel(const SettingsStepHeaderControls& header) {
    return click(headerButton(header, "settings.step.cancel"));
}

std::string listApplyTitle(const HistoryListView& list) {
    return list.applyButton().text().toStdString();
}

bool clickListApply(const HistoryListView& list) {
    auto& apply = list.applyButton();
    // The list's own row of buttons is hidden while nothing is previewed; the button itself is
    // judged by its own flags, as a click from the list would be.
    if (!apply.isEnabled() || apply.isHidden()) {
        return false;
    }
    platform::assertMainThread("HistoryStepReadings::clickListApply");
    apply.click();
    return true;
}

void fitListAtOrigin(const HistoryListView& list) {
    platform::assertMainThread("HistoryStepReadings::fitListAtOrigin");
    QWidget& view = list.view();
    view.ensurePolished();
    if (auto* layout = view.layout()) {
        layout->activate();
    }
    view.move(0, 0);
    view.resize(view.sizeHint());
    if (auto* layout = view.layout()) {
        layout->activate();
    }
}

std::optional<std::vector<std::uint8_t>> listImagePNG(const HistoryListView& list) {
    platform::assertMainThread("HistoryStepReadings::listImagePNG");
    fitListAtOrigin(list);
    return viewImagePNG(list.view());
}

} // namespace vorlane::HistoryStepReadings
