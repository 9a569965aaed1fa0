#include "Platform/Scheduling/FirstPicture.h"

#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"

#include <optional>
#include <utility>
#include <vector>

namespace vorlane::platform {
namespace {

struct Gate {
    Executor* executor = nullptr;
    ScheduledWork limit;
    std::vector<std::function<void()>> kept;
};

// Present while held.
std::optional<Gate>& gate() {
    static std::optional<Gate> held;
    return held;
}

} // namespace

void holdUntilFirstPicture(Executor& executor, Duration limit) {
    assertMainThread("holdUntilFirstPicture");
    releaseFirstPictureHold();
    gate().emplace();
    gate()->executor = &executor;
    gate()->limit = executor.schedule(limit, [] { firstPictureDrawn(); });
}

void afterFirstPicture(std::function<void()> work) {
    if (!gate()) {
        work();
        return;
    }
    assertMainThread("afterFirstPicture");
    gate()->kept.push_back(std::move(work));
}

void firstPictureDrawn() {
    assertMainThread("firstPictureDrawn");
    if (!gate()) {
        return;
    }
    Gate opened = std::move(*gate());
    gate().reset();
    opened.limit.cancel();
    for (auto& work : opened.kept) {
        opened.executor->post(std::move(work));
    }
}

void releaseFirstPictureHold() {
    if (!gate()) {
        return;
    }
    gate()->limit.cancel();
    gate().reset();
}

} // namespace vorlane::platform
