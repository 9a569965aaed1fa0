#include "Vorlane/Presets/QtPresetPanels.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/UserFolders.h"
#include "Platform/UI/QtAlertDialog.h"

#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStringList>
#include <QStyle>

#include <algorithm>
#include <utility>

namespace vorlane {

namespace {

// The room the file list and the panel's own controls are given above a save panel's accessory.
constexpr int fileListWidth = 720;
constexpr int fileListHeight = 340;
// The accessory's room never shrinks below this; beyond it the accessory scrolls.
constexpr int accessoryMinimumHeight = 160;
// ... and on a work area too short for that, never below this.
constexpr int accessoryFloorHeight = 60;

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

// One filter naming every allowed extension: the file's kind is read from its bytes anyway.
QString nameFilter(const std::vector<std::string>& types) {
    QStringList patterns;
    for (const auto& type : types) {
        patterns.push_back(QStringLiteral("*.") + qText(type));
    }
    return QStringLiteral("Preset files (%1)").arg(patterns.join(QLatin1Char(' ')));
}

void prepareFileDialog(QFileDialog& dialog, const std::vector<std::string>& types) {
    // The toolkit's own dialog behaves the same on every desktop and can carry an accessory.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // The user's own folder, never the folder the last dialog of the program was left in.
    dialog.setDirectory(QString::fromStdString(platform::fileDialogFolder().string()));
    if (!types.empty()) {
        dialog.setNameFilter(nameFilter(types));
    }
}

std::optional<std::filesystem::path> chosenFile(QFileDialog& dialog, int status) {
    if (status != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(chosen.front().toStdString());
}

} // namespace

std::size_t QtPresetPanels::runAlert(const platform::Alert& alert, QWidget* accessory) {
    platform::assertMainThread("QtPresetPanels.runAlert");
    platform::AlertDialogStyle style;
    style.name = alertName;
    // Closing the alert, or Escape, answers its last button.
    style.closeAnswer = std::max<std::size_t>(alert.buttons.size(), 1) - 1;
    return platform::runAlertDialog(alert, accessory, style).button;
}

std::optional<std::filesystem::path> QtPresetPanels::runSavePanel(PresetSavePanel& panel) {
    platform::assertMainThread("QtPresetPanels.runSavePanel");
    QFileDialog dialog;
    platform::AccessoryLoan loan(panel.accessory);
    dialog.setObjectName(QString::fromLatin1(savePanelName));
    prepareFileDialog(dialog, panel.allowedTypes);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ReadOnly, !panel.canCreateFolders);
    if (!panel.allowedTypes.empty()) {
        dialog.setDefaultSuffix(qText(panel.allowedTypes.front()));
    }
    dialog.selectFile(qText(panel.proposedFileName()));
    if (panel.accessory) {
        // The accessory sits in a room of its own that scrolls once the screen is too short for
        // the file list and the whole accessory, so the panel always fits the screen.
        auto* room = new QScrollArea;
        room->setObjectName(QString::fromLatin1(saveAccessoryRoomName));
        room->setFrameShape(QFrame::NoFrame);
        room->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        room->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        room->setWidgetResizable(false);
        room->setWidget(panel.accessory);
        panel.accessory->show();
        const QSize accessory = panel.accessory->size();
        room->setMinimumSize(accessory.width() +
                                 room->style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                             std::min(accessory.height(), accessoryMinimumHeight));
        room->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // The toolkit's own file dialog lays itself out on a grid: the accessory takes a row of
        // its own under everything else.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            grid->addWidget(room, grid->rowCount(), 0, 1, grid->columnCount());
        } else if (dialog.layout()) {
            dialog.layout()->addWidget(room);
        }
        // The file list keeps room of its own above the accessory, as far as the screen allows.
        const QScreen* screen =
            dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
        const int screenHeight =
            screen ? screen->availableGeometry().height() - QtPresetPanels::windowFrameAllowance
                   : 0;
        // On a short work area the accessory's room gives up height first, so the panel never
        // needs more than the screen leaves it.
        if (screenHeight > 0) {
            const int excess = dialog.minimumSizeHint().height() - screenHeight;
            if (excess > 0) {
                room->setMinimumHeight(
                    std::max(accessoryFloorHeight, room->minimumHeight() - excess));
            }
        }
        const int wanted = accessory.height() + fileListHeight;
        dialog.resize(std::max(dialog.sizeHint().width(), fileListWidth),
                      screenHeight > 0 ? std::min(wanted, screenHeight) : wanted);
    }
    QPointer<QFileDialog> weakDialog(&dialog);
    panel.onProposedFileNameChange = [weakDialog, &panel] {
        if (weakDialog) {
            weakDialog->selectFile(qText(panel.proposedFileName()));
        }
    };
    const int status = platform::runDialogInFront(dialog);
    panel.onProposedFileNameChange = nullptr;
    return chosenFile(dialog, status);
}

std::optional<std::filesystem::path>
QtPresetPanels::runOpenPanel(const PresetOpenPanelRequest& request) {
    platform::assertMainThread("QtPresetPanels.runOpenPanel");
    QFileDialog dialog;
    dialog.setObjectName(QString::fromLatin1(openPanelName));
    prepareFileDialog(dialog, request.allowedTypes);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (request.canChooseFolders && !request.canChooseFiles) {
        dialog.setFileMode(QFileDialog::Directory);
    } else {
        dialog.setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles
                                                           : QFileDialog::ExistingFile);
    }
    return chosenFile(dialog, platform::runDialogInFront(dialog));
}

} // namespace vorlane
