#include "Vorlane/Presets/QtPresetPanels.h"

#include "Platform/Scheduling/MainThread.h"

#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace vorlane {

namespace {

// The room the file list and the panel's own controls are given above a save panel's accessory.
constexpr int fileListWidth = 720;
constexpr int fileListHeight = 340;

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

// Takes the accessory back out of the dialog before the dialog ends, so the caller's view
// outlives it and can still be read.
class AccessoryLoan {
public:
    explicit AccessoryLoan(QWidget* accessory) : accessory_(accessory) {}
    AccessoryLoan(const AccessoryLoan&) = delete;
    AccessoryLoan& operator=(const AccessoryLoan&) = delete;
    ~AccessoryLoan() {
        if (accessory_) {
            accessory_->hide();
            accessory_->setParent(nullptr);
        }
    }

private:
    QPointer<QWidget> accessory_;
};

// The program comes to the front with the dialog, which then runs in its own loop.
int runInFront(QDialog& dialog) {
    dialog.setModal(true);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    return dialog.exec();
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

class AlertDialog final : public QDialog {
public:
    explicit AlertDialog(std::size_t last) : chosen(last), last_(last) {}
    std::size_t chosen;

    // Closing the alert, or Escape, answers its last button.
    void reject() override {
        chosen = last_;
        QDialog::reject();
    }

private:
    std::size_t last_;
};

} // namespace

std::size_t QtPresetPanels::runAlert(const platform::Alert& alert, QWidget* accessory) {
    platform::assertMainThread("QtPresetPanels.runAlert");
    auto buttons = alert.buttons;
    if (buttons.empty()) {
        buttons.push_back({"OK", false});
    }
    AlertDialog dialog(buttons.size() - 1);
    // Made after the dialog, so it ends first and takes the accessory back before the dialog
    // deletes its children.
    AccessoryLoan loan(accessory);
    dialog.setObjectName(QString::fromLatin1(alertName));
    auto* layout = new QVBoxLayout(&dialog);
    auto* top = new QHBoxLayout;
    const QStyle::StandardPixmap iconKind =
        alert.style == platform::AlertStyle::critical        ? QStyle::SP_MessageBoxCritical
        : alert.style == platform::AlertStyle::informational ? QStyle::SP_MessageBoxInformation
                                                             : QStyle::SP_MessageBoxWarning;
    auto* icon = new QLabel;
    icon->setPixmap(dialog.style()->standardIcon(iconKind).pixmap(48, 48));
    top->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    auto* message = new QLabel(qText(alert.messageText));
    QFont bold = message->font();
    bold.setBold(true);
    message->setFont(bold);
    message->setWordWrap(true);
    texts->addWidget(message);
    if (!alert.informativeText.empty()) {
        auto* info = new QLabel(qText(alert.informativeText));
        info->setWordWrap(true);
        texts->addWidget(info);
    }
    if (accessory) {
        texts->addWidget(accessory);
        accessory->show();
    }
    top->addLayout(texts);
    layout->addLayout(top);
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto* button = new QPushButton(qText(buttons[i].title));
        button->setObjectName(QStringLiteral("preset-alert-button-%1").arg(i));
        if (buttons[i].destructive) {
            button->setProperty("destructive", true);
            button->setStyleSheet(QStringLiteral("color: #c8102e;"));
        }
        if (i == 0) {
            button->setDefault(true);
        }
        QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, i] {
            dialog.chosen = i;
            dialog.accept();
        });
        row->addWidget(button);
    }
    layout->addLayout(row);
    runInFront(dialog);
    return dialog.chosen;
}

std::optional<std::filesystem::path> QtPresetPanels::runSavePanel(PresetSavePanel& panel) {
    platform::assertMainThread("QtPresetPanels.runSavePanel");
    QFileDialog dialog;
    AccessoryLoan loan(panel.accessory);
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
        // The toolkit's own file dialog lays itself out on a grid: the accessory takes a row of
        // its own under everything else.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            grid->addWidget(panel.accessory, grid->rowCount(), 0, 1, grid->columnCount());
        } else if (dialog.layout()) {
            dialog.layout()->addWidget(panel.accessory);
        }
        panel.accessory->show();
        // The file list keeps room of its own above the accessory.
        dialog.resize(std::max(dialog.sizeHint().width(), fileListWidth),
                      panel.accessory->height() + fileListHeight);
    }
    QPointer<QFileDialog> weakDialog(&dialog);
    panel.onProposedFileNameChange = [weakDialog, &panel] {
        if (weakDialog) {
            weakDialog->selectFile(qText(panel.proposedFileName()));
        }
    };
    const int status = runInFront(dialog);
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
    return chosenFile(dialog, runInFront(dialog));
}

} // namespace vorlane
