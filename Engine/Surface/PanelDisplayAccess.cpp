// The display gate's one flag.
#include "Engine/Surface/PanelDisplayAccess.h"

#include <atomic>

namespace vorlane::PanelDisplayAccess {
namespace {

std::atomic<bool> allowed{false};

} // namespace

bool isAllowed() {
    return allowed.load(std::memory_order_relaxed);
}

void allow() {
    allowed.store(true, std::memory_order_relaxed);
}

} // namespace vorlane::PanelDisplayAccess
