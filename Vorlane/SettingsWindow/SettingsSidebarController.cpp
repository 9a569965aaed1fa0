#include "Vorlane/SettingsWindow/SettingsSidebarController.h"

#include "Hosting/Settings/OwnedSettingsSection.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/QtApplicationWindows.h"
#include "Platform/UI/QtInput.h"
#include "Vorlane/SettingsWindow/DetailViewController.h"
#include "Vorlane/SettingsWindow/HistoryListView.h"
#include "Vorlane/SettingsWindow/SettingsCustomViewFactory.h"
#include "Vorlane/SettingsWindow/SettingsListCatalog.h"
#include "Vorlane/SettingsWindow/SettingsListView.h"
#include "Vorlane/SettingsWindow/ShownSettingValues.h"
#include "Vorlane/SettingsWindow/SidebarViewController.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <utility>

namespace vorlane {

struct SettingsSidebarController::Shown {
    // The view of the list, which holds the list.
    QPointer<QWidget> historyList;
    // The destination on the pane, and what its controls show of each setting.
    std::optional<SettingsRenderedDestination> destination;
    std::shared_ptr<ShownSettingValues> values;
};

struct SettingsSidebarController::Window {
    QPointer<QWidget> window;
    // Among the program's own windows while it lives.
    std::shared_ptr<platform::Disposable> registration;
    QWidget* header = nullptr;
    QHBoxLayout* headerLayout = nullptr;
    QLabel* previewEnded = nullptr;
    QSplitter* split = nullptr;
};

namespace {

// The header strip's room above and below the step buttons, and the least it keeps above and
// below Apply and Cancel, which are taller.
constexpr int headerInset = 4;
constexpr int headerPairInset = 2;

// The window's top view: Tab and Shift-Tab follow the window's own links where the focused view
// has one, and the toolkit's order elsewhere. The pages' loop is linked again first, so a page
// shown since the last Tab is in it.
class SettingsWindowView final : public QWidget {
public:
    explicit SettingsWindowView(std::shared_ptr<SettingsKeyViewLoop> loop)
        : loop_(std::move(loop)) {}

    void setContent(QWidget* content) { content_ = content; }

    // Centred on its screen's free area and no larger than it, its least size cut to what that
    // area holds: on a small screen every edge of the window (the header's step buttons, the
    // page's scroll bar, the window manager's buttons) stays on screen. The window manager's
    // frame is known only once the window is mapped: until then it is counted as none, and the
    // window is fitted again as soon as it is known.
    void fitOnScreen(QSize least) {
        least_ = least;
        fitWhenFramed_ = false;
        const auto* screen = this->screen();
        if (screen == nullptr) {
            return;
        }
        const QRect area = screen->availableGeometry();
        // A closed window can hold a size the server reported while it was taken down (one
        // pixel square, seen under a window manager): it is fitted from its least size then.
        const QSize frameExtra = (frameGeometry().size() - size()).expandedTo(QSize(0, 0));
        const QSize room = (area.size() - frameExtra).expandedTo(QSize(1, 1));
        setMinimumSize(least.boundedTo(room));
        const QSize fitted = size().expandedTo(minimumSize()).boundedTo(room);
        if (fitted != size()) {
            resize(fitted);
        }
        QRect frame(frameGeometry().topLeft(), fitted + frameExtra);
        frame.moveCenter(area.center());
        move(frame.topLeft());
        fitWhenFramed_ = frameExtra.isNull();
    }

protected:
    bool event(QEvent* event) override {
        if (fitWhenFramed_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
            frameGeometry() != geometry()) {
            fitOnScreen(least_);
        }
        return QWidget::event(event);
    }

