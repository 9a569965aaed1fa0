// The built-in verbs' table and what each row does.
#include "Hosting/Verbs/BuiltInVerbs.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Hosting/Focus/FocusExtension.h"
#include "Hosting/Verbs/ApplicationKeepMenu.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Files/DocumentSource.h"
#include "Sources/Files/FileUrl.h"
#include "Sources/Files/FolderSource.h"
#include "Sources/Trash/TrashSource.h"
#include "Sources/Windows/WindowSource.h"

#include <array>
#include <limits>
#include <utility>
#include <vector>

namespace vorlane {
namespace {

using Handlers = BuiltInVerbHandlers;

// Every row's function has the same signature, so the key arrives even where, as here, the
// identity alone decides. This function, close and minimize use the window service without a null
// test, so handlers.windows must be set before any of them runs.
platform::Task<void> raise(Handlers& handlers, std::string, ItemIdentity identity) {
    co_await handlers.windows->raise(std::move(identity));
}

platform::Task<void> close(Handlers& handlers, std::string, ItemIdentity identity) {
    co_await handlers.windows->close(std::move(identity));
}

platform::Task<void> minimize(Handlers& handlers, std::string, ItemIdentity identity) {
    co_await handlers.windows->minimize(std::move(identity));
}

// A null trash service counts as holding nothing, so the Empty Trash row is then disabled through
// its rule.
bool trashHoldsSomething(const Handlers& handlers) {
    return handlers.trash && !handlers.trash->isEmpty();
}

// The identity is ignored: the handlers hold one trash service, and that is what gets emptied
// whichever item the verb was chosen on.
platform::Task<void> emptyTrash(Handlers& handlers, std::string, ItemIdentity) {
    if (handlers.trash) {
        co_await handlers.trash->empty();
    }
}

platform::Task<void> reveal(Handlers& handlers, std::string, ItemIdentity identity) {
    if (const auto url = BuiltInVerbs::fileURL(identity); url && handlers.revealFile) {
        handlers.revealFile(*url);
    }
    // Nothing is awaited here, but without a co_return the function would not be a coroutine and
    // would have to build its Task itself.
    co_return;
}

platform::Task<void> openWith(Handlers& handlers, std::string, ItemIdentity identity) {
    if (const auto url = BuiltInVerbs::fileURL(identity);
        url && handlers.openWithChosenApplication) {
        co_await handlers.openWithChosenApplication(*url);
    }
}

// Goes from the identity to a file URL and back to a path, because the trash service takes paths.
// An identity without a file URL, or a URL that yields no path, ends here without effect.
platform::Task<void> moveToTrash(Handlers& handlers, std::string, ItemIdentity identity) {
    const auto url = BuiltInVerbs::fileURL(identity);
    const auto path = url ? FileUrl::path(*url) : std::nullopt;
    if (path && handlers.trash) {
        std::vector<std::string> paths{*path};
        co_await handlers.trash->trash(std::move(paths));
    }
}

// The verbs that only hand the identity to a slot.
template <std::function<void(const ItemIdentity&)> Handlers::*slot>
platform::Task<void> toSlot(Handlers& handlers, std::string, ItemIdentity identity) {
    // The slot is a template argument, so each instantiation is a plain function that a row can
    // hold; a lambda capturing the slot would not convert to one.
    if (handlers.*slot) {
        (handlers.*slot)(identity);
    }
    co_return;
}

// The shared prefix brings a key to this function, and parsing the key then picks the verb. The
// handlers are held by reference across the await and written afterwards, so they must outlive the
// task.
platform::Task<void> applicationVerb(Handlers& handlers, std::string key, ItemIdentity identity) {
    const auto verb = ApplicationVerbs::fromCapabilityKey(key);
    // A matching prefix does not prove that the rest names a verb; such a key stops here and
    // leaves lastForceQuitResult as it was.
    if (!verb) {
        co_return;
    }
    // This starting value is the result for an empty slot, so a force quit then records true.
    bool succeeded = true;
    if (handlers.applicationVerb) {
        succeeded = co_await handlers.applicationVerb(*verb, std::move(identity));
    }
    // Written only after the slot has answered. Other application verbs leave the last force
    // quit's result standing.
    if (*verb == ApplicationVerb::forceQuit) {
        handlers.lastForceQuitResult = succeeded;
    }
}

// A folder's choice of sort key, direction or presentation, written through its slot.
template <typename Value, std::optional<Value> (*parse)(std::string_view),
          std::function<void(Value, const ItemIdentity&)> Handlers::*slot>
platform::Task<void> folderChoice(Handlers& handlers, std::string key, ItemIdentity identity) {
    // A key with the family's prefix but an unknown ending parses to nothing and writes nothing.
    // The parser and the slot share the type Value, so a row pairing the sort key parser with the
    // direction slot would not compile.
    if (const auto value = parse(key); value && handlers.*slot) {
        (handlers.*slot)(*value, identity);
    }
    co_return;
}

// Position decides matching: the first matching row wins, so an exact key that begins with a
// family's prefix must stand above that family's row. Position does not decide menu order, which
// comes from the order field; Minimize and Empty Trash both carry 1.
const std::array rows{
    BuiltInVerb{.key = CapabilityKeys::activate,
                .title = "Activate",
                .trashTitle = "Open",
                .order = 0,
                .run = raise},
    BuiltInVerb{
        .key = WindowSource::minimizeVerb, .title = "Minimize", .order = 1, .run = minimize},
    BuiltInVerb{.key = TrashSource::emptyVerb,
                .title = "Empty Trash",
                .order = 1,
                .enabled = trashHoldsSomething,
                .run = emptyTrash},
    BuiltInVerb{.key = WindowSource::closeVerb, .title = "Close", .order = 2, .run = close},
    BuiltInVerb{
        .key = FileItemVerbs::reveal, .title = "Reveal in Files", .order = 3, .run = reveal},
    BuiltInVerb{
        .key = FileItemVerbs::openWith, .title = "Open With\u2026", .order = 4, .run = openWith},
    BuiltInVerb{
        .key = FileItemVerbs::trash, .title = "Move to Trash", .order = 5, .run = moveToTrash},
    BuiltInVerb{.key = FocusExtension::addToSetVerb, .run = toSlot<&Handlers::focusAddToSet>},
    BuiltInVerb{.key = FocusExtension::neverHideVerb,
                .run = toSlot<&Handlers::focusToggleNeverHide>},
    BuiltInVerb{.key = ApplicationKeepMenu::verb, .run = toSlot<&Handlers::toggleApplicationKept>},
    BuiltInVerb{.key = ApplicationVerbs::capabilityPrefix, .family = true, .run = applicationVerb},
    BuiltInVerb{.key = folderSortCapabilityPrefix,
                .family = true,
                .run = folderChoice<FolderSortKey, folderSortKeyFromCapabilityKey,
                                    &Handlers::folderSortKeyWrite>},
    BuiltInVerb{.key = folderDirectionCapabilityPrefix,
                .family = true,
                .run = folderChoice<FolderSortDirection, folderSortDirectionFromCapabilityKey,
                                    &Handlers::folderSortDirectionWrite>},
    BuiltInVerb{.key = folderPresentationCapabilityPrefix,
                .family = true,
                .run = folderChoice<FolderPresentation, folderPresentationFromCapabilityKey,
                                    &Handlers::folderPresentationWrite>},
};

} // namespace

namespace BuiltInVerbs {

std::span<const BuiltInVerb> table() {
    return rows;
}

// The result points into the static table, so it does not depend on the key's storage and stays
// valid after the key is moved or destroyed.
const BuiltInVerb* find(std::string_view key) {
    for (const auto& row : rows) {
        // A family row matches on the prefix alone, so the bare prefix and keys with unknown
        // endings are found too; rejecting them is left to the row's function.
        if (row.family ? key.starts_with(row.key) : key == row.key) {
            return &row;
        }
    }
    return nullptr;
}

std::string title(std::string_view key, const ItemIdentity& identity) {
    const auto* row = find(key);
    if (!row || row->title.empty()) {
        return std::string(key);
    }
    // The identity matters only for a row with a second title: activate gives "Open" for the
    // trash's token and "Activate" for any other, while Close stays "Close" everywhere.
    if (!row->trashTitle.empty() && identity.token == TrashSource::identityToken) {
        return std::string(row->trashTitle);
    }
    return std::string(row->title);
}

std::int64_t order(std::string_view key) {
    const auto* row = find(key);
    // The test asks whether an order is set, not whether it is nonzero: activate answers 0 and
    // sorts first, while a family's key answers the largest 64-bit value.
    return row && row->order ? *row->order : std::numeric_limits<std::int64_t>::max();
}

bool enabled(std::string_view key, const BuiltInVerbHandlers& handlers) {
    const auto* row = find(key);
    // Each missing piece answers true before the rule is called, so an unknown key counts as
    // enabled even though running it does nothing. In this table only Empty Trash has a rule and
    // can answer false.
    return !row || !row->enabled || row->enabled(handlers);
}

// The key and identity are taken by value so that they live in the coroutine across the await; the
// handlers are only referenced and must last until the task ends.
platform::Task<void> run(BuiltInVerbHandlers& handlers, std::string key, ItemIdentity identity) {
    const auto* row = find(key);
    // A missing row and a row whose item gives its own handler both come out as a null function,
    // so one test covers them.
    if (const auto function = row ? row->run.function() : nullptr) {
        co_await function(handlers, std::move(key), std::move(identity));
    }
}

std::optional<std::string> fileURL(const ItemIdentity& identity) {
    platform::assertMainThread("BuiltInVerbs.fileURL");
    auto path = DocumentSource::path(identity);
    // An empty path counts as none, so the folder source still gets its turn; the same test below
    // keeps an empty path from becoming a URL.
    if (!path || path->empty()) {
        path = FolderSource::path(identity);
    }
    if (!path || path->empty()) {
        return std::nullopt;
    }
    return FileUrl::fromPath(*path);
}

} // namespace BuiltInVerbs

} // namespace vorlane
