// Mounted volumes through GIO's volume monitor.
#include "Platform/Files/Mounts.h"

#include "Platform/Scheduling/FolderWatch.h"
#include "Platform/Scheduling/MainThread.h"

#include <gio/gio.h>
#include <gio/gunixmounts.h>

namespace vorlane::platform {

std::vector<MountRecord> currentMounts() {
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

namespace {

// Holds the volume monitor and the mount table's monitor, so both stay made (and watching)
// instead of being made again for every look, and hears their signals.
class MountNotices final : public Disposable {
public:
    explicit MountNotices(std::function<void()> onChange)
        : onChange_(std::move(onChange)), volumes_(g_volume_monitor_get()),
          table_(g_unix_mount_monitor_get()) {
        for (const char* signal : {"mount-added", "mount-removed", "mount-changed"}) {
            g_signal_connect_swapped(volumes_, signal, G_CALLBACK(&MountNotices::changed), this);
        }
        g_signal_connect_swapped(table_, "mounts-changed", G_CALLBACK(&MountNotices::changed),
                                 this);
    }
    ~MountNotices() override { release(); }
    MountNotices(const MountNotices&) = delete;
    MountNotices& operator=(const MountNotices&) = delete;

    void dispose() override {
        assertMainThread("MountNotices.dispose");
        release();
    }

private:
    static void changed(gpointer data) {
        auto* self = static_cast<MountNotices*>(data);
        // A copy: the handler may dispose of this token.
        if (const auto call = self->onChange_) {
            call();
        }
    }

    void release() {
        onChange_ = nullptr;
        if (volumes_ != nullptr) {
            g_signal_handlers_disconnect_by_data(volumes_, this);
            g_object_unref(volumes_);
            volumes_ = nullptr;
        }
        if (table_ != nullptr) {
            g_signal_handlers_disconnect_by_data(table_, this);
            g_object_unref(table_);
            table_ = nullptr;
        }
    }

    std::function<void()> onChange_;
    GVolumeMonitor* volumes_;
    GUnixMountMonitor* table_;
};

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

std::shared_ptr<Disposable> observeMountChanges(std::function<void()> onChange) {
    assertMainThread("observeMountChanges");
    if (!fileNoticesReachMainThread()) {
        return nullptr;
    }
    return std::make_shared<MountNotices>(std::move(onChange));
}

std::optional<std::string> ejectMount(const std::string& mountPoint, std::chrono::seconds timeout) {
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

} // namespace vorlane::platform
