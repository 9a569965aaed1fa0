// The bar's one verb router: made over the live windows and trash, its handler slots bound to the
// controller (held weakly, so a slot does nothing once the controller is gone) and to the live
// application and file services.
#include "Vorlane/Controller/BarController.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Interaction/FileVerbBehavior.h"
#include "Hosting/Verbs/ApplicationKeepMenu.h"
#include "Platform/UI/OpenPanels.h"
#include "Sources/Applications/KeptApplications.h"
#include "Sources/Files/FileUrl.h"
#include "Vorlane/Controller/FocusModeController.h"
#include "Vorlane/Input/VerbRouter.h"

namespace vorlane {
namespace {

// "Open With…": the user picks an application's desktop entry, which then opens the file;
// a cancelled panel opens nothing.
platform::Task<void> openWithChosen(std::shared_ptr<DocumentWorkspace> files,
                                    std::shared_ptr<platform::OpenPanelPresenter> panels,
                                    std::string fileURL) {
    const OpenPanelConfiguration panel = FileVerbBehavior::makeOpenWithPanel();
    const platform::OpenPanelRequest request{panel.directory, panel.prompt, panel.message,
                                             panel.allowedContentTypes};
    std::optional<std::string> application;
    // Without a chosen path `application` stays empty and is still handed on, so the no-choice
    // case is settled in openWithChoice and not here.
    if (const auto chosen = panels->runModal(request)) {
        application = FileUrl::fromPath(*chosen);
    }
    co_await FileVerbBehavior::openWithChoice(std::move(files), std::move(fileURL),
                                              std::move(application));
}

// A free coroutine with its parameters taken by value, so they live in its own frame and outlast
// the call that started it.
platform::Task<std::optional<SourceItem>> liveSourceItem(std::weak_ptr<BarController> weak,
                                                         ItemIdentity identity) {
    // The locked pointer also stays in the frame, which keeps the controller alive while the
    // awaited lookup is suspended.
    const auto controller = weak.lock();
    if (!controller) {
        co_return std::nullopt;
    }
    co_return co_await controller->sourceItem(std::move(identity), std::nullopt);
}

} // namespace

// Fills the slots of a router that must already exist, since `verbs_` is dereferenced unchecked.
// The controller must already be owned by a shared pointer: called from the constructor,
// weak_from_this would give an empty pointer and the slots that lock it would do nothing.
void BarController::bindVerbHooks() {
    const std::weak_ptr<BarController> self = weak_from_this();
    auto& verbs = *verbs_;
    // The lambda only forwards to the coroutine. Were it a coroutine itself, its capture would
    // stay in the closure and not in the frame, and would dangle if the slot were replaced during
    // a lookup.
    verbs.liveItemResolver = [self](ItemIdentity identity) {
        return liveSourceItem(self, std::move(identity));
    };
    verbs.focusAddToSet = [self](const ItemIdentity& identity) {
        const auto controller = self.lock();
        // Focus mode is looked up at each call and not at binding, so the slot follows whether the
        // controller has one at that moment.
        if (controller && controller->focusMode_) {
            controller->focusMode_->addToVisibleSet(identity);
        }
    };
    verbs.focusToggleNeverHide = [self](const ItemIdentity& identity) {
        const auto controller = self.lock();
        if (controller && controller->focusMode_) {
            controller->focusMode_->toggleNeverHide(identity);
        }
    };
    // Without the service the slot keeps whatever it held before.
    if (services_.applicationVerbs) {
        verbs.applicationVerb = input::applicationVerbsThrough(services_.applicationVerbs);
    }
    verbs.toggleApplicationKept = [self](const ItemIdentity& identity) {
        const auto controller = self.lock();
        // An identity that yields no bundle ID is not an application to keep, so the toggle
        // ignores it.
        const auto bundle = ApplicationKeepMenu::bundleID(identity);
        if (!controller || !bundle) {
            return;
        }
        // The present state is read from the launcher's membership when the verb runs, then
        // inverted: a kept application is passed on with false, one not kept with true. Nothing is
        // remembered between two toggles.
        const bool kept = KeptApplications::isKept(
            controller->membershipStore_->current(builtin::launcherSource, ContextKey{}), *bundle);
        controller->setKeptInBar(*bundle, !kept);
    };
    // The three folder slots share one shape: each writes one choice for the one folder item into
    // the controller's item preferences, under the folder source.
    verbs.folderSortKeyWrite = [self](FolderSortKey key, const ItemIdentity& identity) {
        if (const auto controller = self.lock()) {
            FolderExpansionOverride::setSortKey(key, identity, builtin::folderSource,
                                                *controller->itemPreferenceStore_);
        }
    };
    verbs.folderSortDirectionWrite = [self](FolderSortDirection direction,
                                            const ItemIdentity& identity) {
        if (const auto controller = self.lock()) {
            FolderExpansionOverride::setSortDirection(direction, identity, builtin::folderSource,
                                                      *controller->itemPreferenceStore_);
        }
    };
    verbs.folderPresentationWrite = [self](FolderPresentation presentation,
                                           const ItemIdentity& identity) {
        if (const auto controller = self.lock()) {
            FolderExpansionOverride::setPresentation(presentation, identity, builtin::folderSource,
                                                     *controller->itemPreferenceStore_);
        }
    };
    // These slots capture the services themselves and not the controller, so they hold them alive
    // and go on working without it.
    if (const auto files = services_.fileWorkspace) {
        verbs.revealFile = [files](const std::string& fileURL) {
            FileVerbBehavior::reveal(*files, fileURL);
        };
        // Choosing an application needs both the workspace and the panels; with the workspace
        // alone, only reveal is bound.
        if (const auto panels = services_.openPanels) {
            verbs.openWithChosenApplication = [files, panels](std::string fileURL) {
                return openWithChosen(files, panels, std::move(fileURL));
            };
        }
    }
}

} // namespace vorlane
