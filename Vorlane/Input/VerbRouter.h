// Carries out the verbs of bar items: a click, a key, a scroll step, a menu row or a tower's close
// button each end here as a verb, an item's identity and, when the caller has it, the item. The
// item's own handler for the verb wins; only an item that vends none falls back to the built-in
// handlers (the window service, the trash, and the slots the bar fills for the file, focus,
// application and folder verbs). Also the titles and order of verb rows in item menus, and the
// file behind a document or folder item.
#pragma once

#include "Hosting/Verbs/ApplicationVerb.h"
#include "Hosting/Verbs/ApplicationVerbBehavior.h"
#include "Sources/Files/FolderPresentation.h"
#include "Sources/Trash/TrashService.h"
#include "Sources/Windows/WindowService.h"
#include "Vorlane/Input/InputPorts.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::input {

// Main thread only. Made through create(): verbs in flight hold it. The handler slots start
// empty and are filled after construction; an empty slot makes its verb do nothing (an
// application verb then counts as done). Each slot keeps its own captures.
class VerbRouter final : public VerbInvoking, public std::enable_shared_from_this<VerbRouter> {
public:
    static constexpr std::string_view activateVerb = "activate";
    static constexpr std::string_view closeVerb = "app.vorlane.window.close";
    static constexpr std::string_view minimizeVerb = "app.vorlane.window.minimize";
    static constexpr std::string_view emptyTrashVerb = "app.vorlane.trash.empty";
    static constexpr std::string_view revealVerb = "app.vorlane.file.reveal";
    static constexpr std::string_view openWithVerb = "app.vorlane.file.openWith";
    static constexpr std::string_view moveToTrashVerb = "app.vorlane.file.trash";
    static constexpr std::string_view addToFocusSetVerb = "app.vorlane.focus.add-to-set";
    static constexpr std::string_view toggleNeverHideVerb = "app.vorlane.focus.toggle-never-hide";

    // `windows` never null; `trash` may be (no trash: its verbs do nothing).
    static std::shared_ptr<VerbRouter> create(std::shared_ptr<WindowService> windows,
                                              std::shared_ptr<TrashService> trash);

    // The bar's current item for an identity, when the caller gave none.
    std::function<platform::Task<std::optional<SourceItem>>(ItemIdentity)> liveItemResolver;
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

    // Never fails to the caller: a failing handler of the item's own is written to the debug
    // log and ends the verb; a cancellation passes.
    platform::Task<void> invoke(std::string verb, ItemIdentity identity,
                                std::optional<SourceItem> item) override;
    // Absent until a force quit went through the built-in handlers; then whether the last one
    // succeeded.
    std::optional<bool> lastForceQuitSucceeded() const override { return lastForceQuitSucceeded_; }
    std::string title(const std::string& key, const ItemIdentity& identity) const override {
        return rowTitle(key, identity);
    }
    std::int64_t baselineOrder(const std::string& key) const override { return rowOrder(key); }
    // "Activate" ("Open" on the trash), "Close", "Minimize", "Empty Trash", "Reveal in Files",
    // "Open With…", "Move to Trash"; any other verb is its own title.
    static std::string rowTitle(const std::string& verb, const ItemIdentity& identity);
    // activate 0; minimize and empty trash 1; close 2; reveal 3; open with 4; move to trash 5;
    // any other verb after all of them.
    static std::int64_t rowOrder(const std::string& verb);
    // The file URL of a "document:" or "folder:" identity with a path; none for any other.
    std::optional<std::string> fileURL(const ItemIdentity& identity) const;
    bool trashIsEmpty() const override;

private:
    VerbRouter(std::shared_ptr<WindowService> windows, std::shared_ptr<TrashService> trash);

    static platform::Task<void> run(std::shared_ptr<VerbRouter> self, std::string verb,
                                    ItemIdentity identity, std::optional<SourceItem> item);
    // The built-in handlers, tried in a fixed order; the first that matches the verb runs.
    static platform::Task<void> runBuiltIn(std::shared_ptr<VerbRouter> self, std::string verb,
                                           ItemIdentity identity);

    std::shared_ptr<WindowService> windows_;
    std::shared_ptr<TrashService> trash_;
    std::optional<bool> lastForceQuitSucceeded_;
};

// The application verb slot over the behaviour: the verb runs on the application the identity
// names ("bundle:", "window:" or an application's group); an identity that names none counts as
// done without acting.
std::function<platform::Task<bool>(ApplicationVerb, ItemIdentity)>
applicationVerbsThrough(std::shared_ptr<ApplicationVerbBehavior> behavior);

} // namespace vorlane::input
