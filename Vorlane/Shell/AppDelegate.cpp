// The application delegate: start-up, status menu, workspace observers, the reserve and
// termination.
#include "Vorlane/Shell/AppDelegate.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Geometry/BarGeometry.h"
#include "Hosting/Services/Grants.h"
#include "Hosting/Services/LaunchAtLogin.h"
#include "Hosting/Stores/StatusMenuNotice.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/FirstPicture.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TerminationMoments.h"
#include "Vorlane/Controller/SettingsBarPort.h"
#include "Vorlane/Controller/SettingsWindowExtensions.h"
#include "Vorlane/Controller/SettingsWindowPresets.h"
#include "Vorlane/SettingsWindow/SettingsHostPagesBuilder.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/Shell/PrimaryScreenMetrics.h"
#include "Vorlane/Shell/SettingsActions.h"

#include <chrono>
#include <utility>

namespace vorlane::shell {
namespace {

// Names of the two switches applySpaceReserve reads from the controller's chrome settings. Without
// a controller both count as on.
constexpr std::string_view reserveSpaceKey = "reserve-space";
constexpr std::string_view respectDragKey = "respect-deliberate-drag";

// Wall-clock time for stamps in log lines. It can jump when the clock is set, so durations are
// measured with steady_clock instead, as in paintAroundEdgeWalk.
std::int64_t wallMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

// The delegate has to live in a shared_ptr: startUp and nearly every callback take weak_from_this,
// which would be empty for an object held in any other way, and the callbacks would then silently
// do nothing.
std::shared_ptr<AppDelegate> AppDelegate::create(ShellDependencies dependencies) {
    return std::shared_ptr<AppDelegate>(new AppDelegate(std::move(dependencies)));
}

// The parameter has been moved from by the time preReleaseChannel_ is built, so that member reads
// the store out of deps_. This needs deps_ to be declared before it in the class.
AppDelegate::AppDelegate(ShellDependencies dependencies)
    : deps_(std::move(dependencies)), preReleaseChannel_(deps_.defaults) {}

ScreenMetrics AppDelegate::fallbackScreenMetrics() {
    // The namespace must be spelled out here and in the method below; the bare name would find the
    // member itself and recurse.
    return vorlane::fallbackScreenMetrics();
}

ScreenMetrics AppDelegate::primaryScreenMetrics() const {
    return vorlane::primaryScreenMetrics(deps_.screens.get());
}

// Runs once, in an order that matters: the config path before anything else may read it, the
// probes before anything is built, then world and controller, the callbacks between them, and only
// then their start. The reserve comes after the controller has started, since edge and zone are
// asked of it. Dependencies tested with an if may be missing; grants, minimizedLedger, statusItem,
// executor and reserve are used without a test and must be there.
void AppDelegate::startUp() {
    if (deps_.allowPanelDisplay) {
        deps_.allowPanelDisplay();
    }
    if (auto path = deps_.environment("VORLANE_CONFIG_OVERRIDE_PATH");
        path && deps_.setConfigOverridePath) {
        deps_.setConfigOverridePath(*path);
    }
    // A probe that takes the launch ends start-up here or just below, with no world, controller,
    // status item or observers made. The methods that can still be called must therefore cope with
    // a null controller_ and world_.
    if (deps_.probeRouter && deps_.probeRouter->takesLaunch()) {
        return;
    }
    if (deps_.launchProbeChain && deps_.launchProbeChain()) {
        return;
    }
    // Both requests hang on the first grant: with axTrust given and screen capture missing,
    // nothing is asked for at start, and the lack shows in the tooltip and the menu instead.
    if (!deps_.grants->isGranted(GrantKind::axTrust)) {
        deps_.grants->request(GrantKind::axTrust);
        deps_.grants->request(GrantKind::screenCapture);
    }
    if (deps_.application) {
        // An unset variable compares unequal to "1", so the accessory policy is the normal case.
        deps_.application->setActivationPolicy(deps_.environment("VORLANE_UITEST") == "1"
                                                   ? ApplicationPort::ActivationPolicy::regular
                                                   : ApplicationPort::ActivationPolicy::accessory);
    }
    const auto screen = primaryScreenMetrics();
    if (deps_.makeWorld) {
        world_ = deps_.makeWorld();
    }
    // The world gets its first reading before the controller is made and before wireCallbacks
    // connects the two, so the controller starts with that reading behind it.
    if (world_) {
        world_->refreshTick();
        world_->noteEdge();
    }
    if (deps_.makeController) {
        // The delegate owns the controller and the controller keeps these callbacks. A shared_ptr
        // captured in them would close a cycle and neither would ever be freed, hence the weak
        // pointer, locked on each call.
        std::weak_ptr<AppDelegate> weak = weak_from_this();
        controller_ = deps_.makeController(
            screen, ControllerCallbacks{[weak] {
                                            if (auto self = weak.lock()) {
                                                self->openSettings();
                                            }
                                        },
                                        [weak] {
                                            if (auto self = weak.lock()) {
                                                self->applySpaceReserve();
                                            }
                                        },
                                        [weak] { return renderedSettingsDestinations(weak); }});
    }
    // Connected before either side starts, so a change reported during start already has its
    // listener.
    wireCallbacks();
    if (controller_) {
        controller_->start();
    }
    if (world_) {
        world_->start();
    }
    deps_.minimizedLedger->start();
    // The tray icon is not part of the bar's picture, and finding the tray takes round trips to
    // the X server: it is put up once that picture is drawn.
    std::weak_ptr<AppDelegate> weakSelf = weak_from_this();
    platform::afterFirstPicture([weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->installStatusItem();
            // There may be no known state yet; the tooltip then waits for the recheck callback
            // further down, which sets it from the state it is handed.
            if (const auto current = self->deps_.grants->current()) {
                self->deps_.statusItem->setToolTip(toolTip(*current));
            }
        }
    });
    // An unset variable leaves the grouping as the controller has it, while any value other than
    // "1" turns it off.
    if (auto grouped = deps_.environment("VORLANE_GROUPED"); grouped && controller_) {
        controller_->setGrouping(*grouped == "1");
    }
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    deps_.grants->startRecheck([weak](GrantState state) {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        // A drag holds back just the bar's refresh. The tooltip and the menu below do not move
        // anything under the pointer and follow the new state at once.
        if (self->controller_ && !self->controller_->isDragActive()) {
            self->controller_->refreshFromSpaceChange();
        }
        self->deps_.statusItem->setToolTip(toolTip(state));
        self->deps_.statusItem->refreshMenu();
    });
    installUpdateController();
    installWorkspaceObservers();
    applySpaceReserve();
    if (deps_.startLiveProbeHooks) {
        deps_.startLiveProbeHooks(controller_);
    }
}

// Connects the world and the ledger of minimized windows to the bar. Changes of the roster go
// through refreshWhenIdle on a later turn, while a change of the frontmost window re-marks the
// active item directly. Each callback looks at controller_ again when it runs, since it may be
// absent.
void AppDelegate::wireCallbacks() {
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    if (world_) {
        world_->setCallbacks(
            [weak] {
                auto self = weak.lock();
                if (!self || !self->controller_) {
                    return;
                }
                platform::debugLog(
                    "admitted roster changed on a Tier A tick, re-projecting the bar");
                self->refreshWhenIdle(true);
            },
            [weak] {
                auto self = weak.lock();
                if (!self || !self->controller_) {
                    return;
                }
                platform::debugLog(
                    "frontmost window changed on a Tier A tick, re-marking the active item");
                self->controller_->markActiveItem();
            },
            [weak] {
                auto self = weak.lock();
                if (!self || !self->controller_) {
                    return;
                }
                platform::debugLog([&] {
                    return "[148b] onCaptureRosterChanged received at " +
                           std::to_string(wallMilliseconds());
                });
                self->refreshWhenIdle(true);
            });
    }
    // Cleared again in willTerminate before the ledger is stopped, so keep the two places
    // together.
    deps_.minimizedLedger->onChange = [weak] {
        auto self = weak.lock();
        if (self && self->controller_) {
            self->refreshWhenIdle(true);
        }
    };
}

// Posts the refresh rather than running it inside the callback that reported the change. Drag
// state and controller are read when the turn comes, not when it is posted, so a drag begun in
// between is respected. Calls are not merged: three calls post three turns, unlike
// noteLaunchChange.
void AppDelegate::refreshWhenIdle(bool alsoTower) {
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    deps_.executor->post([weak, alsoTower] {
        auto self = weak.lock();
        if (!self || !self->controller_) {
            return;
        }
        if (!self->controller_->isDragActive()) {
            self->controller_->refreshUnlessDragging();
        }
        // The tower is refreshed during a drag too; the drag check above covers just the bar.
        if (alsoTower) {
            self->controller_->refreshOpenTower();
        }
        // The status menu's notices come from what the bar just read; a tray host that read the
        // menu once is told of a change.
        self->deps_.statusItem->refreshMenu();
    });
}

// The status item keeps the builder and calls it with the menu to fill, so the rows are made from
// the state at that moment and not from the one at install time.
void AppDelegate::installStatusItem() {
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    deps_.statusItem->install([weak](platform::Menu& menu) {
        if (auto self = weak.lock()) {
            self->rebuildStatusMenu(menu);
        }
    });
}

std::string AppDelegate::toolTip(GrantState grants) {
    // The shell's grant state is copied field by field into the type the permission texts take. A
    // state that lacks nothing gives no reason, and the plain program name is shown.
    return PermissionsStatus::degradedReason(
               vorlane::GrantState{grants.axTrust, grants.screenCapture})
        .value_or("Vorlane");
}

// Fills the menu from scratch: notices first, a separator if there were any, the update rows,
// Settings, a separator and Quit. The actions hold the delegate weakly, because the menu may still
// be open or kept by the tray when the delegate goes.
void AppDelegate::rebuildStatusMenu(platform::Menu& menu) {
    if (!deps_.statusItem->isInstalled()) {
        return;
    }
    menu.items().clear();
    menu.setAutoenablesItems(false);
    const bool ax = deps_.grants->isGranted(GrantKind::axTrust);
    const bool capture = deps_.grants->isGranted(GrantKind::screenCapture);
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    // Holds the menu by reference, so it is for use within this call and must not be captured by a
    // row's action.
    auto disabledLine = [&menu](std::string title) {
        auto item = platform::MenuItem::row(std::move(title));
        item.enabled = false;
        menu.addItem(std::move(item));
    };
    // The controller supplies the facts about the bar; the lines that follow add what the delegate
    // knows itself. Without a controller the facts start out empty and those additions still show.
    StatusMenuNoticeFacts facts =
        controller_ ? controller_->statusNoticeFacts() : StatusMenuNoticeFacts{};
    if (deps_.defaults) {
        addSettingsWriteFailure(facts, *deps_.defaults);
    }
    facts.degradedReason = PermissionsStatus::degradedReason(vorlane::GrantState{ax, capture});
    facts.withoutWindowManager = deps_.withoutWindowManager;
    if (deps_.storeDamages) {
        facts.storeDamages = deps_.storeDamages();
    }
    // With no store to ask, the report counts as enabled.
    facts.reportDroppedSettingEnabled =
        !deps_.defaults || LaunchDropReportPreference(deps_.defaults).isEnabled();
    for (auto& notice : StatusMenuNoticeText::notices(facts)) {
        // The first branch that fits decides the row. A notice with a file needs revealFile as
        // well; lacking it, the notice falls through and normally ends as a disabled line. The
        // path is copied into the action since the notice goes with the loop, while the title can
        // be moved.
        if (notice.revealURL && deps_.revealFile) {
            menu.addItem(
                platform::MenuItem::row(std::move(notice.title), [weak, file = *notice.revealURL] {
                    if (auto self = weak.lock()) {
                        self->deps_.revealFile(file);
                    }
                }));
        } else if (notice.isCanvasResume) {
            menu.addItem(platform::MenuItem::row(std::move(notice.title), [weak] {
                const auto self = weak.lock();
                if (self && self->controller_) {
                    self->controller_->resumeSuspendedCanvas();
                }
            }));
        } else {
            disabledLine(std::move(notice.title));
        }
    }
    if (!menu.items().empty()) {
        menu.addItem(platform::MenuItem::separator());
    }
    // During a download the progress line and the cancel row stand in place of the check row, so a
    // second check cannot be started from here. Without an update controller neither form appears.
    if (updateController_ && updateController_->download()) {
        // A download under way says how far it came, and can be stopped from here.
        disabledLine(UpdateController::downloadLine(*updateController_->download()));
        menu.addItem(
            platform::MenuItem::row(std::string(UpdateController::cancelDownloadTitle), [weak] {
                const auto self = weak.lock();
                if (self && self->updateController_) {
                    self->updateController_->cancelDownload();
                }
            }));
    } else if (updateController_) {
        menu.addItem(platform::MenuItem::row("Check for Updates\u2026", [weak] {
            if (auto self = weak.lock()) {
                self->checkForUpdates();
            }
        }));
    }
    menu.addItem(platform::MenuItem::row("Settings\u2026", [weak] {
        if (auto self = weak.lock()) {
            self->openSettings();
        }
    }));
    menu.addItem(platform::MenuItem::separator());
    menu.addItem(platform::MenuItem::row("Quit Vorlane", [weak] {
        if (auto self = weak.lock()) {
            self->requestQuit();
        }
    }));
}

// Both sources are optional. What observing returns is kept in members and disposed in
// willTerminate, which is how the callbacks are ended.
void AppDelegate::installWorkspaceObservers() {
    if (deps_.workspace) {
        std::weak_ptr<AppDelegate> weak = weak_from_this();
        observerTokens_.push_back(
            deps_.workspace->observe([weak](const platform::WorkspaceEvent& event) {
                if (auto self = weak.lock()) {
                    self->handleWorkspaceEvent(event);
                }
            }));
    }
    if (deps_.screens) {
        std::weak_ptr<AppDelegate> weak = weak_from_this();
        screenParamsObserver_ = deps_.screens->onChange([weak] {
            if (auto self = weak.lock()) {
                self->handleScreenParametersChanged();
            }
        });
    }
}

std::size_t AppDelegate::observerCount() const {
    // The screen observer is held apart from the workspace tokens and counts as one: with both
    // sources present the answer is 2, after willTerminate it is 0.
    return observerTokens_.size() + (screenParamsObserver_ ? 1 : 0);
}

void AppDelegate::handleWorkspaceEvent(const platform::WorkspaceEvent& event) {
    using Kind = platform::WorkspaceEventKind;
    // Copied out as optionals, because an event may name no application and an application may
    // lack a bundle id. Each case below decides for itself which of the two it can do without.
    std::optional<std::string> bundleID;
    std::optional<std::int32_t> pid;
    if (event.application) {
        bundleID = event.application->bundleID;
        pid = event.application->pid;
    }
    switch (event.kind) {
    case Kind::willLaunch:
    case Kind::terminated:
        if (!bundleID) {
            return;
        }
        noteLaunchChange(event.kind, *bundleID);
        return;
    case Kind::launched:
        // Handed over at once, ahead of the posted refresh, and before the bundle id is looked at,
        // so a program without an id still has its pid noted.
        if (pid && controller_) {
            controller_->setJustLaunchedPID(*pid);
        }
        if (!bundleID) {
            return;
        }
        noteLaunchChange(event.kind, *bundleID);
        return;
    case Kind::activated:
        handleApplicationActivated(pid);
        return;
    case Kind::activeSpaceChanged:
        handleActiveSpaceChanged();
        return;
    }
}

void AppDelegate::noteLaunchChange(platform::WorkspaceEventKind kind, const std::string& bundleID) {
    // A session that closes, or a script that starts many programs, brings a change for each
    // application in one turn: each is noted in order, and the bar is refreshed once for all of
    // them, so it stays free for input rather than running a whole refresh per application.
    pendingLaunchChanges_.emplace_back(kind, bundleID);
    // The list doubles as the flag for a posted turn: the change that makes it one long posts,
    // later ones just join. Three changes in a row give sizes 1, 2 and 3 and one post.
    if (pendingLaunchChanges_.size() > 1) {
        return;
    }
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    deps_.executor->post([weak] {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        // Emptied before the changes are handled, and even when there is no controller. A change
        // noted meanwhile then finds an empty list and posts a turn of its own; if entries were
        // left behind, the size test above would keep any further turn from being posted.
        const auto changes = std::exchange(self->pendingLaunchChanges_, {});
        if (!self->controller_) {
            return;
        }
        for (const auto& [kind, id] : changes) {
            if (kind == platform::WorkspaceEventKind::willLaunch) {
                self->controller_->noteWillLaunch(id);
            } else {
                // Both a finished launch and a termination end up here: either way the application
                // is no longer launching.
                self->controller_->noteLaunchEnded(id);
            }
        }
        // The notes above are taken in even during a drag; just the redraw is held back.
        if (!self->controller_->isDragActive()) {
            self->controller_->refreshAndFlush();
        }
    });
}

// The reserve and the grants are brought up to date within the event, while focus and painting
// wait for later turns. The focus turn is posted first so that it is ahead of the paint, and it is
// left out when the event named no process.
void AppDelegate::handleApplicationActivated(std::optional<std::int32_t> pid) {
    applySpaceReserve();
    deps_.grants->recheck();
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    if (pid) {
        deps_.executor->post([weak, pid = *pid] {
            auto self = weak.lock();
            if (self && self->controller_) {
                self->controller_->focusApplicationActivated(pid);
            }
        });
    }
    deps_.executor->post([weak] {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        // Runs twice, before and after the walk, and asks about the drag each time, since one may
        // have begun or ended in between.
        auto paint = [&self] {
            if (self->controller_ && !self->controller_->isDragActive()) {
                self->controller_->refreshAndFlush();
            }
        };
        self->paintAroundEdgeWalk(paint, [](long long milliseconds) {
            platform::debugLog([&] {
                return "activation Tier B AX walk finished in " + std::to_string(milliseconds) +
                       " ms, after the paint";
            });
        });
    });
}

// Like an application activation, but without focus or grants, and with the controller's own
// refresh for a space change. The reserve is applied at once and the painting is posted.
void AppDelegate::handleActiveSpaceChanged() {
    platform::debugLog([&] {
        return "[148] activeSpaceDidChangeNotification fired at " +
               std::to_string(wallMilliseconds());
    });
    applySpaceReserve();
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    deps_.executor->post([weak] {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        // A drag in flight keeps the bar as it is: the drop target must not move under it.
        auto paint = [&self] {
            if (self->controller_ && !self->controller_->isDragActive()) {
                self->controller_->refreshFromSpaceChange();
            }
        };
        self->paintAroundEdgeWalk(paint, [](long long milliseconds) {
            platform::debugLog([&] {
                return "space-change Tier B AX walk finished in " + std::to_string(milliseconds) +
                       " ms, after the instant paint";
            });
            platform::debugLog([&] {
                return "[148] refreshFromSpaceChange call site reached at " +
                       std::to_string(wallMilliseconds());
            });
        });
    });
}

// Paints at once from what is already known, lets the world take its slower reading, then paints
// again with what that found. The paint function must therefore bear being run twice. The time
// handed to walked covers the reading alone, without either paint, in whole milliseconds cut off
// downwards: 12.9 ms is reported as 12.
void AppDelegate::paintAroundEdgeWalk(const std::function<void()>& paint,
                                      const std::function<void(long long)>& walked) {
    paint();
    const auto started = std::chrono::steady_clock::now();
    if (world_) {
        world_->noteEdge();
    }
    walked(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 started)
               .count());
    paint();
}

