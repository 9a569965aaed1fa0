// The names posted pointer events go by in records and logs.
#include "Platform/Desktop/PointerEvents.h"

namespace vorlane::platform {

std::string_view toString(PostedPointerEvent event) {
    switch (event) {
    case PostedPointerEvent::moved:
        return "moved";
    case PostedPointerEvent::leftDown:
        return "leftDown";
    case PostedPointerEvent::leftUp:
        return "leftUp";
    case PostedPointerEvent::rightDown:
        return "rightDown";
    case PostedPointerEvent::rightUp:
        return "rightUp";
    }
    return "moved";
}

} // namespace vorlane::platform
