// Launcher-entry counts, kept from the bus's launcher-entry signals.
#include "Hosting/Files/LauncherEntryCounts.h"

#include "Platform/Applications/DesktopEntryReader.h"

namespace vorlane {

namespace {

// Keeps a number per desktop-file id from bus signals and tells observers when the visible numbers
// change. The listener's handlers feed updates and departures into the book, which answers whether
// its shown counts differ, and only then are the observers called. The handlers hold plain
// pointers to the book and the observer list, so both must exist before the listener and outlast
// it.
constexpr std::string_view kApplicationScheme = "application://";

} // namespace

std::optional<std::string> LauncherEntryCountBook::desktopFileId(std::string_view appURI) {
    if (appURI.substr(0, kApplicationScheme.size()) != kApplicationScheme) {
        return std::nullopt;
    }
    const auto id = appURI.substr(kApplicationScheme.size());
    if (id.empty() || id.find('/') != std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(id);
}

// With an empty check the book accepts no ids; the reader below puts in a default instead.
LauncherEntryCountBook::LauncherEntryCountBook(InstalledCheck isInstalled)
    : isInstalled_(std::move(isInstalled)) {}

bool LauncherEntryCountBook::apply(const std::string& sender, std::string_view appURI,
                                   const Update& update) {
    const auto id = desktopFileId(appURI);
    if (!id) {
        return false;
    }
    // A known id skips both tests, so it can still be updated when the book is full. The size is
    // tested first, which spares the installed check once the limit is reached.
    if (entries_.count(*id) == 0 &&
        (entries_.size() >= maximumEntries || !isInstalled_ || !isInstalled_(*id))) {
        return false;
    }
    // Only this entry can change, so only its shown count is compared: a flood of updates
    // costs each one a look-up, not a copy of the whole book.
    auto& entry = entries_[*id];
    // Must be read before the fields below are overwritten.
    const auto before = entry.shown();
    // The latest sender owns the entry, so an earlier sender leaving the bus does not remove it.
    entry.sender = sender;
    if (update.count) {
        entry.count = *update.count;
        entry.hasCount = true;
    }
    if (update.countVisible) {
        entry.visible = *update.countVisible;
    }
    // A first update with only a count of 3 stays hidden and answers false; a later one that only
    // makes it visible shows 3 and answers true.
    return entry.shown() != before;
}

bool LauncherEntryCountBook::senderLeft(const std::string& sender) {
    bool changed = false;
    std::erase_if(entries_, [&](const auto& item) {
        if (item.second.sender != sender) {
            return false;
        }
        // Dropping an entry that was hidden or had no count changes nothing visible, though it is
        // still erased.
        changed = changed || item.second.shown().has_value();
        return true;
    });
    return changed;
}

std::map<std::string, std::int64_t> LauncherEntryCountBook::counts() const {
    std::map<std::string, std::int64_t> result;
    for (const auto& [id, entry] : entries_) {
        if (const auto count = entry.shown()) {
            result.emplace(id, *count);
        }
    }
    return result;
}

LauncherEntryCountReader::LauncherEntryCountReader(
    const std::string& busAddress, LauncherEntryCountBook::InstalledCheck isInstalled)
    : book_(std::make_unique<LauncherEntryCountBook>(
          isInstalled ? std::move(isInstalled)
                      : LauncherEntryCountBook::InstalledCheck(&platform::desktopEntryInstalled))),
      changes_(std::make_shared<platform::HandlerList<>>()) {
    auto* book = book_.get();
    auto* changes = changes_.get();
    platform::LauncherEntryHandlers handlers;
    handlers.update = [book, changes](const std::string& sender, std::string_view appURI,
                                      const platform::LauncherEntryUpdate& update) {
        // The book is already updated here, so an observer that calls counts() sees the new value.
        if (book->apply(sender, appURI, update)) {
            changes->callEach();
        }
    };
    handlers.senderLeft = [book, changes](const std::string& sender) {
        if (book->senderLeft(sender)) {
            changes->callEach();
        }
    };
    // Created last, once everything its handlers point to is in place.
    listener_ = std::make_unique<platform::LauncherEntryListener>(busAddress, std::move(handlers));
}

LauncherEntryCountReader::~LauncherEntryCountReader() = default;

std::map<std::string, std::int64_t> LauncherEntryCountReader::counts() const {
    return book_->counts();
}

bool LauncherEntryCountReader::isListening() const {
    return listener_->isListening();
}

std::shared_ptr<platform::Disposable>
LauncherEntryCountReader::observeCountChanges(std::function<void()> onChange) {
    // The key identifies this one callback, so disposing of the token removes it and leaves the
    // other observers alone.
    const auto key = changes_->add([onChange = std::move(onChange)] { onChange(); });
    return platform::makeRegistryToken<platform::HandlerList<>>(
        changes_, [key](platform::HandlerList<>& changes) { changes.remove(key); });
}

} // namespace vorlane
