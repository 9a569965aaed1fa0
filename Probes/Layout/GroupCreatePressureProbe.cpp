// The group creation under pressure probe.
#include "Probes/Layout/GroupCreatePressureProbe.h"

#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Layout/GroupContainerCrossFitProbe.h"
#include "Probes/Seam/BarShapeReadings.h"
#include "Probes/Seam/ItemViewFacts.h"

#include <algorithm>

namespace vorlane::probes {

namespace GroupCreatePressure {

bool membersTrackPressure(const Reading& reading) {
    return GroupPressure::anyScaledBelow(reading.planScales, reading.itemSize);
}

double summedLengths(const std::vector<MemberExtent>& members) {
    double sum = 0.0;
    for (const auto& member : members) {
        sum += member.length;
    }
    return sum;
}

double coveredSpan(const std::vector<MemberExtent>& members) {
    if (members.empty()) {
        return 0.0;
    }
    double start = members.front().start;
    double end = members.front().start + members.front().length;
    for (const auto& member : members) {
        start = std::min(start, member.start);
        end = std::max(end, member.start + member.length);
    }
    return end - start;
}

bool footprintAgrees(const Reading& reading) {
    return reading.memberSpan <= reading.containerMain + footprintSlack;
}

bool passed(const Reading& reading) {
    return reading.pressureIsReal && membersTrackPressure(reading) && footprintAgrees(reading) &&
           reading.memberViews >= 1;
}

std::string listText(const std::vector<double>& values) {
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += (i == 0 ? "" : ", ") + platform::formatDouble(values[i]);
    }
    return text + "]";
}

std::string detail(const Reading& reading) {
    return "pressureIsReal=" + truthText(reading.pressureIsReal) +
           " planScales=" + listText(reading.planScales) +
           " containerMain=" + platform::formatDouble(reading.containerMain) +
           " summedMemberMains=" + platform::formatDouble(reading.summedMemberMains) +
           " memberSpan=" + platform::formatDouble(reading.memberSpan) +
           " membersTrackPressure=" + truthText(membersTrackPressure(reading)) +
           " footprintAgrees=" + truthText(footprintAgrees(reading)) +
           " memberViews=" + std::to_string(reading.memberViews);
}

Reading read(const GroupPressure::StagedGroup& staged) {
    const auto& bar = *staged.bar;
    const auto layout = inspection::layout(bar);

    Reading reading;
    reading.itemSize = layout ? layout->chrome.itemSize : 0.0;
    reading.pressureIsReal = staged.pressureIsReal;
    std::vector<MemberExtent> members;
    inspection::readItemView(bar, staged.groupView->identity, [&](const BoxItemView& view) {
        for (const auto& frame :
             GroupPressure::memberPlanFrames(bar, inspection::factsOf(view).identity)) {
            reading.planScales.push_back(frame.size.width);
        }
        reading.containerMain = inspection::mainAxisLength(
            bar, platform::Rect{{0, 0}, GroupPressure::reportedBox(view)});
        for (const platform::Rect& member : inspection::childItemFrames(view)) {
            members.push_back(
                {inspection::mainAxisMin(bar, member), inspection::mainAxisLength(bar, member)});
        }
    });
    reading.memberViews = static_cast<int>(members.size());
    reading.summedMemberMains = summedLengths(members);
    reading.memberSpan = coveredSpan(members);
    return reading;
}

} // namespace GroupCreatePressure

namespace {

GroupPressure::StagedVerdict judgeCreatePressure(const GroupPressure::StagedGroup& staged) {
    const auto reading = GroupCreatePressure::read(staged);
    return {GroupCreatePressure::passed(reading), GroupCreatePressure::detail(reading)};
}

} // namespace

void runGroupCreatePressureProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &GroupPressure::runStagedGroupCheck, run,
                    std::string(GroupCreatePressure::tag), 2, &judgeCreatePressure)
        .detach();
}

} // namespace vorlane::probes
