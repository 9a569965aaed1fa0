// The recently-used bookmark file, through GLib's bookmark-file reader.
#include "Hosting/Files/RecentItemsStores.h"

#include "Platform/Storage/AtomicFile.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>

namespace vorlane {

namespace {

struct BookmarkFileFree {
    void operator()(GBookmarkFile* file) const { g_bookmark_file_free(file); }
};
using BookmarkFile = std::unique_ptr<GBookmarkFile, BookmarkFileFree>;

BookmarkFile parse(std::string_view xbel) {
    BookmarkFile file(g_bookmark_file_new());
    GError* error = nullptr;
    if (!g_bookmark_file_load_from_data(file.get(), xbel.data(), xbel.size(), &error)) {
        if (error != nullptr) {
            g_error_free(error);
        }
        return nullptr;
    }
    return file;
}

struct Use {
    std::string key; // an application name, or a URI
    std::string exec;
    std::int64_t when = 0;
};

// When (seconds since the epoch) and with what command `name` last used `uri`; absent when
// it never did.
std::optional<Use> useOf(GBookmarkFile* file, const char* uri, const char* name) {
    gchar* exec = nullptr;
    guint count = 0;
    GDateTime* stamp = nullptr;
    if (!g_bookmark_file_get_application_info(file, uri, name, &exec, &count, &stamp, nullptr)) {
        return std::nullopt;
    }
    Use use;
    use.exec = exec != nullptr ? exec : "";
    g_free(exec);
    use.when = stamp != nullptr ? g_date_time_to_unix(stamp) : 0;
    return use;
}

std::optional<std::string> readCapped(const std::optional<std::string>& location) {
    if (!location) {
        return std::nullopt;
    }
    try {
        const auto bytes = platform::readRegularFile(
            *location, LiveRecentApplicationsStore::kMaxFileBytes, platform::SymbolicLinks::follow);
        if (!bytes) {
            return std::nullopt;
        }
        return std::string(bytes->begin(), bytes->end());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

platform::Task<std::vector<std::string>> answered(std::vector<std::string> ids) {
    co_return ids;
}

// Newest first; equal times keep the file's order.
void sortNewestFirst(std::vector<Use>& uses) {
    std::stable_sort(uses.begin(), uses.end(),
                     [](const Use& a, const Use& b) { return a.when > b.when; });
}

} // namespace

std::optional<std::string> recentlyUsedFileLocation() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') {
        return (std::filesystem::path(dataHome) / "recently-used.xbel").string();
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return (std::filesystem::path(home) / ".local/share/recently-used.xbel").string();
    }
    return std::nullopt;
}

std::optional<std::string> desktopApplicationId(const std::string& name, const std::string&) {
    gchar* lower = g_ascii_strdown(name.c_str(), -1);
    const std::string lowered(lower);
    g_free(lower);
    for (const std::string& candidate : {name, lowered}) {
        if (candidate.empty() || candidate.find('/') != std::string::npos) {
            continue;
        }
        const std::string id = candidate + ".desktop";
        GDesktopAppInfo* info = g_desktop_app_info_new(id.c_str());
        if (info != nullptr) {
            g_object_unref(info);
            return id;
        }
    }
    return std::nullopt;
}

std::vector<std::string> recentApplicationsFromBookmarks(std::string_view xbel,
                                                         const RecentApplicationResolver& resolve) {
    std::vector<std::string> result;
    const auto file = parse(xbel);
    if (!file) {
        return result;
    }
    // Each application's latest use over every bookmark.
    std::vector<Use> latest;
    gsize uriCount = 0;
    gchar** uris = g_bookmark_file_get_uris(file.get(), &uriCount);
    for (gsize i = 0; i < uriCount; ++i) {
        gsize appCount = 0;
        gchar** apps = g_bookmark_file_get_applications(file.get(), uris[i], &appCount, nullptr);
        for (gsize j = 0; j < appCount; ++j) {
            auto use = useOf(file.get(), uris[i], apps[j]);
            if (!use) {
                continue;
            }
            use->key = apps[j];
            auto known = std::find_if(latest.begin(), latest.end(),
                                      [&](const Use& u) { return u.key == use->key; });
            if (known == latest.end()) {
                latest.push_back(std::move(*use));
            } else if (use->when > known->when) {
                *known = std::move(*use);
            }
        }
        g_strfreev(apps);
    }
    g_strfreev(uris);
    sortNewestFirst(latest);
    for (const auto& use : latest) {
        auto id = resolve(use.key, use.exec);
        if (id && std::find(result.begin(), result.end(), *id) == result.end()) {
            result.push_back(std::move(*id));
        }
    }
    return result;
}

std::vector<std::string> recentDocumentsFromBookmarks(std::string_view xbel,
                                                      const std::string& name, std::size_t limit) {
    std::vector<std::string> result;
    const auto file = parse(xbel);
    if (!file) {
        return result;
    }
    std::vector<Use> uses;
    gsize uriCount = 0;
    gchar** uris = g_bookmark_file_get_uris(file.get(), &uriCount);
    for (gsize i = 0; i < uriCount; ++i) {
        if (auto use = useOf(file.get(), uris[i], name.c_str())) {
            use->key = uris[i];
            uses.push_back(std::move(*use));
        }
    }
    g_strfreev(uris);
    sortNewestFirst(uses);
    const std::size_t examined = std::min(limit, uses.size());
    for (std::size_t i = 0; i < examined; ++i) {
        gchar* path = g_filename_from_uri(uses[i].key.c_str(), nullptr, nullptr);
        if (path != nullptr) {
            result.emplace_back(path);
            g_free(path);
        }
    }
    return result;
}

LiveRecentApplicationsStore::LiveRecentApplicationsStore(std::optional<std::string> location,
                                                         RecentApplicationResolver resolve)
    : location_(std::move(location)), resolve_(std::move(resolve)) {}

platform::Task<std::vector<std::string>> LiveRecentApplicationsStore::recentBundleIDs() {
    const auto text = readCapped(location_);
    std::vector<std::string> ids;
    if (text) {
        ids = recentApplicationsFromBookmarks(*text, resolve_);
    }
    return answered(std::move(ids));
}

std::vector<std::string>
LiveRecentDocumentsStore::recentDocumentPaths(const std::string& name,
                                              std::optional<std::string> location) {
    const auto text = readCapped(location);
    if (!text) {
        return {};
    }
    return recentDocumentsFromBookmarks(*text, name, 10);
}

} // namespace vorlane
