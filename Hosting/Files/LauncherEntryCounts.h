// Notification counts from the desktop's launcher-entry convention: applications send the
// signal "Update" of "com.canonical.Unity.LauncherEntry" on the session bus with their
// desktop-file URI ("application://<desktop-file id>") and properties ("count", a number, and
// "count-visible", a boolean). The reader only listens: it makes no call a hung peer could hold,
// and an application that leaves the bus takes its count with it.
#pragma once

#include "Platform/Bus/LauncherEntrySignals.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/Lifetime/HandlerList.h"
#include "Sources/Decorations/NotificationBadgeService.h"
#include "Sources/Decorations/NotificationCountChanges.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

// The counts as the updates have set them. Main thread. Any client on the bus may send any
// number of updates, so only an id that names an installed application is kept: the book holds
// at most one entry per installed application, and never more than maximumEntries.
class LauncherEntryCountBook {
public:
    using Update = platform::LauncherEntryUpdate;
    // Whether a desktop-file id names an installed application.
    using InstalledCheck = std::function<bool(const std::string& desktopFileId)>;

    static constexpr std::size_t maximumEntries = 1024;

    explicit LauncherEntryCountBook(InstalledCheck isInstalled);

    // The desktop-file id of an "application://" URI; absent for any other text or an empty id.
    static std::optional<std::string> desktopFileId(std::string_view appURI);

    // Applies what the update carries; what it leaves out keeps its earlier value. Whether the
    // counts() answer changed.
    bool apply(const std::string& sender, std::string_view appURI, const Update& update);
    // Forgets every entry the sender set (it left the bus); whether the counts() answer changed.
    bool senderLeft(const std::string& sender);
    // Desktop-file id to count, for each entry whose count is set and visible.
    std::map<std::string, std::int64_t> counts() const;
    // The entries kept.
    std::size_t size() const { return entries_.size(); }

private:
    InstalledCheck isInstalled_;
    struct Entry {
        std::string sender;
        std::int64_t count = 0;
        bool hasCount = false;
        bool visible = false;

        // The count counts() answers for it; none while it has none or hides it.
        std::optional<std::int64_t> shown() const {
            return hasCount && visible ? std::optional<std::int64_t>(count) : std::nullopt;
        }
    };
    std::map<std::string, Entry> entries_;
};

// Listens on a session bus through the platform's launcher-entry listener: the connection is made
// without blocking on the thread that creates the reader (the bar's main thread), and signals
// arrive there too. The badge is told of each change as its signal arrives, since nothing else on
// the desktop need happen for a count to change.
class LauncherEntryCountReader final : public NotificationBadgeService,
                                       public NotificationCountChanges {
public:
    // An empty address is the user's session bus; the check defaults to the desktop entries GIO
    // finds on the data directories.
    explicit LauncherEntryCountReader(const std::string& busAddress = {},
                                      LauncherEntryCountBook::InstalledCheck isInstalled = {});
    ~LauncherEntryCountReader() override;
    LauncherEntryCountReader(const LauncherEntryCountReader&) = delete;
    LauncherEntryCountReader& operator=(const LauncherEntryCountReader&) = delete;

    std::map<std::string, std::int64_t> counts() const override;
    // Whether the reader is connected and listening.
    bool isListening() const;
    // After each update or departure that changed counts().
    std::shared_ptr<platform::Disposable>
    observeCountChanges(std::function<void()> onChange) override;

private:
    std::unique_ptr<LauncherEntryCountBook> book_;
    std::shared_ptr<platform::HandlerList<>> changes_;
    // Declared last, so it goes first: its handlers write the book.
    std::unique_ptr<platform::LauncherEntryListener> listener_;
};

} // namespace vorlane
