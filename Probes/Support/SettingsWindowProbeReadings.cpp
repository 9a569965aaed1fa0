// The settings window as a self-check opens and reads it.
#include "Probes/Support/SettingsWindowProbeReadings.h"

#include "Hosting/Interaction/KeyCombo.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/SettingsWindow/DetailViewController.h"
#include "Vorlane/SettingsWindow/MediaChooserRow.h"
#include "Vorlane/SettingsWindow/SettingsCustomViewFactory.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/SettingsWindow/SettingsStepHeaderControls.h"
#include "Vorlane/SettingsWindow/SettingsWindowInput.h"
#include "Vorlane/SettingsWindow/SidebarViewController.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <functional>

#include <optional>
#include <vector>

namespace vorlane::SettingsWindowProbeReadings {

void showAt(SettingsSidebarController& controller, platform::Point origin) {
    SettingsWindowInput::showAt(controller, origin);
}

bool showsWithSidebar(const SettingsSidebarController& controller) {
    return SettingsWindowInput::showsWithSidebar(controller);
}

bool pressCustomViewButton(const std::string& viewKey, const SettingsHostActions& actions,
                           std::weak_ptr<SettingsGeneralHost> host) {
    return SettingsWindowInput::clickCustomViewButton(viewKey, actions, std::move(host));
}

std::function<void()> keyStroke(SettingsSidebarController& controller, const KeyCombo& combo,
                                const std::string& characters) {
    return SettingsWindowInput::keyStroke(controller, combo, characters);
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
