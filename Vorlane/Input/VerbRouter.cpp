// Item verbs and the focus cursor.
#include "Vorlane/Input/VerbRouter.h"

#include "Sources/Files/FileUrl.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Engine/Resolution/NoResult.h"
#include "Hosting/Services/WindowControl.h"
#include "Hosting/Verbs/ApplicationKeepMenu.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Files/DocumentSource.h"
#include "Sources/Files/FolderSource.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <limits>
#include <map>
#include <stdexcept>
#include <utility>

namespace vorlane::input {

std::shared_ptr<VerbRouter> VerbRouter::create(Services services) {
    if (!services.findItem || !services.windows) {
        throw std::invalid_argument("the verb router needs its item lookup and window service");
    }
    return std::shared_ptr<VerbRouter>(new VerbRouter(std::move(services)));
}

VerbRouter::VerbRouter(Services services) : services_(std::move(services)) {}

std::string VerbRouter::rowTitle(const std::string& key, const ItemIdentity& identity) {
    if (key == CapabilityKeys::activate) {
        return identity.token == "type:trash" ? "Open" : "Activate";
    }
    static const std::map<std::string, std::string, std::less<>> titles{
        {std::string(closeVerb), "Close"},
        {std::string(minimizeVerb), "Minimize"},
        {std::string(emptyTrashVerb), "Empty Trash"},
        {std::string(revealVerb), "Reveal in Files"},
        {std::string(openWithVerb), "Open With\u2026"},
        {std::string(moveToTrashVerb), "Move to Trash"}};
    const auto found = titles.find(key);
    return found == titles.end() ? key : found->second;
}

std::int64_t VerbRouter::rowOrder(const std::string& key) {
    static const std::map<std::string, std::int64_t, std::less<>> orders{
        {std::string(CapabilityKeys::activate), 0},
        {std::string(minimizeVerb), 1},
        {std::string(emptyTrashVerb), 1},
        {std::string(closeVerb), 2},
        {std::string(revealVerb), 3},
        {std::string(openWithVerb), 4},
        {std::string(moveToTrashVerb), 5}};
    const auto found = orders.find(key);
    return found == orders.end() ? std::numeric_limits<std::int64_t>::max() : found->second;
}

bool VerbRouter::trashIsEmpty() const {
    return !services_.trash || services_.trash->isEmpty();
}

platform::Task<void> VerbRouter::invoke(std::string verb, ItemIdentity identity,
                                        std::optional<SourceItem> item) {
    platform::assertMainThread("VerbRouter.invoke");
    return run(shared_from_this(), std::move(verb), std::move(identity), std::move(item));
}

platform::Task<void> VerbRouter::run(std::shared_ptr<VerbRouter> self, std::string verb,
                                     ItemIdentity identity, std::optional<SourceItem> item) {
    auto& services = self->services_;
    const bool isWindow = WindowIdentity::parse(identity.token).has_value();
    if (verb == closeVerb && isWindow) {
        co_await services.windows->close(identity);
        co_return;
    }
    if (verb == minimizeVerb && isWindow) {
        co_await services.windows->minimize(identity);
        co_return;
    }
    if (verb == emptyTrashVerb && services.trash) {
        co_await services.trash->empty();
        co_return;
    }
    if (verb == revealVerb && services.documents) {
        auto path = DocumentSource::path(identity);
        if (!path) {
            path = FolderSource::path(identity);
        }
        if (path) {
            services.documents->reveal(FileUrl::fromPath(*path));
            co_return;
        }
    }
    if (const auto applicationVerb = ApplicationVerbs::fromCapabilityKey(verb)) {
        const auto bundle = ApplicationKeepMenu::bundleID(identity);
        if (!bundle || !services.applications) {
            co_return;
        }
        const bool succeeded = co_await services.applications->perform(*applicationVerb, *bundle);
        if (*applicationVerb == ApplicationVerb::forceQuit) {
            self->lastForceQuitSucceeded_ = succeeded;
        }
        co_return;
    }
    if (verb == ApplicationKeepMenu::verb) {
        const auto bundle = ApplicationKeepMenu::bundleID(identity);
        if (bundle && services.toggleKeep) {
            services.toggleKeep(*bundle);
        }
        co_return;
    }
    if (!item) {
        item = co_await services.findItem(identity);
    }
    if (item && item->capabilities.hasHandler(verb)) {
        try {
            (void)co_await item->capabilities.invoke<NoResult>(verb);
        } catch (const platform::CancellationError&) {
            throw;
        } catch (const std::exception& error) {
            platform::debugLog("verb " + verb + " on " + identity.token +
                               " failed: " + error.what());
        }
        co_return;
    }
    if (verb == CapabilityKeys::activate && isWindow) {
        co_await services.windows->raise(identity);
        co_return;
    }
    platform::debugLog("verb " + verb + " found no handler for " + identity.token);
}

FocusCursor::FocusCursor(std::shared_ptr<VerbInvoking> verbs) : verbs_(std::move(verbs)) {}

std::optional<ItemIdentity> FocusCursor::step(GestureDirection direction,
                                              const std::vector<FocusSlot>& slots,
                                              const std::optional<ItemIdentity>& current) {
    const auto indexOf = [&](const ItemIdentity& identity) -> std::optional<std::size_t> {
        for (std::size_t index = 0; index < slots.size(); ++index) {
            if (slots[index].identity == identity) {
                return index;
            }
        }
        return std::nullopt;
    };
    if (!cursor_ && current && indexOf(*current)) {
        cursor_ = current;
    }
    const auto at = cursor_ ? indexOf(*cursor_) : std::nullopt;
    const bool forward = direction == GestureDirection::mainEnd;
    std::optional<std::size_t> next;
    if (forward) {
        for (std::size_t index = at ? *at + 1 : 0; index < slots.size(); ++index) {
            if (slots[index].isFocusable) {
                next = index;
                break;
            }
        }
    } else {
        for (std::size_t index = at ? *at : slots.size(); index > 0; --index) {
            if (slots[index - 1].isFocusable) {
                next = index - 1;
                break;
            }
        }
    }
    if (!next) {
        return std::nullopt;
    }
    cursor_ = slots[*next].identity;
    return cursor_;
}

} // namespace vorlane::input
