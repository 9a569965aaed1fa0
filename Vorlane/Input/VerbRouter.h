// Carries out item verbs for the menus and clicks: a window's close, minimize and activation
// through the window service (switching Space first when the window lives on another), emptying
// the trash, revealing a held file, the application verbs on the application an item names and
// the keep-on-bar row; any other verb is the item's own capability. Also the titles and order of
// the item menu's capability rows.
#pragma once

#include "Hosting/Interaction/DocumentWorkspace.h"
#include "Hosting/Verbs/ApplicationVerbBehavior.h"
#include "Sources/Trash/TrashService.h"
#include "Sources/Windows/WindowService.h"
#include "Vorlane/Input/InputPorts.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::input {

// Main thread only. Made through create(): verbs in flight hold it.
class VerbRouter final : public VerbInvoking, public std::enable_shared_from_this<VerbRouter> {
public:
    static constexpr std::string_view closeVerb = "app.vorlane.window.close";
    static constexpr std::string_view minimizeVerb = "app.vorlane.window.minimize";
    static constexpr std::string_view emptyTrashVerb = "app.vorlane.trash.empty";
    static constexpr std::string_view revealVerb = "app.vorlane.file.reveal";
    static constexpr std::string_view openWithVerb = "app.vorlane.file.openWith";
    static constexpr std::string_view moveToTrashVerb = "app.vorlane.file.trash";

    struct Services {
        // The live item behind an identity, when the caller gives none.
        std::function<platform::Task<std::optional<SourceItem>>(ItemIdentity)> findItem;
        std::shared_ptr<WindowService> windows;
        // May be null: no trash on the bar.
        std::shared_ptr<TrashService> trash;
        std::shared_ptr<ApplicationVerbBehavior> applications;
        // Keeps or stops keeping the application on the bar (may be empty).
        std::function<void(const std::string& bundleID)> toggleKeep;
        // Reveals held files (may be null).
        std::shared_ptr<DocumentWorkspace> documents;
    };

    static std::shared_ptr<VerbRouter> create(Services services);

    platform::Task<void> invoke(std::string verb, ItemIdentity identity,
                                std::optional<SourceItem> item) override;
    std::optional<bool> lastForceQuitSucceeded() const override { return lastForceQuitSucceeded_; }
    // "Activate" ("Open" on the trash), "Close", "Minimize", "Empty Trash", "Reveal in Files",
    // "Open With…", "Move to Trash"; any other key is its own title.
    std::string title(const std::string& key, const ItemIdentity& identity) const override {
        return rowTitle(key, identity);
    }
    // activate 0; minimize and empty trash 1; close 2; reveal 3; open with 4; move to trash 5;
    // any other key last.
    std::int64_t baselineOrder(const std::string& key) const override { return rowOrder(key); }
    static std::string rowTitle(const std::string& key, const ItemIdentity& identity);
    static std::int64_t rowOrder(const std::string& key);
    bool trashIsEmpty() const override;

private:
    explicit VerbRouter(Services services);

    static platform::Task<void> run(std::shared_ptr<VerbRouter> self, std::string verb,
                                    ItemIdentity identity, std::optional<SourceItem> item);

    Services services_;
    std::optional<bool> lastForceQuitSucceeded_;
};

// The keyboard focus cursor over bar items, as background scrolls step it.
class FocusCursor final : public FocusStepping {
public:
    explicit FocusCursor(std::shared_ptr<VerbInvoking> verbs);

    // An unset cursor is placed on the slot with `current` first; then the cursor moves to the
    // next focusable slot in the direction, from the first (or last) slot when it is on none.
    // None at the end of the slots: the cursor stays.
    std::optional<ItemIdentity> step(GestureDirection direction,
                                     const std::vector<FocusSlot>& slots,
                                     const std::optional<ItemIdentity>& current) override;
    VerbInvoking& verbs() override { return *verbs_; }
    const std::optional<ItemIdentity>& cursor() const { return cursor_; }
    void clear() { cursor_.reset(); }

private:
    std::shared_ptr<VerbInvoking> verbs_;
    std::optional<ItemIdentity> cursor_;
};

} // namespace vorlane::input
