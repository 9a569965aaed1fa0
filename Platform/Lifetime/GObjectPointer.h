// An owned reference to a GObject (an application entry, a file, a launch context), released
// with g_object_unref when the pointer goes. The pointer is named by the object's GIO type only
// where GIO is included, so this header exposes no GIO itself.
#pragma once

#include <memory>

namespace vorlane::platform {

struct GObjectRelease {
    // Drops the reference; a null object is left alone.
    void operator()(void* object) const;
};

template <class T> using GObjectPointer = std::unique_ptr<T, GObjectRelease>;

} // namespace vorlane::platform
