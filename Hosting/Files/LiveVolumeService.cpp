// Mounted volumes through GIO.
#include "Hosting/Files/LiveVolumeService.h"

#include "Hosting/Files/LiveDocumentService.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Volumes/VolumeSource.h"

#include <gio/gio.h>

namespace vorlane {

std::vector<VolumeInfo> volumesFromMounts(const std::vector<MountRecord>& mounts) {
    std::vector<VolumeInfo> result;
    for (const auto& mount : mounts) {
        if (mount.shadowed || !mount.rootPath || mount.rootPath->empty() ||
            mount.rootPath->front() != '/' || *mount.rootPath == "/") {
            continue;
        }
        std::string name = mount.name;
        if (name.empty()) {
            const auto& path = *mount.rootPath;
            const auto end = path.find_last_not_of('/');
            const auto slash = path.find_last_of('/', end);
            name = path.substr(slash + 1, end - slash);
        }
        result.push_back(VolumeInfo{*mount.rootPath, std::move(name)});
    }
    return result;
}

std::vector<MountRecord> gioMounts() {
    std::vector<MountRecord> records;
    GVolumeMonitor* monitor = g_volume_monitor_get();
    GList* mounts = g_volume_monitor_get_mounts(monitor);
    for (GList* item = mounts; item != nullptr; item = item->next) {
        GMount* mount = G_MOUNT(item->data);
        MountRecord record;
        GFile* root = g_mount_get_root(mount);
        if (gchar* path = g_file_get_path(root)) {
            record.rootPath = path;
            g_free(path);
        }
        g_object_unref(root);
        if (gchar* name = g_mount_get_name(mount)) {
            record.name = name;
            g_free(name);
        }
        record.shadowed = g_mount_is_shadowed(mount) != FALSE;
        records.push_back(std::move(record));
    }
    g_list_free_full(mounts, g_object_unref);
    g_object_unref(monitor);
    return records;
}

std::shared_ptr<LiveVolumeService> LiveVolumeService::create(platform::Executor& executor,
                                                             DesktopOpener& opener,
                                                             MountReader mounts,
                                                             platform::Duration period) {
    return std::make_shared<LiveVolumeService>(executor, opener, std::move(mounts), period);
}

LiveVolumeService::LiveVolumeService(platform::Executor& executor, DesktopOpener& opener,
                                     MountReader mounts, platform::Duration period)
    : executor_(&executor), opener_(&opener), mounts_(std::move(mounts)), period_(period) {}

std::vector<VolumeInfo> LiveVolumeService::mountedVolumes() const {
    return volumesFromMounts(mounts_());
}

platform::Task<bool> LiveVolumeService::open(std::string mountPoint) {
    return openPath(*opener_, mountPoint);
}

std::shared_ptr<platform::Disposable> LiveVolumeService::onChange(std::function<void()> handler) {
    platform::assertMainThread("LiveVolumeService.onChange");
    const auto id = nextHandlerId_++;
    handlers_.emplace(id, std::move(handler));
    if (!watch_.isRunning()) {
        lastSeen_ = mountedVolumes();
        watch_.start(*executor_, period_, weak_from_this(),
                     [](std::shared_ptr<LiveVolumeService> self) { self->tick(); });
    }
    return platform::makeRegistryToken<LiveVolumeService>(
        weak_from_this(), [id](LiveVolumeService& service) { service.removeHandler(id); });
}

void LiveVolumeService::tick() {
    auto seen = mountedVolumes();
    if (seen == lastSeen_) {
        return;
    }
    lastSeen_ = std::move(seen);
    const auto handlers = handlers_;
    for (const auto& [id, handler] : handlers) {
        handler();
    }
}

void LiveVolumeService::removeHandler(std::uint64_t id) {
    handlers_.erase(id);
    if (handlers_.empty()) {
        watch_.stop();
    }
}

namespace {

struct EjectState {
    bool done = false;
    std::optional<std::string> failure;
    bool eject = true;
};

void ejectFinished(GObject* source, GAsyncResult* result, gpointer data) {
    auto* state = static_cast<EjectState*>(data);
    GError* error = nullptr;
    const gboolean ok =
        state->eject ? g_mount_eject_with_operation_finish(G_MOUNT(source), result, &error)
                     : g_mount_unmount_with_operation_finish(G_MOUNT(source), result, &error);
    if (!ok) {
        state->failure = error != nullptr ? error->message : "The volume could not be ejected.";
    }
    if (error != nullptr) {
        g_error_free(error);
    }
    state->done = true;
}

gboolean cancelOnTimeout(gpointer cancellable) {
    g_cancellable_cancel(G_CANCELLABLE(cancellable));
    return G_SOURCE_REMOVE;
}

} // namespace

std::optional<std::string> ejectVolume(const std::string& mountPoint,
                                       std::chrono::seconds timeout) {
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    EjectState state;
    GFile* file = g_file_new_for_path(mountPoint.c_str());
    GError* error = nullptr;
    GMount* mount = g_file_find_enclosing_mount(file, nullptr, &error);
    if (mount == nullptr) {
        state.failure = error != nullptr ? error->message : "No volume is mounted there.";
        if (error != nullptr) {
            g_error_free(error);
        }
    } else {
        GCancellable* cancellable = g_cancellable_new();
        GSource* timer = g_timeout_source_new_seconds(static_cast<guint>(timeout.count()));
        g_source_set_callback(timer, &cancelOnTimeout, cancellable, nullptr);
        g_source_attach(timer, context);
        state.eject = g_mount_can_eject(mount) != FALSE;
        if (state.eject) {
            g_mount_eject_with_operation(mount, G_MOUNT_UNMOUNT_NONE, nullptr, cancellable,
                                         &ejectFinished, &state);
        } else {
            g_mount_unmount_with_operation(mount, G_MOUNT_UNMOUNT_NONE, nullptr, cancellable,
                                           &ejectFinished, &state);
        }
        while (!state.done) {
            g_main_context_iteration(context, TRUE);
        }
        g_source_destroy(timer);
        g_source_unref(timer);
        g_object_unref(cancellable);
        g_object_unref(mount);
    }
    g_object_unref(file);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    return state.failure;
}

LiveVolumeEjecter::LiveVolumeEjecter(platform::Worker& worker, Eject eject)
    : worker_(&worker), eject_(std::move(eject)) {}

namespace {

platform::Task<VolumeEjectOutcome> ejectOn(platform::Worker* worker, LiveVolumeEjecter::Eject eject,
                                           std::string path) {
    auto work = [eject = std::move(eject), path = std::move(path)] { return eject(path); };
    const auto failure = co_await platform::runOffMain(*worker, work);
    if (failure) {
        co_return VolumeEjectOutcome::refused(*failure);
    }
    co_return VolumeEjectOutcome::ejected();
}

platform::Task<VolumeEjectOutcome> notApplicable() {
    co_return VolumeEjectOutcome::notApplicable();
}

} // namespace

platform::Task<VolumeEjectOutcome> LiveVolumeEjecter::eject(ItemIdentity identity) {
    auto path = VolumeSource::mountPoint(identity);
    if (!path) {
        return notApplicable();
    }
    return ejectOn(worker_, eject_, std::move(*path));
}

} // namespace vorlane
