#include "Vorlane/SettingsWindow/SettingsSidebarController.h"

#include "Hosting/Settings/OwnedSettingsSection.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/SettingsWindow/DetailViewController.h"
#include "Vorlane/SettingsWindow/SidebarViewController.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QSplitter>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>

namespace vorlane {

struct SettingsSidebarController::Window {
    QPointer<QWidget> window;
    QWidget* header = nullptr;
    QSplitter* split = nullptr;
};

SettingsSidebarController::SettingsSidebarController(std::shared_ptr<const SettingsHostModel> model,
                                                     SettingsPageAccess access)
    : model_(std::move(model)), access_(std::move(access)),
      sidebar_(std::make_unique<SidebarViewController>(model_)),
      detail_(DetailViewController::make()), window_(std::make_unique<Window>()) {
    platform::assertMainThread("SettingsSidebarController");
    auto& w = *window_;
    w.window = new QWidget;
    w.window->setObjectName(QStringLiteral("settings.window"));
    w.window->setWindowTitle(QString::fromLatin1(windowTitle));
    w.window->setMinimumSize(minimumWidth, minimumHeight);
    w.window->resize(minimumWidth, minimumHeight);
    auto* layout = new QVBoxLayout(w.window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The window system draws no accessory in the title bar: the header is a strip of its own.
    w.header = new QWidget;
    w.header->setObjectName(QStringLiteral("settings.header"));
    auto* headerLayout = new QHBoxLayout(w.header);
    headerLayout->setContentsMargins(8, 4, 8, 4);
    headerLayout->addStretch(1);
    layout->addWidget(w.header);

    const int fitted = sidebar_->fittingSidebarWidth();
    sidebar_->view().setMinimumWidth(fitted);
    sidebar_->view().setMaximumWidth(fitted + sidebarSlack);
    w.split = new QSplitter(Qt::Horizontal);
    w.split->setChildrenCollapsible(false);
    w.split->setHandleWidth(1);
    w.split->addWidget(&sidebar_->view());
    w.split->addWidget(&detail_->paneView());
    w.split->setStretchFactor(0, 0);
    w.split->setStretchFactor(1, 1);
    layout->addWidget(w.split, 1);
}

std::shared_ptr<SettingsSidebarController>
SettingsSidebarController::make(std::shared_ptr<const SettingsHostModel> model,
                                SettingsPageAccess access) {
    std::shared_ptr<SettingsSidebarController> controller(
        new SettingsSidebarController(std::move(model), std::move(access)));
    controller->connectSidebar();
    // The sidebar selected its first row before anyone listened: show that entry now.
    const auto entries = controller->model_->entries();
    if (!entries.empty()) {
        controller->showEntry(entries.front());
    }
    return controller;
}

SettingsSidebarController::~SettingsSidebarController() {
    // The window owns the panes' views; the panes let go of what their parents own.
    if (window_->window) {
        delete window_->window;
    }
}

QWidget& SettingsSidebarController::window() const {
    return *window_->window;
}

QWidget& SettingsSidebarController::headerStrip() const {
    return *window_->header;
}

void SettingsSidebarController::connectSidebar() {
    const std::weak_ptr<SettingsSidebarController> weakSelf = weak_from_this();
    sidebar_->onSelect = [weakSelf](const SettingsHostModel::Entry& entry) {
        if (const auto self = weakSelf.lock()) {
            self->showEntry(entry);
        }
    };
    sidebar_->onSelectResult = [weakSelf](const SettingsSearchResult& result) {
        if (const auto self = weakSelf.lock()) {
            self->openSearchResult(result);
        }
    };
}

void SettingsSidebarController::showEntry(const SettingsHostModel::Entry& entry) {
    platform::assertMainThread("SettingsSidebarController::showEntry");
    currentEntryID_ = entry.id;
    if (const auto child = model_->firstChild(entry.id)) {
        showEntry(*child);
        return;
    }
    if (const auto destination = model_->destination(entry)) {
        showDestination(*destination);
        return;
    }
    detail_->showPlaceholder(entry.title, "");
}

void SettingsSidebarController::showDestination(const SettingsRenderedDestination& destination) {
    platform::assertMainThread("SettingsSidebarController::showDestination");
    const auto& gate =
        destination.gateContextSections ? *destination.gateContextSections : destination.sections;
    const auto defaultsPage =
        SettingsSectionOwnership::page(destination.id, destination.title, gate);
    // Custom views and lists are made by their own factories; until those exist, a custom or
    // list row shows its label.
    detail_->buildExtensionPage(destination.id, destination.title, destination.sections,
                                defaultsPage, {},
                                DetailViewController::controllingKeys(destination.sections),
                                access_.configRead, access_.configWrite, {}, {});
}

void SettingsSidebarController::openSearchResult(const SettingsSearchResult& result) {
    platform::assertMainThread("SettingsSidebarController::openSearchResult");
    const auto entry = model_->entry(result.destinationID);
    if (!entry) {
        return;
    }
    const auto destination = model_->destination(*entry);
    if (!destination) {
        return;
    }
    currentEntryID_ = entry->id;
    sidebar_->selectEntry(result.destinationID);
    showDestination(*destination);
    detail_->revealControl(result.extensionID, result.rowKey);
}

void SettingsSidebarController::showDestination(const std::string& destinationID) {
    const auto entry = model_->entry(destinationID);
    const auto destination = entry ? model_->destination(*entry) : std::nullopt;
    if (!destination) {
        detail_->showPlaceholder(destinationID, "");
        return;
    }
    showDestination(*destination);
}

void SettingsSidebarController::refreshGeneralIfShown() {
    if (currentEntryID_ == SettingsHostModel::generalID) {
        showDestination(std::string(SettingsHostModel::generalID));
    }
}

} // namespace vorlane