void AppDelegate::handleScreenParametersChanged() {
    if (controller_) {
        controller_->updateScreen(primaryScreenMetrics());
    }
}

void AppDelegate::openSettings() {
    platform::assertMainThread("AppDelegate::openSettings");
    // When a replacement is given it takes over entirely, and no window is made here.
    if (deps_.openSettings) {
        deps_.openSettings();
        return;
    }
    // The window is made on the first call and kept, so later calls bring the same one forward. If
    // there is no bar yet nothing is stored, and the next call tries again.
    if (!settingsWindow_) {
        const auto bar = controller_ ? controller_->settingsBar() : nullptr;
        if (!bar) {
            return;
        }
        // A bar was found, so controller_ is set, which makeSettingsWindow counts on. The window's
        // settings may already be gone; lock then gives null, and the parts that need them are
        // skipped.
        settingsWindow_ = makeSettingsWindow(*bar, controller_->windowSettings().lock());
    }
    settingsWindow_->present();
}

std::shared_ptr<SettingsSidebarController>
AppDelegate::makeSettingsWindow(SettingsBarPort& bar,
                                const std::shared_ptr<SettingsWindowSettings>& settings) {
    // The callbacks below reach the window through the delegate's settingsWindow_, which
    // openSettings assigns after this method returns. A change reported while the window is still
    // being built finds it null and is dropped.
    const std::weak_ptr<AppDelegate> weak = weak_from_this();
    auto actions = std::make_shared<const SettingsHostActions>(makeSettingsActions(weak));
    auto model = makeSettingsHostModel(bar.panes(), actions);
    // The undo steps are named by the labels of the rows the window declares.
    if (settings) {
        // The reader holds the model by shared_ptr, so the model lives as long as the settings
        // keep this function, and it hands out copies of the sections as they are at the time of
        // the call.
        settings->setDeclaredSectionsRead([model] {
            std::vector<OwnedSettingsSection> sections;
            for (const auto& destination : model->destinations()) {
                sections.insert(sections.end(), destination.sections.begin(),
                                destination.sections.end());
            }
            return sections;
        });
    }
    // The bar's key combinations work while the window is in front; once the bar is gone no
    // key counts as taken.
    auto window = SettingsSidebarController::make(
        std::move(model), std::move(actions), makeSettingsStepActions(weak),
        [weak](const platform::Event& event) {
            const auto self = weak.lock();
            const auto bar = self && self->controller_ ? self->controller_->settingsBar() : nullptr;
            return bar && bar->handleKeymapKeyDown(event);
        },
        controller_->settingsEditing());
    // The extension rows confirm through the program's alerts and reveal through its file
    // manager.
    window->setListServices({deps_.alerts, {}, [weak](const std::string& path) {
                                 const auto self = weak.lock();
                                 if (self && self->deps_.revealFile) {
                                     self->deps_.revealFile(std::filesystem::path(path));
                                 }
                             }});
    const auto refreshStepHeader = [weak] {
        const auto self = weak.lock();
        if (self && self->settingsWindow_) {
            self->settingsWindow_->stepHeader().applyPresentation();
        }
    };
    if (settings) {
        settings->setOnUndoHistoryChange(refreshStepHeader);
    }
    // Whatever changed a setting (an undo or redo, a retained version applied, a loaded file,
    // another window), the page shown takes note at once and follows on a later turn, once for
    // however many changes came in between.
    const auto followPending = std::make_shared<bool>(false);
    if (settings) {
        settings->setOnSettingsChange([weak, followPending](const std::string& extensionID,
                                                            const std::optional<std::string>& key) {
            const auto self = weak.lock();
            if (!self || !self->settingsWindow_) {
                return;
            }
            // Noted for each change, before the test for a pending turn, so no key is lost when
            // the follow-ups are merged: three changes in one turn give three notes and one
            // follow.
            self->settingsWindow_->noteSettingChange(extensionID, key);
            if (*followPending) {
                return;
            }
            *followPending = true;
            // The flag is lowered before the page follows. A change that following itself brings
            // about then posts another turn instead of being taken for one already covered.
            self->deps_.executor->post([weak, followPending] {
                *followPending = false;
                const auto self = weak.lock();
                if (self && self->settingsWindow_) {
                    self->settingsWindow_->followSettingsChanges();
                }
            });
        });
    }
    // A preview moved from the header, or ended elsewhere, shows in the list of versions too.
    if (const auto presets = controller_->windowPresets()) {
        presets->setOnHistoryPreviewChange([weak] {
            const auto self = weak.lock();
            if (self && self->settingsWindow_) {
                self->settingsWindow_->stepHeader().applyPresentation();
                self->settingsWindow_->reloadHistoryList();
            }
        });
    }
    // Renders the page of the entry again, if it is shown, on a later turn: the change may come
    // from a verb of the very page that would be rebuilt.
    const auto refreshLater = [weak](std::string entryID) {
        return [weak, entryID = std::move(entryID)] {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            self->deps_.executor->post([weak, entryID] {
                const auto self = weak.lock();
                if (self && self->settingsWindow_) {
                    self->settingsWindow_->refreshIfShown(entryID);
                }
            });
        };
    };
    // A runner's extension set up, failed or quarantined shows on its row at once.
    if (const auto extensions = controller_->windowExtensions()) {
        extensions->setOnExtensionStatusChange(
            refreshLater(std::string(SettingsHostModel::extensionsID)));
    }
    // The Background page's media line reads the summary again once the media is measured or
    // its canvas fails.
    if (settings) {
        settings->setOnBackgroundSummaryChange(refreshLater(builtin::materials));
    }
    return window;
}

