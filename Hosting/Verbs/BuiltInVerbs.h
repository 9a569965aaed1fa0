// The verbs the bar itself carries out for items that vend no handler of their own: one row per
// verb (or per family of verbs sharing a prefix) with its key, its item-menu title and order,
// whether its row is enabled and what it does. The verb router, the item menus and the towers
// read this table; a new built-in verb is one row here.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Hosting/Verbs/ApplicationVerb.h"
#include "Platform/Scheduling/Task.h"
#include "Sources/Files/FolderPresentation.h"
#include "Sources/Trash/TrashService.h"
#include "Sources/Windows/WindowService.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vorlane {

// What the built-in verbs act through. The services are given at construction; the slots start
// empty and are filled by whoever wires the bar: an empty slot makes its verb do nothing (an
// application verb then counts as done). Main thread only.
struct BuiltInVerbHandlers {
    std::shared_ptr<WindowService> windows;
    std::shared_ptr<TrashService> trash; // may be null: the trash's verbs then do nothing

    std::function<void(const ItemIdentity&)> focusAddToSet;
    std::function<void(const ItemIdentity&)> focusToggleNeverHide;
    // Performs the verb on the item's application; true when it succeeded.
    std::function<platform::Task<bool>(ApplicationVerb, ItemIdentity)> applicationVerb;
    // Keeps the item's application on the bar, or stops keeping it.
    std::function<void(const ItemIdentity&)> toggleApplicationKept;
    std::function<void(FolderSortKey, const ItemIdentity&)> folderSortKeyWrite;
    std::function<void(FolderSortDirection, const ItemIdentity&)> folderSortDirectionWrite;
    std::function<void(FolderPresentation, const ItemIdentity&)> folderPresentationWrite;
    // Shows the file in the file manager.
    std::function<void(const std::string& fileURL)> revealFile;
    // Lets the user choose an application and opens the file with it.
    std::function<platform::Task<void>(std::string fileURL)> openWithChosenApplication;

    // Absent until a force quit went through these handlers; then whether the last one
    // succeeded.
    std::optional<bool> lastForceQuitResult;
};

struct BuiltInVerbHandlers;

// What the bar does for a verb: a function, or nothing where the verb's items vend their own
// handler, which a row says with `itemGivesHandler()`. It has no empty state of its own, so a
// row that names neither does not build, and a row never holds a function that is not there.
class BuiltInVerbAction {
public:
    using Function = platform::Task<void> (*)(BuiltInVerbHandlers&, std::string key, ItemIdentity);

    // Implicit, so that a row reads `.run = raise`; a function reference cannot be null.
    constexpr BuiltInVerbAction(platform::Task<void> (&function)(BuiltInVerbHandlers&, std::string,
                                                                 ItemIdentity))
        : function_(&function) {}
    static constexpr BuiltInVerbAction itemGivesHandler() { return BuiltInVerbAction(); }

    // The bar's function; none where the item gives its own handler.
    Function function() const { return function_; }

private:
    constexpr BuiltInVerbAction() = default;
    Function function_ = nullptr;
};

struct BuiltInVerb {
    // The verb's key; for a family, the prefix its members share.
    std::string_view key;
    // A family's row answers every key that starts with its prefix and that it can parse.
    bool family = false;
    // The item-menu title; empty when the verb's rows are titled elsewhere (a family's, whose
    // members carry their own titles) and then the key stands for itself.
    std::string_view title;
    // The title on the trash, where it differs.
    std::string_view trashTitle;
    // Rows are sorted by it, lowest first; rows without one go last.
    std::optional<std::int64_t> order;
    // Whether the row can be chosen now; none: always.
    bool (*enabled)(const BuiltInVerbHandlers&) = nullptr;
    BuiltInVerbAction run;
};

namespace BuiltInVerbs {

// Every row, in the order a key is matched against them.
std::span<const BuiltInVerb> table();
// The row answering the key; none for a verb the bar does not carry out itself.
const BuiltInVerb* find(std::string_view key);
// The row's title ("Open" for activate on the trash); any other key is its own title.
std::string title(std::string_view key, const ItemIdentity& identity);
// The row's order; any other key after all of them.
std::int64_t order(std::string_view key);
// Whether the key's row can be chosen now; a key without a rule always can.
bool enabled(std::string_view key, const BuiltInVerbHandlers& handlers);
// Carries the verb out on the identity; a key without a row, or whose row leaves the verb to
// its item's own handler, does nothing.
platform::Task<void> run(BuiltInVerbHandlers& handlers, std::string key, ItemIdentity identity);
// The file URL of a "document:" or "folder:" identity with a path; none for any other.
std::optional<std::string> fileURL(const ItemIdentity& identity);

} // namespace BuiltInVerbs

} // namespace vorlane
