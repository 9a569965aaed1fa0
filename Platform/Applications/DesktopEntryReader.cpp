// Reading an entry's fields and launching it, through GIO.
#include "Platform/Applications/DesktopEntryReader.h"

#include "Platform/Lifetime/GObjectPointer.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string_view>

namespace vorlane::platform {
namespace {

constexpr std::string_view suffix = ".desktop";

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
    entry.takesFiles = g_app_info_supports_files(info) || g_app_info_supports_uris(info);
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

// Called once for each process the launch starts.
void rememberPid(GDesktopAppInfo*, GPid pid, gpointer data) {
    static_cast<std::vector<std::int32_t>*>(data)->push_back(static_cast<std::int32_t>(pid));
}

// Counts the child until a watch on the main context reaps it.
void watchChild(std::int32_t pid, const std::shared_ptr<std::atomic<std::size_t>>& children) {
    ++*children;
    g_child_watch_add_full(
        G_PRIORITY_DEFAULT, pid,
        [](GPid ended, gint, gpointer data) {
            g_spawn_close_pid(ended);
            --**static_cast<std::shared_ptr<std::atomic<std::size_t>>*>(data);
        },
        new std::shared_ptr<std::atomic<std::size_t>>(children),
        [](gpointer data) {
            delete static_cast<std::shared_ptr<std::atomic<std::size_t>>*>(data);
        });
}

// GIO fills the deprecated %d, %D, %n and %N with a file's folder and name, where the freedesktop
// desktop entry format has them removed and ignored: an entry whose Exec line carries one (or
// %v, %m) is launched from a copy without them. Null when the entry's line has none.
GObjectPointer<GDesktopAppInfo> withoutDeprecatedFieldCodes(GDesktopAppInfo* info) {
    const char* path = g_desktop_app_info_get_filename(info);
    if (path == nullptr) {
        return nullptr;
    }
    std::unique_ptr<GKeyFile, void (*)(GKeyFile*)> file(g_key_file_new(), &g_key_file_free);
    if (!g_key_file_load_from_file(file.get(), path, G_KEY_FILE_KEEP_TRANSLATIONS, nullptr)) {
        return nullptr;
    }
    OwnedText exec(g_key_file_get_string(file.get(), G_KEY_FILE_DESKTOP_GROUP,
                                         G_KEY_FILE_DESKTOP_KEY_EXEC, nullptr));
    const auto kept = exec ? execWithoutDeprecatedFieldCodes(exec.get(), path) : std::nullopt;
    if (!kept) {
        return nullptr;
    }
    g_key_file_set_string(file.get(), G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_EXEC,
                          kept->c_str());
    return GObjectPointer<GDesktopAppInfo>(g_desktop_app_info_new_from_keyfile(file.get()));
}

// What the started program's process does before it runs the program, as a desktop's launcher
// does: a session of its own, so the end of the bar's terminal or process group (Ctrl-C) is not
// its end, and the user's home folder to work in unless its entry names a folder (Path).
struct ChildStart {
    // None when the entry names its own folder, which GLib has changed to already.
    const char* folder = nullptr;
};

// Runs in the child between fork and exec: only async-signal-safe calls.
void startChild(gpointer data) {
    const auto* start = static_cast<const ChildStart*>(data);
    (void)::setsid();
    if (start->folder != nullptr) {
        (void)!::chdir(start->folder);
    }
}

DesktopEntryLaunch launch(GDesktopAppInfo* entry, const DesktopEntryLaunchRequest& request) {
    DesktopEntryLaunch result;
    if (!entry) {
        result.notFound = true;
        return result;
    }
    const auto cleaned = withoutDeprecatedFieldCodes(entry);
    GDesktopAppInfo* info = cleaned ? cleaned.get() : entry;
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
    std::vector<std::int32_t> pids;
    OwnedText entryFolder(g_desktop_app_info_get_string(info, "Path"));
    const std::string home = safeText(g_get_home_dir());
    ChildStart start;
    if ((!entryFolder || *entryFolder.get() == '\0') && !home.empty()) {
        start.folder = home.c_str();
    }
    const gboolean started = g_desktop_app_info_launch_uris_as_manager(
        info, list, context.get(), flags, &startChild, &start, &rememberPid, &pids, &failure);
    g_list_free(list);
    // Each child started is ours to reap, also those of a launch that failed part way.
    for (const auto pid : pids) {
        if (watched && pid > 0) {
            watchChild(pid, request.watchedChildren);
        }
    }
    if (!started) {
        result.error = failure && failure->message ? failure->message : "the launch failed";
        g_clear_error(&failure);
        return result;
    }
    result.started = true;
    result.pids = std::move(pids);
    if (!result.pids.empty()) {
        result.pid = result.pids.front();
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

namespace {

constexpr std::string_view deprecatedFieldCodes = "dDnNvm";

} // namespace

// %k is written out as the entry's path because the copy it is launched from has none.
std::optional<std::string> execWithoutDeprecatedFieldCodes(std::string_view exec,
                                                           const std::string& entryPath) {
    std::string kept;
    bool dropped = false;
    for (std::size_t index = 0; index < exec.size(); ++index) {
        if (exec[index] != '%' || index + 1 == exec.size()) {
            kept += exec[index];
            continue;
        }
        const char code = exec[++index];
        if (deprecatedFieldCodes.find(code) != std::string_view::npos) {
            dropped = true;
        } else if (code == 'k') {
            OwnedText quoted(g_shell_quote(entryPath.c_str()));
            for (const char* character = quoted.get(); *character != '\0'; ++character) {
                // A percent sign of the path is no field code.
                kept += *character == '%' ? std::string("%%") : std::string(1, *character);
            }
        } else {
            kept += '%';
            kept += code;
        }
    }
    if (!dropped) {
        return std::nullopt;
    }
    return kept;
}

std::optional<DesktopEntryFields> readDesktopEntryText(std::string_view text) {
    std::unique_ptr<GKeyFile, void (*)(GKeyFile*)> file(g_key_file_new(), &g_key_file_free);
    if (!g_key_file_load_from_data(file.get(), text.data(), text.size(),
                                   G_KEY_FILE_KEEP_TRANSLATIONS, nullptr)) {
        return std::nullopt;
    }
    GObjectPointer<GDesktopAppInfo> info(g_desktop_app_info_new_from_keyfile(file.get()));
    if (!info) {
        return std::nullopt;
    }
    return fieldsOf(G_APP_INFO(info.get()));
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

DesktopEntryLaunch launchCommandLine(const std::vector<std::string>& arguments,
                                     const DesktopEntryLaunchRequest& request) {
    DesktopEntryLaunch result;
    if (arguments.empty() || arguments.front().empty()) {
        result.error = "there is no command line to start";
        return result;
    }
    std::vector<char*> argv;
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const bool watched = request.watchedChildren != nullptr;
    const auto flags = static_cast<GSpawnFlags>(
        G_SPAWN_SEARCH_PATH | (watched ? G_SPAWN_DO_NOT_REAP_CHILD : G_SPAWN_DEFAULT));
    const std::string home = safeText(g_get_home_dir());
    ChildStart start;
    if (!home.empty()) {
        start.folder = home.c_str();
    }
    GPid pid = 0;
    GError* failure = nullptr;
    if (!g_spawn_async(nullptr, argv.data(), nullptr, flags, &startChild, &start, &pid, &failure)) {
        result.error = failure && failure->message ? failure->message : "the start failed";
        g_clear_error(&failure);
        return result;
    }
    result.started = true;
    if (watched && pid > 0) {
        watchChild(static_cast<std::int32_t>(pid), request.watchedChildren);
        result.pid = static_cast<std::int32_t>(pid);
        result.pids = {*result.pid};
    }
    return result;
}

} // namespace vorlane::platform
