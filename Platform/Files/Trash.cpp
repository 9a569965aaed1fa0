// The trash operation through GIO.
#include "Platform/Files/Trash.h"

#include <gio/gio.h>

namespace vorlane::platform {

bool moveToTrash(const std::string& path) {
    GFile* file = g_file_new_for_path(path.c_str());
    GError* error = nullptr;
    const gboolean moved = g_file_trash(file, nullptr, &error);
    if (error != nullptr) {
        g_error_free(error);
    }
    g_object_unref(file);
    return moved != FALSE;
}

} // namespace vorlane::platform