// Works out edge, zone and switches from the controller, or from defaults without one, writes them
// to the reserve and then subscribes or unsubscribes. It is run again at start, on activation, on
// a space change and when the controller's callback asks, so it has to give the same outcome when
// repeated.
void AppDelegate::applySpaceReserve() {
    const DockEdge edge = controller_ ? controller_->edge() : DockEdge{};
    const auto screen = primaryScreenMetrics();
    bool enabled = controller_ ? controller_->chromeSetting(std::string(reserveSpaceKey)) : true;
    // A bar that hides itself keeps no strip, whatever the setting says.
    if (controller_ && controller_->currentPresenceMode() == BarPresenceMode::autoHide) {
        enabled = false;
    }
    std::optional<platform::Rect> zone;
    if (controller_) {
        zone = controller_->reservedZone(screen);
    }
    // With no controller, or none of its zones to use, the zone is computed from where a bar of
    // the default thickness would stand on this edge. A missing thickness counts as 0.
    if (!zone) {
        const double thickness = deps_.defaultThickness ? deps_.defaultThickness() : 0.0;
        zone =
            BarGeometry::reservedZone(BarGeometry::barFrame(edge, screen, thickness), 0.0, screen);
    }
    if (controller_ && deps_.declareReservedZone) {
        // The window manager keeps new and maximized windows out of the strip; the reserve below
        // also trims those moved into it, which a window manager lets stand.
        deps_.declareReservedZone(enabled ? zone : std::nullopt, edge, screen);
    }
    // The fields are written before anything subscribes, because the deferred work below reads the
    // reserve as it stands when it runs. Edge and zone are kept up to date even while the reserve
    // is off.
    auto& reserve = *deps_.reserve;
    reserve.enabled = enabled;
    reserve.currentEdge = edge;
    reserve.currentZone = zone;
    reserve.respectsDeliberateDrag =
        controller_ ? controller_->chromeSetting(std::string(respectDragKey)) : true;
    if (enabled) {
        // Trimming the frontmost window out of the strip reads that window and the pointer: round
        // trips, which wait while the window manager takes the just-mapped bar in, for nothing
        // the bar's picture shows. Until that picture is drawn they wait for it, and then follow
        // the reserve as it stands (a later apply may have turned it off meanwhile).
        platform::afterFirstPicture([weak = std::weak_ptr<ReserveCoordinatorPort>(deps_.reserve)] {
            const auto current = weak.lock();
            if (current && current->enabled) {
                current->subscribeToFrontmost();
                current->reserveFrontmostWindow();
            }
        });
    } else {
        // The retry state goes with the subscription, so switching the reserve on again starts
        // with no process to retry and a failure count of 0.
        reserve.unsubscribe();
        reserve.subscribeRetryPID.reset();
        reserve.subscribeFailureCount = 0;
    }
}

