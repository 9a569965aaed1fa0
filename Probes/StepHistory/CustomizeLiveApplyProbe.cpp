// The Customize Item live apply probe.
#include "Probes/StepHistory/CustomizeLiveApplyProbe.h"

#include "Engine/Model/ItemFacts.h"
#include "Hosting/Interaction/ItemMenuRowVisibility.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/LentViewReadings.h"
#include "Probes/StepHistory/BarStepRoutines.h"
#include "Probes/StepHistory/GestureHistoryBurstProbe.h"

#include <chrono>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view customizeLiveFinalName = "CUSTOMIZE ITEM LIVE-APPLY PROBE";
constexpr std::string_view expectedLabel = "Renamed Live";
constexpr std::string_view lookStepName = "the look you gave an item";
constexpr CodableColor expectedTint{0.2, 0.4, 0.6, 1.0};
// The two edits come this far apart, inside the settle of one step; a step taken is given this
// long before the store is read.
constexpr auto editGap = 120ms;
constexpr auto stepWait = 300ms;

std::string colorText(const std::optional<CodableColor>& color) {
    if (!color) {
        return "nil";
    }
    return "(" + platform::formatDouble(color->red) + ", " + platform::formatDouble(color->green) +
           ", " + platform::formatDouble(color->blue) + ", " +
           platform::formatDouble(color->alpha) + ")";
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

struct CustomizeLiveFixture {
    std::shared_ptr<BarController> bar;
    std::string sourceID;
    ItemIdentity identity;

    std::optional<RenderOverride> storedLook() const {
        return inspection::renderOverride(*bar, sourceID, identity, ContextKey::everywhere());
    }
};

platform::Task<void> driveCustomizeLive(ProbeRun probe) {
    ProbeReport report(probe.output);
    auto& executor = *probe.executor;
    const auto scratch = pointHistoryAtScratch("vorlane-customize-live-apply-probe-");
    const auto window = makeDragProbeWindow("a", "CustomizeLiveApplyA");
    const std::vector<WindowInfo> windows{window};
    CustomizeLiveFixture fixture;
    fixture.bar = co_await makeProbeBarController(probeWindowsOf(windows),
                                                  probeSpaceOf("probe.space", windows), false);
    const auto endEarly = [&](std::string_view criterion, const std::string& detail) {
        report.criterion(criterion, false, detail);
        tearDownHistoryProbeFixture(scratch, fixture.bar);
        report.endWith(
            std::string(customizeLiveFinalName) + ": FAIL (" + std::string(criterion) + ")", 1);
    };
    if (!fixture.bar) {
        endEarly("customize-live-apply-fixture-rendered", "views=[]");
        co_return;
    }
    auto& bar = *fixture.bar;
    co_await probePause(executor, historySettleWait);

    // The facts of the fixture window's drawn item, as its right click reads them.
    std::optional<ItemFacts> viewFacts;
    inspection::readItemView(bar, window.identity.token, [&](const BoxItemView& view) {
        viewFacts = inspection::itemFactsOf(view);
    });
    if (!viewFacts) {
        endEarly("customize-live-apply-fixture-rendered",
                 "views=" + quotedListForm(renderedIdentityTexts(bar)));
        co_return;
    }
    fixture.identity = viewFacts->identity;
    const auto source = inspection::itemSourceID(bar, fixture.identity);
    if (!source) {
        endEarly("customize-live-apply-source-owns-identity", "");
        co_return;
    }
    fixture.sourceID = *source;

    // Nothing of the set-up may be taken for the burst's step when that is read.
    const auto setupSteps = settledStepNames(bar);

    std::vector<std::string> titles;
    bool entryPresent = false;
    for (const auto& row : inspection::itemMenu(bar, *viewFacts)) {
        if (row.kind == platform::MenuItem::Kind::separator) {
            continue;
        }
        titles.push_back(row.title);
        entryPresent = entryPresent || row.title == ItemMenuHostRow::customizeItemTitle;
    }
    if (!entryPresent) {
        endEarly("customize-live-apply-menu-entry-present", "titles=" + quotedListForm(titles));
        co_return;
    }
    // Chosen as a click on the row chooses it.
    if (!driving::chooseItemMenuRow(bar, *viewFacts,
                                    std::string(ItemMenuHostRow::customizeItemTitle))) {
        endEarly("customize-live-apply-menu-entry-has-action", "");
        co_return;
    }
    if (!inspection::customizeItemWindowOpen(bar)) {
        endEarly("customize-live-apply-inspector-opened", "");
        co_return;
    }

    const auto before = fixture.storedLook();
    report.criterion("customize-live-apply-starts-unset", !before,
                     "before=" + renderOverrideText(before));

    (void)driving::enterCustomizeItemName(bar, std::string(expectedLabel));
    const auto named = fixture.storedLook();
    const auto label = named ? named->label : std::nullopt;
    report.criterion("customize-live-apply-name-lands-immediately", label == expectedLabel,
                     "label=" + (label ? quoted(*label) : std::string("nil")));
    co_await probePause(executor, editGap);

    // The window may have gone meanwhile.
    if (!inspection::customizeItemWindowOpen(bar)) {
        endEarly("customize-live-apply-inspector-opened", "");
        co_return;
    }
    if (!driving::chooseCustomizeItemTint(bar, expectedTint)) {
        endEarly("customize-live-apply-well-has-action", "");
        co_return;
    }
    const auto tinted = fixture.storedLook();
    report.criterion("customize-live-apply-tint-lands-immediately",
                     carriesBurst(tinted, std::string(expectedLabel), expectedTint),
                     "override=" + renderOverrideText(tinted));
    co_await probePause(executor, historySettleWait);

    const auto burstSteps = stepsSettledSince(setupSteps, settledStepNames(bar));
    const auto step =
        burstSteps.empty() ? std::nullopt : std::optional<std::string>(burstSteps.front());
    report.criterion("customize-live-apply-burst-settles-to-one-step", step == lookStepName,
                     "step=" + step.value_or("nil"));
    driving::stepBack(bar);
    co_await probePause(executor, stepWait);

    const auto undone = fixture.storedLook();
    report.criterion("customize-live-apply-undo-reverts-the-store", undone == before,
                     "override=" + renderOverrideText(undone));
    driving::stepForward(bar);
    co_await probePause(executor, stepWait);

    const auto redone = fixture.storedLook();
    report.criterion("customize-live-apply-redo-reapplies-the-burst",
                     carriesBurst(redone, std::string(expectedLabel), expectedTint),
                     "override=" + renderOverrideText(redone));
    driving::closeCustomizeItemWindow(bar);

    tearDownHistoryProbeFixture(scratch, fixture.bar);
    if (report.passed()) {
        report.endWith(std::string(customizeLiveFinalName) + ": OK", 0);
    } else {
        report.endWith(std::string(customizeLiveFinalName) + ": FAIL (" +
                           joinedTexts(report.failures()) + ")",
                       1);
    }
}

} // namespace

std::string renderOverrideText(const std::optional<RenderOverride>& look) {
    if (!look) {
        return "nil";
    }
    const std::string image = look->image ? quoted(look->image->text()) : std::string("nil");
    const std::string label = look->label ? quoted(*look->label) : std::string("nil");
    return "RenderOverride(image: " + image + ", label: " + label +
           ", tint: " + colorText(look->tint) + ", foreground: " + colorText(look->foreground) +
           ", background: " + colorText(look->background) + ")";
}

bool carriesBurst(const std::optional<RenderOverride>& look, const std::string& label,
                  const CodableColor& tint) {
    return look && look->label == label && look->tint && look->tint->red == tint.red &&
           look->tint->green == tint.green && look->tint->blue == tint.blue &&
           look->tint->alpha == tint.alpha;
}

void runCustomizeItemLiveApplyProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveCustomizeLive, probe).detach();
}

} // namespace vorlane::probes
