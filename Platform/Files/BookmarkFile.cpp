// The bookmark file through GLib's reader.
#include "Platform/Files/BookmarkFile.h"

#include <glib.h>

#include <memory>

namespace vorlane::platform {

namespace {

struct BookmarkFileFree {
    void operator()(GBookmarkFile* file) const { g_bookmark_file_free(file); }
};

} // namespace

std::optional<std::vector<BookmarkUse>> readBookmarkUses(std::string_view xbel) {
    std::unique_ptr<GBookmarkFile, BookmarkFileFree> file(g_bookmark_file_new());
    GError* error = nullptr;
    if (!g_bookmark_file_load_from_data(file.get(), xbel.data(), xbel.size(), &error)) {
        if (error != nullptr) {
            g_error_free(error);
        }
        return std::nullopt;
    }
    std::vector<BookmarkUse> uses;
    gsize uriCount = 0;
    gchar** uris = g_bookmark_file_get_uris(file.get(), &uriCount);
    for (gsize i = 0; i < uriCount; ++i) {
        gsize appCount = 0;
        gchar** apps = g_bookmark_file_get_applications(file.get(), uris[i], &appCount, nullptr);
        for (gsize j = 0; j < appCount; ++j) {
            gchar* exec = nullptr;
            guint count = 0;
            GDateTime* stamp = nullptr;
            if (!g_bookmark_file_get_application_info(file.get(), uris[i], apps[j], &exec, &count,
                                                      &stamp, nullptr)) {
                continue;
            }
            BookmarkUse use;
            use.uri = uris[i];
            use.application = apps[j];
            use.exec = exec != nullptr ? exec : "";
            g_free(exec);
            use.when = stamp != nullptr ? g_date_time_to_unix(stamp) : 0;
            uses.push_back(std::move(use));
        }
        g_strfreev(apps);
    }
    g_strfreev(uris);
    return uses;
}

} // namespace vorlane::platform
