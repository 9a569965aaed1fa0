#include "Platform/Lifetime/GObjectPointer.h"

#include <glib-object.h>

namespace vorlane::platform {

void GObjectRelease::operator()(void* object) const {
    if (object) {
        g_object_unref(object);
    }
}

} // namespace vorlane::platform
