// Item verbs and the focus cursor.
#include "Vorlane/Input/VerbRouter.h"

#include "Engine/Resolution/NoResult.h"
#include "Hosting/Verbs/ApplicationKeepMenu.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <utility>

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
    : BuiltInVerbHandlers{.windows = std::move(windows), .trash = std::move(trash)} {}

platform::Task<void> VerbRouter::invoke(std::string verb, ItemIdentity identity,
                                        std::optional<SourceItem> item) {
    platform::assertMainThread("VerbRouter.invoke");
    // Held before the first suspension, so the router outlives every await below.
    const auto self = shared_from_this();
    if (!item && liveItemResolver) {
        item = co_await liveItemResolver(identity);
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
    co_await BuiltInVerbs::run(*self, std::move(verb), std::move(identity));
}

std::function<platform::Task<bool>(ApplicationVerb, ItemIdentity)>
applicationVerbsThrough(std::shared_ptr<ApplicationVerbBehavior> behavior) {
    return [behavior = std::move(behavior)](ApplicationVerb verb,
                                            ItemIdentity identity) -> platform::Task<bool> {
        return performOnApplication(behavior, verb, std::move(identity));
    };
}

} // namespace vorlane::input
