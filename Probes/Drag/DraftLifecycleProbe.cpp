// The drag draft lifecycle probe: the leg names, the choice of leg and the run.
#include "Probes/Drag/DraftLifecycleProbe.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Drag/DraftLifecycleLeg.h"

#include <algorithm>
#include <array>
#include <memory>

namespace vorlane::probes {

namespace {

using LegRoutine = platform::Task<void> (*)(DraftLegRun leg);

struct LegRow {
    std::string_view name;
    LegRoutine routine;
};

constexpr std::array<LegRow, 9> legRows = {{
    {"DRAFT-LEAVE-LAND", &runLeaveLand},
    {"DRAFT-XGROUP-ABORT", &runCrossGroupAbort},
    {"DRAFT-CREATE-HOLD", &runCreateHold},
    {"DRAFT-INGROUP-HIDE", &runInGroupHide},
    {"DRAFT-JOIN-HIDE", &runJoinHide},
    {"DRAFT-CREATE-HIDE", &runCreateHide},
    {"DRAFT-XGROUP-JOIN-HIDE", &runCrossGroupJoinHide},
    {"DRAFT-CANCEL-REVERT", &runCancelRevert},
    {"DRAFT-CANCEL-REVERT-GROUP", &runCancelRevertGroup},
}};

} // namespace

platform::Task<void> runDraftLeg(ProbeRun probe, std::string name, ProbeBarStage stage) {
    platform::assertMainThread("DragDraftLifecycleProbe.run");
    const auto row = std::find_if(legRows.begin(), legRows.end(),
                                  [&](const LegRow& candidate) { return candidate.name == name; });
    if (row == legRows.end()) {
        // No bar exists yet, so there is nothing to clean up.
        ProbeReport report(probe.output);
        report.endWith("FAIL " + name + " unknown frame", 1);
        co_return;
    }
    auto leg = std::make_shared<DraftLeg>(probe, name, std::move(stage));
    co_await row->routine(leg);
}

const std::vector<std::string_view>& draftLegNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> list;
        for (const auto& row : legRows) {
            list.push_back(row.name);
        }
        return list;
    }();
    return names;
}

void runDragDraftLifecycleProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &runDraftLeg, probe, probe.frame.value_or(std::string()),
                    ProbeBarStage::program())
        .detach();
}

} // namespace vorlane::probes
