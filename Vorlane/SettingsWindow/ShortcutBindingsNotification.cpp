/*
 * Keeps one table of handlers for the whole program and calls them when a change is posted.
 * observe() files a handler under a new number and returns a token that erases it; post() walks a
 * snapshot of the table, so handlers may register or leave meanwhile. The table has no lock, which
 * is why both require the main thread.
 */
#include "Vorlane/SettingsWindow/ShortcutBindingsNotification.h"

#include "Platform/Scheduling/MainThread.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace vorlane::ShortcutBindingsNotification {

namespace {

struct Observers {
    std::uint64_t nextID = 1;
    // Ordered by number, and numbers only rise, so walking the map follows the order of
    // registration.
    std::map<std::uint64_t, std::shared_ptr<Handler>> handlers;
};

const std::shared_ptr<Observers>& observers() {
    static const auto shared = std::make_shared<Observers>();
    return shared;
}

// Disposing the token ends the observation, and so does dropping it.
class ObservationToken final : public platform::Disposable {
public:
    explicit ObservationToken(std::shared_ptr<platform::Disposable> removal)
        : removal_(std::move(removal)) {}
    // May follow an explicit dispose(), so the removal can be asked for twice; erasing a number
    // already gone changes nothing.
    ~ObservationToken() override { removal_->dispose(); }
    void dispose() override { removal_->dispose(); }

private:
    std::shared_ptr<platform::Disposable> removal_;
};

} // namespace

std::shared_ptr<platform::Disposable> observe(Handler handler) {
    platform::assertMainThread("ShortcutBindingsNotification::observe");
    const auto& registry = observers();
    const auto id = registry->nextID++;
    registry->handlers.emplace(id, std::make_shared<Handler>(std::move(handler)));
    return std::make_shared<ObservationToken>(platform::makeRegistryToken<Observers>(
        registry, [id](Observers& owner) { owner.handlers.erase(id); }));
}

void post(const std::optional<ShortcutBindingChange>& change) {
    platform::assertMainThread("ShortcutBindingsNotification::post");
    // An observer may come or go while the others are told: those registered now are told, each
    // only while it is still registered.
    std::vector<std::pair<std::uint64_t, std::weak_ptr<Handler>>> current;
    for (const auto& [id, handler] : observers()->handlers) {
        current.emplace_back(id, handler);
    }
    // With 1, 2 and 3 registered, if 1 removes 3 and adds 4, only 2 is called next.
    for (const auto& [id, weakHandler] : current) {
        if (!observers()->handlers.contains(id)) {
            continue;
        }
        // The locked pointer keeps the handler alive while it runs, even if it drops its own
        // token. An empty handler is skipped.
        if (const auto handler = weakHandler.lock(); handler && *handler) {
            (*handler)(change);
        }
    }
}

} // namespace vorlane::ShortcutBindingsNotification