// With a controller the answer is later: its shutdown runs first, and the callback then tears down
// and ends the application. The flag makes a second request, such as Quit chosen twice, wait for
// the same shutdown instead of starting another. With no controller and nothing under way there is
// nothing to wait for.
TerminateReply AppDelegate::shouldTerminate() {
    if (controller_) {
        if (!terminationInFlight_) {
            terminationInFlight_ = true;
            std::weak_ptr<AppDelegate> weak = weak_from_this();
            // A second owner for the length of these calls, so the controller stays alive even if
            // the member is reset meanwhile.
            auto controller = controller_;
            controller->revealFocusHiddenApplications();
            controller->shutdown([weak] {
                if (auto self = weak.lock()) {
                    self->willTerminate();
                    if (self->deps_.application) {
                        self->deps_.application->terminate(0);
                    }
                }
            });
            // The bar's save is queued, not run: the end is accepted and deferred until it is.
            platform::announceTermination(platform::TerminationMoment::deferred);
        }
        return TerminateReply::later;
    }
    return terminationInFlight_ ? TerminateReply::later : TerminateReply::now;
}

void AppDelegate::requestQuit() {
    // On later there is nothing to do here, as the shutdown callback takes the same two steps once
    // the controller is done.
    if (shouldTerminate() == TerminateReply::now) {
        willTerminate();
        if (deps_.application) {
            deps_.application->terminate(0);
        }
    }
}

