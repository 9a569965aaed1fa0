// The member host reconcile probe.
#include "Probes/Members/MemberHostProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Rendering/RenderingProbeKit.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/ItemViewFixtures.h"

#include <cmath>

namespace vorlane::probes {

namespace MemberHostChecks {

// Drives one host item view through three member passes in a coroutine on the main thread and
// gathers what it sees into a single reading. The host stays the same throughout, so a later pass
// starts from the member views the pass before it left behind, and the order of the passes
// matters. After the first and the last pass the host's child views are read back, while the
// second is judged by its build count and the list it returns. The reading then supplies both the
// verdict and the detail text.
std::string hostDetail(const HostReading& reading) {
    return "builtAll=" + truthText(reading.builtAll) +
           " placedOrigins=" + truthText(reading.placedOrigins) +
           " orderMatches=" + truthText(reading.orderMatches) +
           " reused=" + truthText(reading.reused) +
           " departedGone=" + truthText(reading.departedGone) +
           " remaining=" + std::to_string(reading.remaining);
}

namespace {

// The offsets are nonzero and differ from each other, so leaving them out or swapping them would
// show up in the origins.
constexpr double offsetX = 10;
constexpr double offsetY = 20;
constexpr double originTolerance = 0.001;

// Two 44 by 44 frames with a gap of 4 between them. The check indexes this list alongside the
// members, so entry n must stay the frame of member n.
const std::vector<MemberArrangement>& arrangements() {
    static const std::vector<MemberArrangement> fixed{{{{0, 0}, {44, 44}}, 0, 1.0},
                                                      {{{48, 0}, {44, 44}}, 1, 1.0}};
    return fixed;
}

// A plain item view of the check's own: no footprint, in no window.
driving::FixtureItemView makeHost() {
    driving::FixtureItem described;
    described.identity = ItemIdentity{"probe.member.host"};
    described.section = std::string(builtin::primarySection);
    described.measurer = inspection::leafMeasurer(mainScreenBackingScale());
    driving::FixtureItemView host(std::move(described));
    // Large enough for both members once shifted: the second ends at x 48 + 10 + 44 = 102 and y 20
    // + 44 = 64.
    host.setFrame({{0, 0}, {300, 100}});
    return host;
}

struct HostMember {
    std::string identity;
    platform::Rect frame;
};

// Keeps the order in which the child views are visited, because the order check compares by
// position.
std::vector<HostMember> hostMembers(const BoxItemView& host) {
    std::vector<HostMember> members;
    inspection::readChildItemViews(host, [&](const BoxItemView& member) {
        const auto reading = inspection::readingOf(member);
        members.push_back({reading.identity, reading.frame});
    });
    return members;
}

// The run is taken by value, so the coroutine holds its own copy across the suspension below.
platform::Task<void> reconcileOnHost(ProbeRun run) {
    platform::assertMainThread("MemberHostReconcileProbe.run");
    ProbeReport report(run.output);
    const std::string tag = "MEMBER-HOST-1";
    const std::vector<WindowInfo> records{makeDragProbeWindow("x", "X"),
                                          makeDragProbeWindow("y", "Y")};
    auto windows = probeWindowsOf(records);
    auto spaces = probeSpaceOf("probe.space", records);
    const auto bar = co_await makeProbeBarController(windows, spaces, false);
    // A missing bar becomes an empty list and so ends in the same early failure as a bar with too
    // few items.
    auto members = bar ? inspection::drawnSourceItems(*bar) : std::vector<SourceItem>{};
    if (members.size() > 2) {
        members.resize(2);
    }
    if (members.size() != 2) {
        report.failEarly(tag, "need two fixture items, got " + std::to_string(members.size()),
                         [&run, bar] {
                             probeBarStopper(bar)();
                             if (run.output.restoreStores) {
                                 run.output.restoreStores();
                             }
                         });
        co_return;
    }
    auto host = makeHost();
    HostReading reading;

    int built = 0;
    const auto first =
        host.reconcileMembers(*bar, members, arrangements(), built, offsetX, offsetY);
    reading.builtAll = built == 2 && first.size() == 2;
    const auto placed = hostMembers(host.view());
    reading.placedOrigins = first.size() == 2 && placed.size() == 2;
    // The flag is also the loop condition: a wrong count never reaches the indexing, and the first
    // misplaced member ends the loop. The expected origins are (10, 20) and (58, 20).
    for (std::size_t index = 0; reading.placedOrigins && index < 2; ++index) {
        const auto& expected = arrangements()[index].frame;
        reading.placedOrigins =
            std::abs(placed[index].frame.minX() - (expected.minX() + offsetX)) <= originTolerance &&
            std::abs(placed[index].frame.minY() - (expected.minY() + offsetY)) <= originTolerance;
    }
    reading.orderMatches = placed.size() == 2 && placed[0].identity == members[0].identity.token &&
                           placed[1].identity == members[1].identity.token;

    // Cleared so that the count speaks for the second pass alone.
    built = 0;
    const auto second =
        host.reconcileMembers(*bar, members, arrangements(), built, offsetX, offsetY);
    reading.reused = built == 0 && second == first;

    int survivorBuilt = 0;
    (void)host.reconcileMembers(*bar, {members[0]}, {arrangements()[0]}, survivorBuilt, offsetX,
                                offsetY);
    const auto remaining = inspection::memberFramesByIdentity(host.view());
    reading.remaining = remaining.size();
    // The token is checked as well as the count, since a single view left over from the second
    // member would also give a count of one.
    reading.departedGone =
        remaining.size() == 1 && remaining.begin()->first == members[0].identity.token;
    finishDragProbe(report, run.output, tag, reading.passed(), hostDetail(reading), bar);
}

} // namespace

} // namespace MemberHostChecks

// Nothing waits for the detached task; the outcome reaches the outside only through the run's
// output.
void runMemberHostProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &MemberHostChecks::reconcileOnHost, probe).detach();
}

} // namespace vorlane::probes
