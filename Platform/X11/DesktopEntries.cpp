// Desktop entries through GIO: the index (read by the shared reader), the matching rules,
// launching, the entries for a file, an entry's actions and the file manager.
#include "Platform/X11/DesktopEntries.h"

#include "Platform/Applications/DesktopEntryReader.h"
#include "Platform/Lifetime/GObjectPointer.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <system_error>

namespace vorlane::platform::x11 {
namespace {

struct GFreeDeleter {
    void operator()(gpointer pointer) const { g_free(pointer); }
};
using OwnedText = std::unique_ptr<char, GFreeDeleter>;

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string safeText(const char* text) {
    return text ? std::string(text) : std::string();
}

} // namespace

DesktopEntries::DesktopEntries() {
    reload();
}

DesktopEntries::DesktopEntries(std::vector<DesktopEntry> entries) : entries_(std::move(entries)) {
    std::sort(entries_.begin(), entries_.end(),
              [](const DesktopEntry& a, const DesktopEntry& b) { return a.id < b.id; });
}

void DesktopEntries::reload() {
    entries_ = readInstalled();
}

std::vector<DesktopEntry> DesktopEntries::readInstalled() {
    std::vector<DesktopEntry> entries;
    for (auto& read : readInstalledDesktopEntries()) {
        entries.push_back(DesktopEntry{std::move(read.id), std::move(read.name),
                                       std::move(read.icon), std::move(read.startupWMClass),
                                       std::move(read.executable)});
    }
    return entries;
}

DesktopEntriesReadAhead::DesktopEntriesReadAhead() {
    try {
        reader_ = std::thread([this] { read_ = DesktopEntries::readInstalled(); });
    } catch (const std::system_error&) {
        // No thread: take() reads them.
    }
}

DesktopEntriesReadAhead::~DesktopEntriesReadAhead() {
    if (reader_.joinable()) {
        reader_.join();
    }
}

DesktopEntries DesktopEntriesReadAhead::take() {
    if (reader_.joinable()) {
        reader_.join();
    }
    if (!read_) {
        return DesktopEntries();
    }
    auto entries = std::move(*read_);
    read_.reset();
    return DesktopEntries(std::move(entries));
}

std::optional<DesktopEntry> DesktopEntries::entry(const std::string& id) const {
    for (const auto& candidate : entries_) {
        if (candidate.id == id) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<std::string> DesktopEntries::match(const WindowIdentityHints& hints) const {
    if (auto named = matchWindow(hints)) {
        return named;
    }
    if (!hints.executable.empty()) {
        for (const auto& candidate : entries_) {
            if (candidate.executable == hints.executable) {
                return candidate.id;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> DesktopEntries::matchWindow(const WindowIdentityHints& hints) const {
    // Entries are sorted by id, so the first match of a rule is the smallest id.
    if (!hints.applicationID.empty()) {
        // An application id may itself end in ".desktop" (org.example.desktop): always append.
        const std::string wanted = hints.applicationID + ".desktop";
        for (const auto& candidate : entries_) {
            if (candidate.id == wanted) {
                return candidate.id;
            }
        }
    }
    const auto namesWindow = [&](const std::string& name) {
        return !name.empty() && (name == hints.wmClass || name == hints.wmInstance);
    };
    for (const auto& candidate : entries_) {
        if (namesWindow(candidate.startupWMClass)) {
            return candidate.id;
        }
    }
    const std::string windowClass = lower(hints.wmClass);
    const std::string windowInstance = lower(hints.wmInstance);
    const auto namedLike = [&](const std::string& name) {
        return !name.empty() && (name == windowClass || name == windowInstance);
    };
    for (const auto& candidate : entries_) {
        const std::string stem = lower(withoutDesktopSuffix(candidate.id));
        const auto dot = stem.rfind('.');
        const std::string last = dot == std::string::npos ? stem : stem.substr(dot + 1);
        if (namedLike(stem) || namedLike(last)) {
            return candidate.id;
        }
    }
    return std::nullopt;
}

std::optional<std::string> DesktopEntries::fallbackIdentifier(const WindowIdentityHints& hints) {
    std::string name = !hints.wmClass.empty() ? hints.wmClass : hints.wmInstance;
    if (name.empty()) {
        return std::nullopt;
    }
    name = lower(name);
    std::replace(name.begin(), name.end(), ':', '_');
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

std::optional<std::int32_t> DesktopEntries::launch(const std::string& id,
                                                   const std::vector<std::string>& uris,
                                                   const std::string& startupID,
                                                   std::string& error) {
    // Not watched: GLib spawns through an intermediate child, so the program is never left as
    // our zombie and the pid handed back is the program's own.
    const auto launched = launchDesktopEntry(id, DesktopEntryLaunchRequest{uris, startupID, {}});
    if (launched.notFound) {
        error = "no desktop entry " + id;
        return std::nullopt;
    }
    if (!launched.started) {
        error = launched.error;
        return std::nullopt;
    }
    return launched.pid;
}

std::vector<std::string> DesktopEntries::entriesForFile(const std::string& path) const {
    std::vector<std::string> ids;
    GObjectPointer<GFile> file(g_file_new_for_path(path.c_str()));
    GObjectPointer<GFileInfo> info(g_file_query_info(file.get(),
                                                     G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                                     G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    if (!info) {
        return ids;
    }
    const char* type = g_file_info_get_content_type(info.get());
    if (!type) {
        return ids;
    }
    if (GObjectPointer<GAppInfo> preferred{g_app_info_get_default_for_type(type, FALSE)}) {
        if (const char* id = g_app_info_get_id(preferred.get())) {
            ids.emplace_back(id);
        }
    }
    GList* all = g_app_info_get_all_for_type(type);
    for (GList* item = all; item; item = item->next) {
        const char* id = g_app_info_get_id(static_cast<GAppInfo*>(item->data));
        if (id && std::find(ids.begin(), ids.end(), id) == ids.end()) {
            ids.emplace_back(id);
        }
    }
    g_list_free_full(all, g_object_unref);
    return ids;
}

std::vector<DesktopEntryAction> DesktopEntries::actions(const std::string& id) const {
    std::vector<DesktopEntryAction> result;
    GObjectPointer<GDesktopAppInfo> info(g_desktop_app_info_new(id.c_str()));
    if (!info) {
        return result;
    }
    const gchar* const* names = g_desktop_app_info_list_actions(info.get());
    for (std::size_t index = 0; names && names[index]; ++index) {
        OwnedText label(g_desktop_app_info_get_action_name(info.get(), names[index]));
        result.push_back(DesktopEntryAction{names[index], safeText(label.get())});
    }
    return result;
}

bool DesktopEntries::launchAction(const std::string& id, const std::string& action) {
    GObjectPointer<GDesktopAppInfo> info(g_desktop_app_info_new(id.c_str()));
    if (!info || !g_desktop_app_info_has_key(info.get(), "Actions")) {
        return false;
    }
    bool known = false;
    for (const auto& listed : actions(id)) {
        known = known || listed.id == action;
    }
    if (!known) {
        return false;
    }
    GObjectPointer<GAppLaunchContext> context(g_app_launch_context_new());
    g_desktop_app_info_launch_action(info.get(), action.c_str(), context.get());
    return true;
}

bool revealInFileManager(const std::vector<std::string>& paths, int timeoutMilliseconds) {
    if (paths.empty()) {
        return false;
    }
    GError* failure = nullptr;
    GObjectPointer<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &failure));
    if (!bus) {
        if (failure) {
            g_error_free(failure);
        }
        return false;
    }
    GVariantBuilder uris;
    g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
    for (const auto& path : paths) {
        GObjectPointer<GFile> file(g_file_new_for_path(path.c_str()));
        OwnedText uri(g_file_get_uri(file.get()));
        g_variant_builder_add(&uris, "s", uri.get());
    }
    GVariant* reply = g_dbus_connection_call_sync(
        bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
        "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(ass)", &uris, ""), nullptr,
        G_DBUS_CALL_FLAGS_NONE, timeoutMilliseconds, nullptr, &failure);
    if (!reply) {
        if (failure) {
            g_error_free(failure);
        }
        return false;
    }
    g_variant_unref(reply);
    return true;
}

} // namespace vorlane::platform::x11
