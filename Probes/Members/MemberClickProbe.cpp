// The member click probe.
#include "Probes/Members/MemberClickProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/Rendering/RenderingProbeKit.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/ItemViewFixtures.h"
#include "Vorlane/Input/GroupOfView.h"

#include <memory>

namespace vorlane::probes {

namespace MemberClickChecks {

bool clickPassed(const GroupReading& reading) {
    return reading.memberGroup == std::string(containerIdentity) && !reading.topLevelGroup;
}

std::string clickDetail(const GroupReading& reading) {
    return "memberGroup=" + reading.memberGroup.value_or("nil") +
           " expected=" + std::string(containerIdentity) +
           " topLevelGroup=" + reading.topLevelGroup.value_or("nil") +
           " memberResolves=" + truthText(reading.memberGroup == std::string(containerIdentity)) +
           " topLevelIsNil=" + truthText(!reading.topLevelGroup);
}

namespace {

driving::FixtureItemView makeItemView(std::string_view identity, const platform::Rect& frame) {
    driving::FixtureItem described;
    described.identity = ItemIdentity{std::string(identity)};
    described.section = std::string(builtin::primarySection);
    described.measurer = inspection::leafMeasurer(mainScreenBackingScale());
    driving::FixtureItemView view(std::move(described));
    view.setFrame(frame);
    return view;
}

std::optional<std::string> groupTokenOf(const platform::View& view) {
    const auto group = input::groupIdentityOf(view);
    return group ? std::optional(group->token) : std::nullopt;
}

} // namespace

GroupReading readFixtureGroups() {
    platform::assertMainThread("MemberClickProbe.run");
    auto container = makeItemView(containerIdentity, {{0, 0}, {132, 44}});
    container.declareContainerFootprint(container.asView()->frame().size);
    const auto member = makeItemView(memberIdentity, {{0, 0}, {44, 44}});
    container.asView()->addSubview(member.asView());
    const auto loose = makeItemView(topLevelIdentity, {{200, 0}, {44, 44}});
    return GroupReading{groupTokenOf(*member.asView()), groupTokenOf(*loose.asView())};
}

} // namespace MemberClickChecks

void runMemberClickProbe(const ProbeRun& run) {
    using namespace MemberClickChecks;
    const auto reading = readFixtureGroups();
    const bool passed = clickPassed(reading);
    ProbeReport report(run.output);
    report.endWith(std::string(passed ? "OK " : "FAIL ") + std::string(tag) + " " +
                       clickDetail(reading),
                   passed ? 0 : 1);
}

} // namespace vorlane::probes
