// The bar's one verb router: made over the live windows and trash, its handler slots bound to the
// controller (held weakly, so a slot does nothing once the controller is gone) and to the live
// application and file services.
#include "Vorlane/Controller/BarController.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Interaction/FileVerbBehavior.h"
#include "Hosting/Verbs/ApplicationKeepMenu.h"
#include "Sources/Applications/KeptApplications.h"
#include "Vorlane/Input/VerbRouter.h"

namespace vorlane {
namespace {

platform::Task<std::optional<SourceItem>> liveSourceItem(std::weak_ptr<BarController> weak,
                                                         ItemIdentity identity) {
    const auto controller = weak.lock();
    if (!controller) {
        co_return std::nullopt;
    }
    auto& lookup = static_cast<input::ItemLookup&>(*controller);
    co_return co_await lookup.sourceItem(std::move(identity), std::nullopt);
}

} // namespace

void BarController::bindVerbHooks() {
    const std::weak_ptr<BarController> self = weak_from_this();
    auto& verbs = *verbs_;
    verbs.liveItemResolver = [self](ItemIdentity identity) {
        return liveSourceItem(self, std::move(identity));
    };
    // The focus verbs wait for Focus mode: until it runs they do nothing.
    if (services_.applicationVerbs) {
        verbs.applicationVerb = input::applicationVerbsThrough(services_.applicationVerbs);
    }
    verbs.toggleApplicationKept = [self](const ItemIdentity& identity) {
        const auto controller = self.lock();
        const auto bundle = ApplicationKeepMenu::bundleID(identity);
        if (!controller || !bundle) {
            return;
        }
        const bool kept = KeptApplications::isKept(
            controller->membershipStore_->current(builtin::launcherSource, ContextKey{}), *bundle);
        controller->setKeptInBar(*bundle, !kept);
    };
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
    if (const auto files = services_.fileWorkspace) {
        verbs.revealFile = [files](const std::string& fileURL) {
            FileVerbBehavior::reveal(*files, fileURL);
        };
    }
}

} // namespace vorlane
