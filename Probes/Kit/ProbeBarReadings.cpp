// Driving and reading a fixture bar.
#include "Probes/Kit/ProbeBarReadings.h"

#include "Engine/Configuration/SettingsWriter.h"
#include "Engine/Extensions/Identity.h"
#include "Hosting/Interaction/GroupMembershipExtension.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/X11/DisplayPower.h"
#include "Probes/Kit/ProbeBarDrag.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarShapeReadings.h"
#include "Probes/Seam/SettingsWriting.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

constexpr platform::Duration dragStepPause = 150ms;

platform::Task<bool> nothingDriven() {
    co_return false;
}

platform::Task<bool> drive(std::shared_ptr<BarController> controller, std::string anchorIdentity,
                           std::string draggedIdentity, std::vector<platform::Point> points,
                           bool drop, platform::Executor* executor) {
    const auto bar = std::move(controller);
    auto drag = ProbeBarDrag::enterUnder(bar, anchorIdentity, draggedIdentity, points.front());
    co_await probePause(*executor, dragStepPause);
    for (std::size_t index = 1; index < points.size(); ++index) {
        drag->move(points[index]);
        co_await probePause(*executor, dragStepPause);
    }
    const auto last = points.back();
    bool taken = false;
    if (drop) {
        taken = drag->drop(last);
    } else {
        drag->exit();
    }
    drag->end(last);
    co_await probePause(*executor, dragStepPause);
    co_return taken;
}

platform::Task<void> writeBoth(std::shared_ptr<BarController> bar, std::string value) {
    const auto held = std::move(bar);
    const std::string owner = std::string(Identity::extensionNamespace) + ".group-membership";
    co_await driving::writeSettingAsWindow(
        *held, owner, std::string(GroupMembershipExtension::createDwellConfigKey), value);
    co_await driving::writeSettingAsWindow(
        *held, owner, std::string(GroupMembershipExtension::joinDwellConfigKey), value);
}

platform::Task<void> nothingWritten() {
    co_return;
}

} // namespace

bool isGroupContainerView(const BoxItemView& view) {
    return inspection::readingOf(view).groupContainer;
}

std::optional<platform::Rect> draggedItemFrame(const BarController& controller,
                                               const std::string& identity) {
    platform::assertMainThread("draggedItemFrame");
    const auto views = inspection::itemViews(controller);
    for (const auto& view : views) {
        if (view.identity == identity) {
            return view.frame;
        }
    }
    for (const auto& view : views) {
        // The first member with the identity, as the container's subviews hold them.
        for (const auto& member : view.members) {
            if (member.identity == identity) {
                return member.frame;
            }
        }
    }
    return std::nullopt;
}

platform::Task<bool> simulateBarDrag(std::shared_ptr<BarController> controller,
                                     std::string anchorIdentity, std::string draggedIdentity,
                                     std::vector<platform::Point> points, bool drop,
                                     platform::Executor& executor) {
    platform::assertMainThread("simulateBarDrag");
    if (!controller) {
        return nothingDriven();
    }
    const auto sourceID = probeSourceID(*controller, anchorIdentity);
    if (!sourceID || points.empty()) {
        return nothingDriven();
    }
    return drive(std::move(controller), std::move(anchorIdentity), std::move(draggedIdentity),
                 std::move(points), drop, &executor);
}

std::vector<ProbeMemberSurfaces::Surface>
ProbeMemberSurfaces::memberSurfaces(const inspection::ItemViewReading& view) {
    std::vector<Surface> surfaces;
    for (const auto& member : view.members) {
        surfaces.push_back(Surface{member.identity, member.hidden});
    }
    return surfaces;
}

std::vector<ProbeMemberSurfaces::Surface>
ProbeMemberSurfaces::memberSurfaces(const BoxItemView& view) {
    return memberSurfaces(inspection::readingOf(view));
}

int ProbeMemberSurfaces::visibleSurfaceCount(const BarController& controller,
                                             const std::string& identity) {
    platform::assertMainThread("ProbeMemberSurfaces.visibleSurfaceCount");
    int count = 0;
    for (const auto& view : inspection::itemViews(controller)) {
        for (const auto& surface : memberSurfaces(view)) {
            if (surface.identity == identity && !surface.isHidden) {
                ++count;
            }
        }
    }
    return count;
}

std::optional<double> barItemsFarEnd(const BarController& controller) {
    platform::assertMainThread("barItemsFarEnd");
    const bool sideEdge = inspection::barEdge(controller).orientation == Orientation::vertical;
    std::optional<double> farEnd;
    for (const auto& view : inspection::itemViews(controller)) {
        const auto& frame = view.frame;
        const double end =
            sideEdge ? frame.minY() + frame.size.height : frame.minX() + frame.size.width;
        farEnd = farEnd ? std::max(*farEnd, end) : end;
    }
    return farEnd;
}

std::string probeConfigFingerprint(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return "absent";
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return "absent";
    }
    return std::to_string(bytes.size()) + ":" + std::to_string(std::hash<std::string>{}(bytes));
}

platform::Task<void> writeGroupCreateDwellSetting(std::shared_ptr<BarController> controller,
                                                  std::string value) {
    platform::assertMainThread("writeGroupCreateDwellSetting");
    if (!controller) {
        return nothingWritten();
    }
    return writeBoth(std::move(controller), std::move(value));
}

namespace {

struct DisplayPowerSlot {
    std::mutex mutex;
    std::shared_ptr<platform::DisplayPower> power;
};

DisplayPowerSlot& displayPowerSlot() {
    static DisplayPowerSlot slot;
    return slot;
}

std::shared_ptr<platform::DisplayPower> displayPowerInUse() {
    auto& slot = displayPowerSlot();
    const std::lock_guard lock(slot.mutex);
    if (!slot.power) {
        slot.power = platform::x11::chooseDisplayPower();
    }
    return slot.power;
}

} // namespace

bool allDisplaysAsleep() {
    // Asked outside the lock: a live reading makes a round trip to the X server.
    const auto power = displayPowerInUse();
    return power && power->allDisplaysAsleep();
}

std::shared_ptr<platform::DisplayPower>
useProbeDisplayPower(std::shared_ptr<platform::DisplayPower> power) {
    auto& slot = displayPowerSlot();
    const std::lock_guard lock(slot.mutex);
    auto previous = std::move(slot.power);
    slot.power = std::move(power);
    return previous;
}

} // namespace vorlane::probes