void AppDelegate::willTerminate() {
    // Several paths lead here, among them requestQuit and the shutdown callback, so a repeated
    // call must change nothing.
    if (tornDown_) {
        return;
    }
    tornDown_ = true;
    // Before anything goes: whoever waits for the end sees the bar as it saved itself.
    platform::announceTermination(platform::TerminationMoment::willTerminate);
    // The event sources go first, so no workspace or screen event starts work on parts that are
    // being stopped below.
    for (auto& token : observerTokens_) {
        token->dispose();
    }
    observerTokens_.clear();
    if (screenParamsObserver_) {
        screenParamsObserver_->dispose();
        screenParamsObserver_.reset();
    }
    auto& reserve = *deps_.reserve;
    reserve.enabled = false;
    reserve.unsubscribe();
    reserve.subscribeRetryPID.reset();
    reserve.subscribeFailureCount = 0;
    // Dropped before the stop, so a change reported while stopping posts no refresh.
    deps_.minimizedLedger->onChange = nullptr;
    deps_.minimizedLedger->stop();
    deps_.statusItem->remove();
    // The world's callbacks drive the controller, so the world is stopped before it.
    if (world_) {
        world_->stop();
    }
    if (controller_) {
        controller_->stop();
    }
    // The bar's own settings that could not be saved get their last chance.
    if (deps_.defaults) {
        deps_.defaults->retryPendingWrite();
    }
}

