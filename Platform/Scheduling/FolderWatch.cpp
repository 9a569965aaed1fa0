// Folder notices through GIO's file monitors (inotify on Linux), dispatched in the main context.
#include "Platform/Scheduling/FolderWatch.h"

#include "Platform/Scheduling/MainThread.h"

// GIO first: Qt's keyword macros would rewrite its headers.
#include <gio/gio.h>

#include <QAbstractEventDispatcher>

#include <filesystem>
#include <map>
#include <optional>
#include <utility>

namespace vorlane::platform {
namespace {

namespace fs = std::filesystem;

bool isFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// One folder on the way to a watched one, and the name below it that leads on (empty for the
// watched folder itself, where every entry counts).
struct Step {
    fs::path folder;
    std::string next;
    bool operator==(const Step&) const = default;
};

// The existing folders from the grandparent (or the nearest existing folder above) down to
// `target`, as far as they exist.
std::vector<Step> stepsTowards(const fs::path& target) {
    fs::path top = target.parent_path().parent_path();
    while (!isFolder(top) && top.has_relative_path()) {
        top = top.parent_path();
    }
    std::vector<Step> steps;
    if (!isFolder(top)) {
        return steps;
    }
    fs::path at = top;
    const auto relative = target.lexically_relative(top);
    for (const auto& part : relative) {
        if (part == ".") {
            continue;
        }
        steps.push_back(Step{at, part.string()});
        at /= part;
        if (!isFolder(at)) {
            return steps;
        }
    }
    steps.push_back(Step{at, std::string()});
    return steps;
}

class FolderWatchSet final : public Disposable,
                             public std::enable_shared_from_this<FolderWatchSet> {
public:
    FolderWatchSet(std::vector<fs::path> targets, std::function<void()> onChange)
        : targets_(std::move(targets)), onChange_(std::move(onChange)) {}
    ~FolderWatchSet() override { release(); }
    FolderWatchSet(const FolderWatchSet&) = delete;
    FolderWatchSet& operator=(const FolderWatchSet&) = delete;

    void dispose() override {
        assertMainThread("FolderWatch.dispose");
        disposed_ = true;
        onChange_ = nullptr;
        release();
    }

    // Watches every step towards every target, keeping the monitors of steps that stay.
    void arm() {
        std::map<std::pair<std::string, std::string>, Monitor> kept;
        for (const auto& target : targets_) {
            for (auto& step : stepsTowards(target)) {
                const auto key = std::make_pair(step.folder.string(), step.next);
                if (kept.count(key) > 0) {
                    continue;
                }
                if (auto found = monitors_.find(key); found != monitors_.end()) {
                    kept.emplace(key, std::move(found->second));
                    monitors_.erase(found);
                    continue;
                }
                if (auto monitor = watch(step)) {
                    kept.emplace(key, std::move(*monitor));
                }
            }
        }
        release();
        monitors_ = std::move(kept);
    }

private:
    struct Monitor {
        GFileMonitor* monitor = nullptr;
        std::unique_ptr<Step> step;
    };

    std::optional<Monitor> watch(const Step& step) {
        // GIO cannot watch the root folder: its inotify backend makes an empty path of "/",
        // finds nothing there and tries again every four seconds for as long as the watch
        // lasts, waking the process for nothing. Only an administrator makes entries there,
        // so a way that starts at the root is watched from the first folder below it.
        if (!step.folder.has_relative_path()) {
            return std::nullopt;
        }
        GFile* file = g_file_new_for_path(step.folder.c_str());
        GFileMonitor* monitor =
            g_file_monitor_directory(file, G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr);
        g_object_unref(file);
        if (monitor == nullptr) {
            return std::nullopt;
        }
        Monitor result{monitor, std::make_unique<Step>(step)};
        g_object_set_data(G_OBJECT(monitor), "vorlane-watch-set", this);
        g_signal_connect(monitor, "changed", G_CALLBACK(&FolderWatchSet::changed),
                         result.step.get());
        return result;
    }

    void release() {
        for (auto& [key, entry] : monitors_) {
            g_signal_handlers_disconnect_by_data(entry.monitor, entry.step.get());
            g_file_monitor_cancel(entry.monitor);
            g_object_unref(entry.monitor);
        }
        monitors_.clear();
    }

    static std::string nameOf(GFile* file) {
        if (file == nullptr) {
            return {};
        }
        gchar* name = g_file_get_basename(file);
        std::string result = name != nullptr ? name : "";
        g_free(name);
        return result;
    }

    static bool namesFolder(GFile* file, const fs::path& folder) {
        if (file == nullptr) {
            return false;
        }
        gchar* path = g_file_get_path(file);
        const bool same = path != nullptr && fs::path(path) == folder;
        g_free(path);
        return same;
    }

    static void changed(GFileMonitor* monitor, GFile* file, GFile* other, GFileMonitorEvent event,
                        gpointer data) {
        const auto* step = static_cast<const Step*>(data);
        auto* self =
            static_cast<FolderWatchSet*>(g_object_get_data(G_OBJECT(monitor), "vorlane-watch-set"));
        // A write shows as many changes and then one "done": only that one counts.
        if (self == nullptr || self->disposed_ || event == G_FILE_MONITOR_EVENT_PRE_UNMOUNT ||
            event == G_FILE_MONITOR_EVENT_CHANGED ||
            event == G_FILE_MONITOR_EVENT_ATTRIBUTE_CHANGED) {
            return;
        }
        if (!step->next.empty() && nameOf(file) != step->next && nameOf(other) != step->next) {
            return; // something else changed beside the way to a watched folder
        }
        // The step's own data goes when the monitors are re-armed: nothing of it is read below.
        const auto keep = self->shared_from_this();
        // Only a change on the way, or of the watched folder itself, can change the way: the
        // entries of a watched folder come and go in bursts (a package manager unpacking), and
        // each would look at every folder on every way again.
        if (!step->next.empty() || namesFolder(file, step->folder)) {
            self->arm();
        }
        if (const auto call = self->onChange_) {
            call();
        }
    }

    std::vector<fs::path> targets_;
    std::function<void()> onChange_;
    std::map<std::pair<std::string, std::string>, Monitor> monitors_;
    bool disposed_ = false;
};

} // namespace

bool fileNoticesReachMainThread() {
    const auto* dispatcher = QAbstractEventDispatcher::instance();
    return dispatcher == nullptr || dispatcher->inherits("QEventDispatcherGlib");
}

std::shared_ptr<Disposable> watchFolders(const std::vector<std::string>& folders,
                                         std::function<void()> onChange) {
    assertMainThread("watchFolders");
    if (!fileNoticesReachMainThread()) {
        return nullptr;
    }
    std::vector<fs::path> targets;
    for (const auto& folder : folders) {
        fs::path target = fs::path(folder).lexically_normal();
        if (!target.has_filename() && target.has_relative_path()) {
            target = target.parent_path(); // a trailing separator
        }
        targets.push_back(std::move(target));
    }
    auto watch = std::make_shared<FolderWatchSet>(std::move(targets), std::move(onChange));
    watch->arm();
    return watch;
}

} // namespace vorlane::platform
