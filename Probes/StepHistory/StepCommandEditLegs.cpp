// The step command probe's setting edit legs: the step header names the change a step takes,
// one drag is one step, taking back the first edit of a never-set setting leaves it unset, and
// a settings step writes neither stored file.
#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Configuration/SettingsWriter.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/StepHistory/StepCommandLegs.h"

#include <chrono>
#include <string>
#include <vector>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;
using StepCommandChecks::captionNames;
using StepCommandChecks::settingText;
using StepCommandChecks::storedText;

constexpr std::chrono::milliseconds tickGap = 40ms;

// Every leg moves a slider the way its drag does, so each value written is one it can hold.
std::string stepsAway(const StepCommandSliderSubject& subject, int steps) {
    return settingText(StepCommandChecks::dragTickValue(subject.control, steps));
}

// Leg 1: both edits named, newest first, spoken alike, and named again after a step back.
platform::Task<void> namingLeg(std::shared_ptr<StepCommandRun> run) {
    auto& report = *run->report;
    run->write(run->a, stepsAway(run->a, 1));
    co_await run->pause(stepCommandWriteSettle);
    std::string caption = run->stepBackCaption();
    report.criterion("ac1-the-way-back-names-the-change",
                     captionNames(caption, "Undoes ", run->a.name),
                     "caption=" + caption + " expected to name " + run->a.name);
    const std::string spoken = run->spokenStepBackLabel();
    report.criterion("ac1-a-screen-reader-speaks-the-same-name",
                     StepCommandChecks::spokenLabelNamesTheChange(spoken, run->a.name),
                     "spoken=" + spoken);

    run->write(run->b, stepsAway(run->b, 1));
    co_await run->pause(stepCommandWriteSettle);
    caption = run->stepBackCaption();
    report.criterion("ac1-the-latest-change-is-the-one-named",
                     captionNames(caption, "Undoes ", run->b.name), "caption=" + caption);

    run->stepBack();
    co_await run->pause(stepCommandStepSettle);
    const std::string forward = run->stepForwardCaption();
    report.criterion("ac1-the-way-forward-names-it-once-a-step-is-taken",
                     captionNames(forward, "Redoes ", run->b.name), "caption=" + forward);
    caption = run->stepBackCaption();
    report.criterion("ac1-stepping-back-again-names-the-change-before-it",
                     captionNames(caption, "Undoes ", run->a.name), "caption=" + caption);

    run->stepForward();
    co_await run->pause(stepCommandStepSettle);
    saveStepHeaderImage(*run);
    run->stepBack();
    co_await run->pause(stepCommandStepSettle);
    run->stepBack();
    co_await run->pause(stepCommandStepSettle);
}

// Leg 2: six writes inside one settle window are one step, named by the control.
platform::Task<void> dragLeg(std::shared_ptr<StepCommandRun> run) {
    auto& report = *run->report;
    const auto start = run->storedText(run->a);
    const auto ticks = StepCommandChecks::dragTicks(run->a.control);
    for (const auto& tick : ticks) {
        run->write(run->a, tick);
        co_await run->pause(tickGap);
    }
    co_await run->pause(stepCommandWriteSettle);
    const std::string dragCaption = run->stepBackCaption();
    // Without the last tick stored, a step back that lands on the start says nothing of steps.
    const auto settled = run->storedText(run->a);
    run->stepBack();
    co_await run->pause(stepCommandStepSettle);
    const auto after = run->storedText(run->a);
    const int count = static_cast<int>(ticks.size());
    const bool dragLanded = settled && *settled == ticks.back();
    report.criterion("ac2-one-drag-costs-one-step", dragLanded && after == start,
                     "start=" + storedText(start) + " after=" + storedText(after) +
                         " ticks=" + std::to_string(count) + " settled=" + storedText(settled) +
                         " lastTick=" + ticks.back());
    report.criterion("ac2-the-step-names-the-control-never-a-count-of-ticks",
                     StepCommandChecks::dragCaptionNamesTheControl(dragCaption, run->a.name, count),
                     "caption=" + dragCaption);
}

// Leg 3: the first edit of a setting that was never set comes back as unset.
platform::Task<void> neverSetLeg(std::shared_ptr<StepCommandRun> run) {
    auto& report = *run->report;
    const auto& field = run->b.field;
    // Around the undo stack: no step is recorded for the removal.
    co_await driving::forgetStoredSetting(*run->bar, field.extensionID, field.key);
    co_await run->pause(stepCommandStepSettle);
    const auto before = run->storedText(run->b);
    const std::string written = stepsAway(run->b, 2);
    run->write(run->b, written);
    co_await run->pause(stepCommandWriteSettle);
    // The write must have landed, or a value absent after the step back proves nothing.
    const auto landed = run->storedText(run->b);
    run->stepBack();
    co_await run->pause(stepCommandStepSettle);
    const auto after = run->storedText(run->b);
    report.criterion("ac5-a-setting-never-set-before-reads-its-default-again",
                     !before && !after && landed == written,
                     "before=" + storedText(before) + " after=" + storedText(after) +
                         " written=" + storedText(landed));
    co_await run->pause(stepCommandWriteSettle);
}

// Leg 4: putting a settings step forward again writes neither stored file.
platform::Task<void> settingsStepLeg(std::shared_ptr<StepCommandRun> run) {
    auto& report = *run->report;
    const auto config = run->configBytes();
    const auto state = run->stateBytes();
    run->stepForward();
    co_await run->pause(stepCommandStepSettle);
    co_await run->pause(stepCommandWriteSettle);
    // Without the redone value the step did nothing, and files left alone prove nothing.
    const auto redone = run->storedText(run->b);
    const std::string expected = stepsAway(run->b, 2);
    const bool unchanged = run->configBytes() == config && run->stateBytes() == state;
    report.criterion("ac7-a-settings-step-writes-neither-file", unchanged && redone == expected,
                     redone == expected ? std::string()
                                        : "redone=" + storedText(redone) + " expected=" + expected);
    run->stepBack();
    co_await run->pause(stepCommandStepSettle);
    co_await run->pause(stepCommandWriteSettle);
}

} // namespace

platform::Task<void> runStepCommandEditLegs(std::shared_ptr<StepCommandRun> run) {
    platform::assertMainThread("StepCommandProbe.editLegs");
    co_await namingLeg(run);
    co_await dragLeg(run);
    co_await neverSetLeg(run);
    co_await settingsStepLeg(run);
}

} // namespace vorlane::probes
