// Carries out the verbs of bar items: a click, a key, a scroll step, a menu row or a tower's close
// button each end here as a verb, an item's identity and, when the caller has it, the item. The
// item's own handler for the verb wins; only an item that vends none falls back to the built-in
// handlers (the window service, the trash, and the slots the bar fills for the file, focus,
// application and folder verbs), all read from the built-in verbs' table, which also gives the
// titles, order and enabled state of verb rows in item menus.
#pragma once

#include "Engine/Model/CapabilityKeys.h"
#include "Hosting/Focus/FocusExtension.h"
#include "Hosting/Verbs/ApplicationVerb.h"
#include "Hosting/Verbs/ApplicationVerbBehavior.h"
#include "Hosting/Verbs/BuiltInVerbs.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Trash/TrashSource.h"
#include "Sources/Windows/WindowSource.h"
#include "Vorlane/Input/InputPorts.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::input {

// Main thread only. Made through create(): verbs in flight hold it. The built-in verbs' slots
// (BuiltInVerbHandlers) start empty and are filled after construction; an empty slot makes its
// verb do nothing (an application verb then counts as done). Each slot keeps its own captures.
class VerbRouter final : public VerbInvoking,
                         public BuiltInVerbHandlers,
                         public std::enable_shared_from_this<VerbRouter> {
public:
    static constexpr std::string_view activateVerb = CapabilityKeys::activate;
    static constexpr std::string_view closeVerb = WindowSource::closeVerb;
    static constexpr std::string_view minimizeVerb = WindowSource::minimizeVerb;
    static constexpr std::string_view emptyTrashVerb = TrashSource::emptyVerb;
    static constexpr std::string_view revealVerb = FileItemVerbs::reveal;
    static constexpr std::string_view openWithVerb = FileItemVerbs::openWith;
    static constexpr std::string_view moveToTrashVerb = FileItemVerbs::trash;
    static constexpr std::string_view addToFocusSetVerb = FocusExtension::addToSetVerb;
    static constexpr std::string_view toggleNeverHideVerb = FocusExtension::neverHideVerb;

    // `windows` never null; `trash` may be (no trash: its verbs do nothing).
    static std::shared_ptr<VerbRouter> create(std::shared_ptr<WindowService> windows,
                                              std::shared_ptr<TrashService> trash);

    // The bar's current item for an identity, when the caller gave none.
    std::function<platform::Task<std::optional<SourceItem>>(ItemIdentity)> liveItemResolver;

    // Never fails to the caller: a failing handler of the item's own is written to the debug
    // log and ends the verb; a cancellation passes.
    platform::Task<void> invoke(std::string verb, ItemIdentity identity,
                                std::optional<SourceItem> item) override;
    std::optional<bool> lastForceQuitSucceeded() const override { return lastForceQuitResult; }
    std::string title(const std::string& key, const ItemIdentity& identity) const override {
        return rowTitle(key, identity);
    }
    std::int64_t baselineOrder(const std::string& key) const override { return rowOrder(key); }
    bool rowEnabled(const std::string& key) const override {
        return BuiltInVerbs::enabled(key, *this);
    }
    // The built-in verbs' titles and orders (BuiltInVerbs); any other verb is its own title and
    // comes after all of them.
    static std::string rowTitle(const std::string& verb, const ItemIdentity& identity) {
        return BuiltInVerbs::title(verb, identity);
    }
    static std::int64_t rowOrder(const std::string& verb) { return BuiltInVerbs::order(verb); }

private:
    VerbRouter(std::shared_ptr<WindowService> windows, std::shared_ptr<TrashService> trash);
};

// The application verb slot over the behaviour: the verb runs on the application the identity
// names ("bundle:", "window:" or an application's group); an identity that names none counts as
// done without acting.
std::function<platform::Task<bool>(ApplicationVerb, ItemIdentity)>
applicationVerbsThrough(std::shared_ptr<ApplicationVerbBehavior> behavior);

} // namespace vorlane::input
