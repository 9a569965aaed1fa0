// Reading an entry's fields and launching it, through GIO.
#include "Platform/Applications/DesktopEntryReader.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <algorithm>
#include <string_view>

namespace vorlane::platform {
namespace {

constexpr std::string_view suffix = ".desktop";

struct GObjectDeleter {
    void operator()(gpointer object) const {
        if (object) {
            g_object_unref(object);
        }
    }
};
template <class T> using GObjectPointer = std::unique_ptr<T, GObjectDeleter>;

struct GFreeDeleter {
    void operator()(gpointer pointer) const { g_free(pointer); }
};
using OwnedText = std::unique_ptr<char, GFreeDeleter>;

std::string safeText(const char* text) {
    return text ? std::string(text) : std::string();
}

std::string baseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool endsWithSuffix(const std::string& text) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

DesktopEntryFields fieldsOf(GAppInfo* info) {
    DesktopEntryFields entry;
    entry.id = safeText(g_app_info_get_id(info));
    entry.name = safeText(g_app_info_get_name(info));
    entry.executable = baseName(safeText(g_app_info_get_executable(info)));
    if (GIcon* icon = g_app_info_get_icon(info)) {
        OwnedText text(g_icon_to_string(icon));
        entry.icon = safeText(text.get());
        if (G_IS_THEMED_ICON(icon)) {
            const gchar* const* names = g_themed_icon_get_names(G_THEMED_ICON(icon));
            for (; names && *names; ++names) {
                entry.iconNames.emplace_back(*names);
            }
        } else if (G_IS_FILE_ICON(icon)) {
            OwnedText file(g_file_get_path(g_file_icon_get_file(G_FILE_ICON(icon))));
            entry.iconFile = safeText(file.get());
        }
    }
    if (G_IS_DESKTOP_APP_INFO(info)) {
        auto* desktop = G_DESKTOP_APP_INFO(info);
        entry.startupWMClass = safeText(g_desktop_app_info_get_startup_wm_class(desktop));
        entry.hidden = g_desktop_app_info_get_is_hidden(desktop);
    }
    return entry;
}

void rememberPid(GDesktopAppInfo*, GPid pid, gpointer data) {
    *static_cast<std::optional<std::int32_t>*>(data) = static_cast<std::int32_t>(pid);
}

DesktopEntryLaunch launch(GDesktopAppInfo* info, const DesktopEntryLaunchRequest& request) {
    DesktopEntryLaunch result;
    if (!info) {
        result.notFound = true;
        return result;
    }
    GList* list = nullptr;
    for (const auto& uri : request.uris) {
        list = g_list_append(list, const_cast<char*>(uri.c_str()));
    }
    GObjectPointer<GAppLaunchContext> context(g_app_launch_context_new());
    if (!request.startupID.empty()) {
        g_app_launch_context_setenv(context.get(), "DESKTOP_STARTUP_ID", request.startupID.c_str());
    }
    const bool watched = request.watchedChildren != nullptr;
    const auto flags = static_cast<GSpawnFlags>(
        G_SPAWN_SEARCH_PATH | (watched ? G_SPAWN_DO_NOT_REAP_CHILD : G_SPAWN_DEFAULT));
    GError* failure = nullptr;
    const gboolean started = g_desktop_app_info_launch_uris_as_manager(
        info, list, context.get(), flags, nullptr, nullptr, &rememberPid, &result.pid, &failure);
    g_list_free(list);
    if (!started) {
        result.pid.reset();
        result.error = failure && failure->message ? failure->message : "the launch failed";
        g_clear_error(&failure);
        return result;
    }
    result.started = true;
    if (watched && result.pid && *result.pid > 0) {
        ++*request.watchedChildren;
        g_child_watch_add_full(
            G_PRIORITY_DEFAULT, *result.pid,
            [](GPid ended, gint, gpointer data) {
                g_spawn_close_pid(ended);
                --**static_cast<std::shared_ptr<std::atomic<std::size_t>>*>(data);
            },
            new std::shared_ptr<std::atomic<std::size_t>>(request.watchedChildren),
            [](gpointer data) {
                delete static_cast<std::shared_ptr<std::atomic<std::size_t>>*>(data);
            });
    }
    return result;
}

} // namespace

std::string desktopFileID(const std::string& identifier) {
    return endsWithSuffix(identifier) ? identifier : identifier + std::string(suffix);
}

std::string withoutDesktopSuffix(const std::string& identifier) {
    if (identifier.size() > suffix.size() && endsWithSuffix(identifier)) {
        return identifier.substr(0, identifier.size() - suffix.size());
    }
    return identifier;
}

std::optional<DesktopEntryFields> readDesktopEntryFile(const std::string& path) {
    GObjectPointer<GDesktopAppInfo> info(g_desktop_app_info_new_from_filename(path.c_str()));
    if (!info) {
        return std::nullopt;
    }
    return fieldsOf(G_APP_INFO(info.get()));
}

std::vector<DesktopEntryActionFields> readDesktopEntryActions(const std::string& path) {
    std::vector<DesktopEntryActionFields> actions;
    GObjectPointer<GDesktopAppInfo> info(g_desktop_app_info_new_from_filename(path.c_str()));
    if (!info) {
        return actions;
    }
    const gchar* const* names = g_desktop_app_info_list_actions(info.get());
    for (std::size_t index = 0; names && names[index]; ++index) {
        OwnedText label(g_desktop_app_info_get_action_name(info.get(), names[index]));
        actions.push_back(DesktopEntryActionFields{names[index], label ? label.get() : ""});
    }
    return actions;
}

std::vector<DesktopEntryFields> readInstalledDesktopEntries() {
    std::vector<DesktopEntryFields> entries;
    GList* all = g_app_info_get_all();
    for (GList* item = all; item; item = item->next) {
        auto* info = static_cast<GAppInfo*>(item->data);
        const char* id = g_app_info_get_id(info);
        if (!id || std::string_view(id).find(':') != std::string_view::npos) {
            continue;
        }
        entries.push_back(fieldsOf(info));
    }
    g_list_free_full(all, g_object_unref);
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.id < b.id; });
    return entries;
}

bool desktopEntryInstalled(const std::string& desktopID) {
    const GObjectPointer<GDesktopAppInfo> info(g_desktop_app_info_new(desktopID.c_str()));
    return info.get() != nullptr;
}

DesktopEntryLaunch launchDesktopEntryFile(const std::string& path,
                                          const DesktopEntryLaunchRequest& request) {
    GObjectPointer<GDesktopAppInfo> info(g_desktop_app_info_new_from_filename(path.c_str()));
    return launch(info.get(), request);
}

DesktopEntryLaunch launchDesktopEntry(const std::string& desktopID,
                                      const DesktopEntryLaunchRequest& request) {
    GObjectPointer<GDesktopAppInfo> info(g_desktop_app_info_new(desktopID.c_str()));
    return launch(info.get(), request);
}

} // namespace vorlane::platform
