// Item verbs and the focus cursor.
#include "Vorlane/Input/VerbRouter.h"

#include "Sources/Files/FileUrl.h"

#include "Engine/Resolution/NoResult.h"
#include "Hosting/Verbs/ApplicationKeepMenu.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Files/DocumentSource.h"
#include "Sources/Files/FolderSource.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vorlane::input {
namespace {

platform::Task<bool> performOnApplication(std::shared_ptr<ApplicationVerbBehavior> behavior,
                                          ApplicationVerb verb, ItemIdentity identity) {
    const auto bundle = ApplicationKeepMenu::bundleID(identity);
    if (!bundle || !behavior) {
        co_return true;
    }
    co_return co_await behavior->perform(verb, *bundle);
}

} // namespace

std::shared_ptr<VerbRouter> VerbRouter::create(std::shared_ptr<WindowService> windows,
                                               std::shared_ptr<TrashService> trash) {
    if (!windows) {
        throw std::invalid_argument("the verb router needs its window service");
    }
    return std::shared_ptr<VerbRouter>(new VerbRouter(std::move(windows), std::move(trash)));
}

VerbRouter::VerbRouter(std::shared_ptr<WindowService> windows, std::shared_ptr<TrashService> trash)
    : windows_(std::move(windows)), trash_(std::move(trash)) {}

std::string VerbRouter::rowTitle(const std::string& verb, const ItemIdentity& identity) {
    if (verb == activateVerb) {
        return identity.token == "type:trash" ? "Open" : "Activate";
    }
    static const std::map<std::string, std::string, std::less<>> titles{
        {std::string(closeVerb), "Close"},
        {std::string(minimizeVerb), "Minimize"},
        {std::string(emptyTrashVerb), "Empty Trash"},
        {std::string(revealVerb), "Reveal in Files"},
        {std::string(openWithVerb), "Open With\u2026"},
        {std::string(moveToTrashVerb), "Move to Trash"}};
    const auto found = titles.find(verb);
    return found == titles.end() ? verb : found->second;
}

std::int64_t VerbRouter::rowOrder(const std::string& verb) {
    static const std::map<std::string, std::int64_t, std::less<>> orders{
        {std::string(activateVerb), 0},   {std::string(minimizeVerb), 1},
        {std::string(emptyTrashVerb), 1}, {std::string(closeVerb), 2},
        {std::string(revealVerb), 3},     {std::string(openWithVerb), 4},
        {std::string(moveToTrashVerb), 5}};
    const auto found = orders.find(verb);
    return found == orders.end() ? std::numeric_limits<std::int64_t>::max() : found->second;
}

std::optional<std::string> VerbRouter::fileURL(const ItemIdentity& identity) const {
    platform::assertMainThread("VerbRouter.fileURL");
    auto path = DocumentSource::path(identity);
    if (!path || path->empty()) {
        path = FolderSource::path(identity);
    }
    if (!path || path->empty()) {
        return std::nullopt;
    }
    return FileUrl::fromPath(*path);
}

bool VerbRouter::trashIsEmpty() const {
    return !trash_ || trash_->isEmpty();
}

platform::Task<void> VerbRouter::invoke(std::string verb, ItemIdentity identity,
                                        std::optional<SourceItem> item) {
    platform::assertMainThread("VerbRouter.invoke");
    return run(shared_from_this(), std::move(verb), std::move(identity), std::move(item));
}

platform::Task<void> VerbRouter::run(std::shared_ptr<VerbRouter> self, std::string verb,
                                     ItemIdentity identity, std::optional<SourceItem> item) {
    if (!item && self->liveItemResolver) {
        item = co_await self->liveItemResolver(identity);
    }
    if (item) {
        bool handled = false;
        try {
            handled = (co_await item->capabilities.invoke<NoResult>(verb)).has_value();
        } catch (const platform::CancellationError&) {
            throw;
        } catch (const std::exception& error) {
            // The item's own handler had the verb: it failing is no reason to act in its place.
            platform::debugLog(
                [&] { return "vended handler for " + verb + " failed: " + error.what(); });
            handled = true;
        }
        if (handled) {
            co_return;
        }
    }
    co_await runBuiltIn(std::move(self), std::move(verb), std::move(identity));
}

platform::Task<void> VerbRouter::runBuiltIn(std::shared_ptr<VerbRouter> self, std::string verb,
                                            ItemIdentity identity) {
    if (verb == activateVerb) {
        co_await self->windows_->raise(identity);
    } else if (verb == closeVerb) {
        co_await self->windows_->close(identity);
    } else if (verb == minimizeVerb) {
        co_await self->windows_->minimize(identity);
    } else if (verb == emptyTrashVerb) {
        if (self->trash_) {
            co_await self->trash_->empty();
        }
    } else if (verb == revealVerb) {
        if (const auto url = self->fileURL(identity); url && self->revealFile) {
            self->revealFile(*url);
        }
    } else if (verb == openWithVerb) {
        if (const auto url = self->fileURL(identity); url && self->openWithChosenApplication) {
            co_await self->openWithChosenApplication(*url);
        }
    } else if (verb == moveToTrashVerb) {
        const auto url = self->fileURL(identity);
        const auto path = url ? FileUrl::path(*url) : std::nullopt;
        if (path && self->trash_) {
            std::vector<std::string> paths{*path};
            co_await self->trash_->trash(std::move(paths));
        }
    } else if (verb == addToFocusSetVerb) {
        if (self->focusAddToSet) {
            self->focusAddToSet(identity);
        }
    } else if (verb == toggleNeverHideVerb) {
        if (self->focusToggleNeverHide) {
            self->focusToggleNeverHide(identity);
        }
    } else if (verb == ApplicationKeepMenu::verb) {
        if (self->toggleApplicationKept) {
            self->toggleApplicationKept(identity);
        }
    } else if (const auto application = ApplicationVerbs::fromCapabilityKey(verb)) {
        bool succeeded = true;
        if (self->applicationVerb) {
            succeeded = co_await self->applicationVerb(*application, identity);
        }
        if (*application == ApplicationVerb::forceQuit) {
            self->lastForceQuitSucceeded_ = succeeded;
        }
    } else if (const auto key = folderSortKeyFromCapabilityKey(verb)) {
        if (self->folderSortKeyWrite) {
            self->folderSortKeyWrite(*key, identity);
        }
    } else if (const auto direction = folderSortDirectionFromCapabilityKey(verb)) {
        if (self->folderSortDirectionWrite) {
            self->folderSortDirectionWrite(*direction, identity);
        }
    } else if (const auto presentation = folderPresentationFromCapabilityKey(verb)) {
        if (self->folderPresentationWrite) {
            self->folderPresentationWrite(*presentation, identity);
        }
    }
}

std::function<platform::Task<bool>(ApplicationVerb, ItemIdentity)>
applicationVerbsThrough(std::shared_ptr<ApplicationVerbBehavior> behavior) {
    return [behavior = std::move(behavior)](ApplicationVerb verb,
                                            ItemIdentity identity) -> platform::Task<bool> {
        return performOnApplication(behavior, verb, std::move(identity));
    };
}

} // namespace vorlane::input