    bool focusNextPrevChild(bool next) override {
        if (content_) {
            loop_->recalculate(*content_);
        }
        if (QWidget* current = focusWidget()) {
            if (QWidget* target = loop_->target(*current, next)) {
                target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
        }
        return QWidget::focusNextPrevChild(next);
    }

private:
    std::shared_ptr<SettingsKeyViewLoop> loop_;
    QPointer<QWidget> content_;
    QSize least_;
    // Fitted while its frame was not known yet.
    bool fitWhenFramed_ = false;
};

// Page access as a settings port, for a window made without the coordinator's: each call reaches
// the callback given, and a missing one reads nothing and writes nothing.
class PageAccessSettings final : public SettingsEditing {
public:
    explicit PageAccessSettings(SettingsPageAccess access) : access_(std::move(access)) {}
    std::optional<std::string> settingText(const std::string& extensionID,
                                           const std::string& key) const override {
        return access_.configRead ? access_.configRead(extensionID, key) : std::nullopt;
    }
    void editSetting(const std::string& extensionID, const std::string& key,
                     const std::string& value) override {
        if (access_.configWrite) {
            access_.configWrite(extensionID, key, value);
        }
    }

private:
    SettingsPageAccess access_;
};

} // namespace

SettingsSidebarController::SettingsSidebarController(std::shared_ptr<const SettingsHostModel> model,
                                                     std::shared_ptr<SettingsEditing> ownedSettings,
                                                     std::weak_ptr<SettingsEditing> settings,
                                                     SettingsStepActions stepActions)
    : model_(std::move(model)), ownedSettings_(std::move(ownedSettings)),
      settings_(std::move(settings)), stepActions_(stepActions),
      stepHeader_(std::make_unique<SettingsStepHeaderControls>(std::move(stepActions))),
      keyViewLoop_(std::make_shared<SettingsKeyViewLoop>()),
      sidebar_(std::make_unique<SidebarViewController>(model_)),
      detail_(DetailViewController::make()), window_(std::make_unique<Window>()),
      shown_(std::make_unique<Shown>()) {
    platform::assertMainThread("SettingsSidebarController");
    auto& w = *window_;
    auto* windowView = new SettingsWindowView(keyViewLoop_);
    w.window = windowView;
    w.window->setObjectName(QStringLiteral("settings.window"));
    w.window->setWindowTitle(QString::fromLatin1(windowTitle));
    w.window->setMinimumSize(minimumWidth, minimumHeight);
    w.window->resize(minimumWidth, minimumHeight);
    w.registration = platform::registerApplicationWindow(*w.window);
    auto* layout = new QVBoxLayout(w.window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The window system draws no accessory in the title bar: the header is a strip of its own.
    w.header = new QWidget;
    w.header->setObjectName(QStringLiteral("settings.header"));
    w.headerLayout = new QHBoxLayout(w.header);
    w.headerLayout->addStretch(1);
    layout->addWidget(w.header);
    addHeaderAccessory(stepHeader_->view(), HeaderStripSlot::right);
    w.previewEnded = new QLabel(QString::fromLatin1(previewEndedNotice));
    w.previewEnded->setObjectName(QStringLiteral("settings.header.previewEnded"));
    w.previewEnded->hide();
    w.headerLayout->insertWidget(0, w.previewEnded, 0, Qt::AlignVCenter);
    // The strip is as tall as the step buttons and their margins, as tall with Apply and Cancel
    // as without them: the pair, when it comes, takes room from the margins, so neither the step
    // buttons nor the page below move.
    const int pair = stepHeader_->heightWithEveryButton();
    const int height = std::max(stepHeader_->stepBackButton().sizeHint().height() + 2 * headerInset,
                                pair + 2 * headerPairInset);
    const int above = (height - pair) / 2;
    w.headerLayout->setContentsMargins(8, above, 8, height - pair - above);
    w.header->setMinimumHeight(height);
    // The two step buttons go round between themselves; Tab never takes them into the pages.
    keyViewLoop_->link(stepHeader_->stepBackButton(), stepHeader_->stepForwardButton());
    keyViewLoop_->link(stepHeader_->stepForwardButton(), stepHeader_->stepBackButton());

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
    // The sidebar opens at its fitted width: every point it could take beyond that goes to the
    // pages, whose widest rows (a long label beside a fixed-width list) need it.
    w.split->setSizes({fitted, std::max(minimumWidth - fitted, 1)});
    layout->addWidget(w.split, 1);
    windowView->setContent(w.split);
    recalculateKeyViewLoop();
}

std::shared_ptr<SettingsSidebarController>
SettingsSidebarController::make(std::shared_ptr<const SettingsHostModel> model,
                                SettingsPageAccess access, SettingsStepActions stepActions) {
    auto owned = std::make_shared<PageAccessSettings>(std::move(access));
    std::weak_ptr<SettingsEditing> settings = owned;
    std::shared_ptr<SettingsSidebarController> controller(new SettingsSidebarController(
        std::move(model), std::move(owned), std::move(settings), std::move(stepActions)));
    controller->connectSidebar();
    // The sidebar selected its first row before anyone listened: show that entry now.
    const auto entries = controller->model_->entries();
    if (!entries.empty()) {
        controller->showEntry(entries.front());
    }
    return controller;
}

std::shared_ptr<SettingsSidebarController>
SettingsSidebarController::make(std::shared_ptr<const SettingsHostModel> model,
                                std::shared_ptr<const SettingsHostActions> actions,
                                SettingsStepActions stepActions, UnhandledKeyDown unhandledKeyDown,
                                std::weak_ptr<SettingsEditing> settings) {
    std::shared_ptr<SettingsEditing> owned;
    if (settings.expired()) {
        SettingsPageAccess access;
        if (actions) {
            // The pages reach the settings port the actions carry, held weakly.
            auto values = SettingValues::over(*actions);
            access.configRead = std::move(values.read);
            access.configWrite = std::move(values.write);
        }
        owned = std::make_shared<PageAccessSettings>(std::move(access));
        settings = owned;
    }
    std::shared_ptr<SettingsSidebarController> controller(new SettingsSidebarController(
        std::move(model), std::move(owned), std::move(settings), std::move(stepActions)));
    controller->actions_ = std::move(actions);
    controller->unhandledKeyDown_ = std::move(unhandledKeyDown);
    controller->connectSidebar();
    const auto entries = controller->model_->entries();
    if (!entries.empty()) {
        controller->showEntry(entries.front());
    }
    return controller;
}

SettingsSidebarController::~SettingsSidebarController() {
    // The window owns the panes' views; the panes let go of what their parents own. A list
    // ending with the window is reloaded no more.
    shown_->historyList = nullptr;
    window_->registration->dispose();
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

const std::vector<HeaderStripAccessory>& SettingsSidebarController::headerAccessories() const {
    return headerAccessories_;
}

void SettingsSidebarController::addHeaderAccessory(QWidget& view, HeaderStripSlot slot) {
    platform::assertMainThread("SettingsSidebarController::addHeaderAccessory");
    auto& layout = *window_->headerLayout;
    // The stretch between the two ends stays: left accessories go before it, right ones after.
    int stretch = 0;
    while (stretch < layout.count() && layout.itemAt(stretch)->spacerItem() == nullptr) {
        ++stretch;
    }
    if (slot == HeaderStripSlot::left) {
        layout.insertWidget(stretch, &view);
    } else {
        layout.insertWidget(stretch + 1, &view);
    }
    headerAccessories_.push_back({&view, slot});
}

QWidget& SettingsSidebarController::contentView() const {
    return *window_->split;
}

void SettingsSidebarController::recalculateKeyViewLoop() {
    platform::assertMainThread("SettingsSidebarController::recalculateKeyViewLoop");
    keyViewLoop_->recalculate(*window_->split);
}

bool SettingsSidebarController::makeFirstResponder(QWidget& view) {
    platform::assertMainThread("SettingsSidebarController::makeFirstResponder");
    if (view.window() != window_->window || !view.isEnabled() ||
        !view.isVisibleTo(window_->window) || view.focusPolicy() == Qt::NoFocus) {
        return false;
    }
    view.setFocus(Qt::OtherFocusReason);
    return window_->window->focusWidget() == &view;
}

QWidget* SettingsSidebarController::firstResponder() const {
    return window_->window ? window_->window->focusWidget() : nullptr;
}

namespace {

// Tells the controller when its window is about to close.
class CloseWatch : public QObject {
public:
    CloseWatch(QObject* window, std::function<void()> closing)
        : QObject(window), closing_(std::move(closing)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Close && closing_) {
            closing_();
        }
        return false;
    }

private:
    std::function<void()> closing_;
};

// Offers the key presses that came back up to the window untaken (every view inside let them
// go) to a handler; one it takes goes no further.
class UnhandledKeyWatch : public QObject {
public:
    UnhandledKeyWatch(QObject* window, std::function<bool(const QKeyEvent&)> offer)
        : QObject(window), offer_(std::move(offer)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != parent() || event->type() != QEvent::KeyPress || !offer_) {
            return false;
        }
        if (offer_(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        return false;
    }

private:
    std::function<bool(const QKeyEvent&)> offer_;
};

} // namespace

void SettingsSidebarController::connectSidebar() {
    const std::weak_ptr<SettingsSidebarController> weakSelf = weak_from_this();
    auto* watch = new CloseWatch(window_->window, [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->windowWillClose();
        }
    });
    window_->window->installEventFilter(watch);
    auto* keys = new UnhandledKeyWatch(window_->window, [weakSelf](const QKeyEvent& key) {
        const auto self = weakSelf.lock();
        if (!self || !self->unhandledKeyDown_) {
            return false;
        }
        const auto event = platform::keyEventFromQt(key);
        return event && self->unhandledKeyDown_(*event);
    });
    window_->window->installEventFilter(keys);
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

bool SettingsSidebarController::cancelActivePreview() {
    const auto& status = stepHeader_->appliedHistoryStatus();
    if (!status || !status->isActive) {
        return false;
    }
    if (stepActions_.cancelHistoryStep) {
        stepActions_.cancelHistoryStep();
    }
    stepHeader_->applyPresentation();
    const auto& after = stepHeader_->appliedHistoryStatus();
    return !after || !after->isActive;
}

void SettingsSidebarController::windowWillClose() {
    platform::assertMainThread("SettingsSidebarController::windowWillClose");
    cancelActivePreview();
    window_->previewEnded->hide();
}

void SettingsSidebarController::present() {
    platform::assertMainThread("SettingsSidebarController::present");
    stepHeader_->applyPresentation();
    recalculateKeyViewLoop();
    auto& window = *window_->window;
    static_cast<SettingsWindowView&>(window).fitOnScreen(QSize(minimumWidth, minimumHeight));
    window.show();
    window.raise();
    window.activateWindow();
}

void SettingsSidebarController::showDestination(const SettingsRenderedDestination& destination) {
    platform::assertMainThread("SettingsSidebarController::showDestination");
    const bool previewEnded = cancelActivePreview();
    renderDestination(destination);
    window_->previewEnded->setVisible(previewEnded);
}

void SettingsSidebarController::renderDestination(const SettingsRenderedDestination& destination) {
    // However it was reached (the sidebar, a result, a verb of the program), this is the page a
    // refresh renders again.
    currentEntryID_ = destination.id;
    // Every read and write of the page's controls, custom views and lists included, is noted, so
    // a change made elsewhere is told from the page's own.
    const auto values = std::make_shared<ShownSettingValues>();
    shown_->values = values;
    shown_->destination = destination;
    const SettingsControlFactory::Reader read =
        [values, settings = settings_](const std::string& extensionID, const std::string& key) {
            const auto port = settings.lock();
            auto value = port ? port->settingText(extensionID, key) : std::nullopt;
            values->noteRead(extensionID, key, value);
            return value;
        };
    // The controls edit the settings' port straight (in the program, the settings coordinator
    // itself), the page noting first what they show from now on.
    SettingsControlFactory::RowWriter rowWrite;
    rowWrite.settings = settings_;
    rowWrite.willWrite = [values](const std::string& extensionID, const std::string& key,
                                  const std::string& value) {
        values->noteWrite(extensionID, key, value);
    };
    // Custom views and lists write by extension and key, each write the same way.
    const SettingsControlFactory::Writer write = [rowWrite](const std::string& extensionID,
                                                            const std::string& key,
                                                            const std::string& value) {
        SettingsRowValueWriters::writeFixedValue(value, {extensionID, key}, rowWrite)();
    };
    const auto& pageActions = actions_;
    const auto& gate =
        destination.gateContextSections ? *destination.gateContextSections : destination.sections;
    const auto defaultsPage =
        SettingsSectionOwnership::page(destination.id, destination.title, gate);
    // Custom views and lists come from their factories over the program's actions; a window over
    // page access alone has none to feed them from.
    SettingsControlFactory::CustomViewMaker customView;
    auto listView = pageActions ? SettingsListCatalog::listViewMaker(pageActions, weak_from_this())
                                : SettingsControlFactory::ListViewMaker{};
    // A list the old page let go lives on until its deletion a turn later, no longer shown.
    shown_->historyList = nullptr;
    if (pageActions) {
        const std::weak_ptr<SettingsSidebarController> weakSelf = weak_from_this();
        customView = [weakSelf, pageActions, read, write](const std::string& viewKey) -> QWidget* {
            const auto self = weakSelf.lock();
            if (!self) {
                return nullptr;
            }
            auto* view =
                SettingsCustomViewFactory::makeView(viewKey, *pageActions, self, {read, write});
            if (HistoryListView::of(view) != nullptr) {
                self->shown_->historyList = view;
            }
            return view;
        };
    }
    detail_->buildExtensionPage(destination.id, destination.title, destination.sections,
                                defaultsPage, {},
                                DetailViewController::controllingKeys(destination.sections), read,
                                rowWrite, customView, listView);
}

void SettingsSidebarController::noteSettingChange(const std::string& extensionID,
                                                  const std::optional<std::string>& key) {
    const auto& values = shown_->values;
    if (!values) {
        return;
    }
    const auto port = settings_.lock();
    if (!key) {
        values->noteStoredAll(extensionID,
                              [&port](const std::string& owner, const std::string& field) {
                                  return port ? port->settingText(owner, field) : std::nullopt;
                              });
    } else if (values->shows(extensionID, *key)) {
        values->noteStored(extensionID, *key,
                           port ? port->settingText(extensionID, *key) : std::nullopt);
    }
}

void SettingsSidebarController::followSettingsChanges() {
    platform::assertMainThread("SettingsSidebarController::followSettingsChanges");
    if (!shown_->destination || !shown_->values) {
        return;
    }
    // The list of retained versions follows the preview itself, and a preview ends with the list
    // it started from: a page holding one is never rendered anew from here.
    if (historyList() != nullptr) {
        return;
    }
    const auto& controls = detail_->controlsByRowLabel();
    bool behind = shown_->values->isBehind();
    for (auto it = controls.begin(); !behind && it != controls.end(); ++it) {
        const auto* list = SettingsListView::of(it->second);
        behind = list != nullptr && !list->showsCurrentRows();
    }
    if (!behind) {
        return;
    }
    const auto destination = *shown_->destination;
    renderInPlace([&] { renderDestination(destination); });
}

void SettingsSidebarController::renderInPlace(const std::function<void()>& render) {
    const int scrolled = detail_->scrollOffset();
    std::optional<OwnedSettingsKey> focusedKey;
    if (QWidget* focus = firstResponder()) {
        for (const auto& [key, control] : detail_->controlsByRowLabel()) {
            if (control == focus || control->isAncestorOf(focus)) {
                focusedKey = key;
                break;
            }
        }
    }
    render();
    detail_->scrollTo(scrolled);
    if (focusedKey) {
        detail_->focusControl(focusedKey->extensionID, focusedKey->key);
    }
}

void SettingsSidebarController::setListServices(SettingsListServices services) {
    const QPointer<QWidget> window(window_->window);
    if (!services.bringToFront) {
        services.bringToFront = [window] {
            if (window) {
                window->raise();
                window->activateWindow();
            }
        };
    }
    listServices_ = std::move(services);
}

std::optional<std::vector<SettingsListRow>>
SettingsSidebarController::consentRow(const std::string& id) {
    if (!actions_) {
        return std::nullopt;
    }
    // The alert's loop may close the window or show another page: act on copies.
    const auto actions = actions_;
    const auto services = listServices_;
    return SettingsExtensionAlerts::consent(*actions, services, id);
}

void SettingsSidebarController::revealRow(const std::string& id) {
    if (actions_) {
        SettingsExtensionAlerts::reveal(*actions_, listServices_, id);
    }
}

std::optional<std::vector<SettingsListRow>>
SettingsSidebarController::removeRow(const std::string& id) {
    if (!actions_) {
        return std::nullopt;
    }
    const auto actions = actions_;
    const auto services = listServices_;
    return SettingsExtensionAlerts::remove(*actions, services, id);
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
    if (!platform::plantedFault("search-result-leaves-sidebar-selection")) {
        sidebar_->selectEntry(result.destinationID);
    }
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

std::optional<std::size_t> SettingsSidebarController::runAlert(const platform::Alert& alert) {
    // The alert's loop may close the window or show another page: act on a copy.
    const auto services = listServices_;
    if (!services.alerts) {
        return std::nullopt;
    }
    if (services.bringToFront) {
        services.bringToFront();
    }
    return services.alerts->runModal(alert).button;
}

HistoryListView* SettingsSidebarController::historyList() const {
    return HistoryListView::of(shown_->historyList.data());
}

void SettingsSidebarController::reloadHistoryList() {
    platform::assertMainThread("SettingsSidebarController::reloadHistoryList");
    if (auto* list = historyList()) {
        list->reloadRows();
    }
}

void SettingsSidebarController::refreshGeneralIfShown() {
    refreshIfShown(SettingsHostModel::generalID);
}

void SettingsSidebarController::refreshIfShown(std::string_view entryID) {
    if (currentEntryID_ == entryID) {
        // A change made elsewhere (a picture chosen in a file dialog) leaves the user where they
        // were on the page.
        renderInPlace([&] { showDestination(std::string(entryID)); });
    }
}

} // namespace vorlane