bool AppDelegate::changeLaunchAtLogin(bool enabled) {
    if (!deps_.launchAtLogin) {
        return false;
    }
    if (auto error = deps_.launchAtLogin->setEnabled(enabled)) {
        platform::debugLog([&] { return "launch-at-login change failed: " + *error; });
        showLaunchAtLoginFailureAlert();
    }
    // Reads the state back instead of returning the wish: after a failed change the caller gets
    // what is really in force and can set its switch accordingly.
    return deps_.launchAtLogin->isEnabled();
}

void AppDelegate::installUpdateController() {
    // Without a maker updateController_ stays null, which the menu and checkForUpdates both test
    // for.
    if (!deps_.makeUpdater) {
        return;
    }
    updateChannelDelegate_ = std::make_shared<UpdateChannelDelegate>(preReleaseChannel_);
    updateController_ = UpdateController::create(
        UpdateControllerDependencies{deps_.executor, deps_.alerts, deps_.makeUpdater,
                                     deps_.programName, deps_.relaunch},
        updateChannelDelegate_);
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    // Asks the tray to read the menu again, so the progress line and the switch between check and
    // cancel rows follow the download.
    updateController_->setOnDownloadChange([weak] {
        if (const auto self = weak.lock()) {
            self->deps_.statusItem->refreshMenu();
        }
    });
}

void AppDelegate::checkForUpdates() {
    if (updateController_) {
        updateController_->checkForUpdates();
    }
}

void AppDelegate::showLaunchAtLoginFailureAlert() {
    // With no way to show an alert the failure is still in the debug log, and the caller still
    // gets the true state back.
    if (!deps_.alerts) {
        return;
    }
    platform::Alert alert;
    alert.style = platform::AlertStyle::warning;
    alert.messageText = "Could not change launch at login";
    alert.informativeText = "The system did not apply the change. You can set Vorlane to open at "
                            "login in your desktop's startup applications.";
    alert.buttons = {platform::AlertButton{"OK"}};
    deps_.alerts->runModal(alert);
}

// Takes the delegate weakly so that a caller may keep it past the delegate's life; a delegate that
// is gone answers false, as does the reader below.
bool writeLaunchAtLogin(const std::weak_ptr<AppDelegate>& delegate, bool enabled) {
    if (auto self = delegate.lock()) {
        return self->changeLaunchAtLogin(enabled);
    }
    return false;
}

bool readLaunchAtLogin(const std::weak_ptr<AppDelegate>& delegate) {
    auto self = delegate.lock();
    return self && self->launchAtLoginEnabled();
}

} // namespace vorlane::shell
