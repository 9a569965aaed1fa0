// The desktop's handlers through GIO.
#include "Platform/Files/DesktopHandlers.h"

#include <gio/gio.h>

namespace vorlane::platform {

std::optional<std::string> fileURIOfPath(const std::string& absolutePath) {
    if (absolutePath.empty() || absolutePath.front() != '/') {
        return std::nullopt;
    }
    gchar* uri = g_filename_to_uri(absolutePath.c_str(), nullptr, nullptr);
    if (uri == nullptr) {
        return std::nullopt;
    }
    std::string result(uri);
    g_free(uri);
    return result;
}

std::optional<std::string> pathOfFileURI(const std::string& uri) {
    gchar* path = g_filename_from_uri(uri.c_str(), nullptr, nullptr);
    if (path == nullptr) {
        return std::nullopt;
    }
    std::string result(path);
    g_free(path);
    return result;
}

bool openWithDefaultHandler(const std::string& uri) {
    GError* error = nullptr;
    const gboolean launched = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error);
    if (error != nullptr) {
        g_error_free(error);
        return false;
    }
    return launched != FALSE;
}

bool desktopAddressesScheme(const std::string& scheme) {
    GVfs* vfs = g_vfs_get_default();
    if (vfs == nullptr) {
        return false;
    }
    const gchar* const* schemes = g_vfs_get_supported_uri_schemes(vfs);
    for (; schemes != nullptr && *schemes != nullptr; ++schemes) {
        if (scheme == *schemes) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> contentKindByName(const std::string& name, bool isDirectory) {
    gchar* type = nullptr;
    if (isDirectory) {
        type = g_strdup("inode/directory");
    } else {
        type = g_content_type_guess(name.c_str(), nullptr, 0, nullptr);
    }
    if (type == nullptr) {
        return std::nullopt;
    }
    gchar* description = g_content_type_get_description(type);
    g_free(type);
    if (description == nullptr) {
        return std::nullopt;
    }
    std::string result(description);
    g_free(description);
    if (result.empty()) {
        return std::nullopt;
    }
    return result;
}

} // namespace vorlane::platform
