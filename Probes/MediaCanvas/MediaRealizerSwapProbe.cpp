// The realizer swap probe: its pure criteria and verdict, the two picks and the door calls.
#include "Probes/MediaCanvas/MediaRealizerSwapProbe.h"

#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Hosting/Media/AssetSchemeHandler.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Web/WebCanvasView.h"
#include "Probes/BarMedia/BarMediaCanvasScreenCaptureProbe.h"
#include "Probes/BarMedia/CanvasPageScripts.h"
#include "Probes/CanvasContainment/CanvasContainmentKit.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProgramCoordinators.h"
#include "Probes/Stores/AssetSchemeServingProbe.h"
#include "Probes/Stores/StoreProbeBar.h"
#include "Vorlane/Controller/ProgramSettingsCoordinator.h"
#include "Vorlane/Surface/BarPanelSubstrate.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <memory>

namespace vorlane::probes {

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// Past this the run ends failed, naming the step it was in: every wait is bounded, but a page
// can hold the engine in a call that never returns.
constexpr platform::Duration swapDeadline = 60s;
// How long an adopted pick may take to be measured, registered and worn, and how often that is
// looked at; then how long the worn page may take to load.
constexpr platform::Duration wornWait = 5s;
constexpr platform::Duration wornPoll = 25ms;
constexpr platform::Duration pageLoadWait = 5s;
// The settle before the door is knocked on.
constexpr platform::Duration doorSettle = 300ms;

constexpr std::string_view realizerSwapOkSummary =
    "a second, different pick rebuilt the media realizer: a new view, a bumped generation, and a "
    "door answering only the new hash";

} // namespace

std::string doorURL(std::string_view hash) {
    return std::string(AssetSchemeHandler::scheme) + "://" +
           std::string(BundledMaterialExtension::mediaFormChoice) + "/" + std::string(hash);
}

DoorAnswer doorAnswerOf(const std::optional<std::string>& answerJson) {
    if (!answerJson) {
        return DoorAnswer::noAnswer;
    }
    const auto parsed = nlohmann::json::parse(*answerJson, nullptr, false);
    if (!parsed.is_boolean()) {
        return DoorAnswer::noAnswer;
    }
    return parsed.get<bool>() ? DoorAnswer::served : DoorAnswer::refused;
}

SwapCriterionResult newViewCriterion(bool sameInstance) {
    return {!sameInstance, "the first hash's own view must never be reused for the second hash"};
}

SwapCriterionResult generationCriterion(std::int64_t first, std::int64_t second) {
    return {first < second,
            "generation was " + std::to_string(first) + ", is now " + std::to_string(second)};
}

namespace {

constexpr std::string_view noDoorAnswer =
    "the door call gave no answer (a script error, no page or no answer in time), which shows "
    "neither serving nor refusing";

} // namespace

SwapCriterionResult servesNewHashCriterion(DoorAnswer answer) {
    if (answer == DoorAnswer::noAnswer) {
        return {false, std::string(noDoorAnswer)};
    }
    return {answer == DoorAnswer::served, ""};
}

SwapCriterionResult refusesOldHashCriterion(DoorAnswer answer) {
    if (answer == DoorAnswer::noAnswer) {
        return {false, std::string(noDoorAnswer)};
    }
    return {answer == DoorAnswer::refused,
            "the door must answer only the pinned hash it was built for, never every hash the "
            "store holds"};
}

RealizerSwapVerdict realizerSwapVerdict(const std::vector<std::string>& failures) {
    const std::string tag(mediaRealizerSwapTag);
    if (!failures.empty()) {
        return {"PROBE " + tag + " FAILURES: " + joinedTexts(failures),
                "FAIL " + tag + " failed: " + joinedTexts(failures), 1};
    }
    return {std::nullopt, "OK " + tag + " " + std::string(realizerSwapOkSummary), 0};
}

namespace {

struct SwapRun {
    explicit SwapRun(ProbeRun launch) : probe(std::move(launch)), report(probe.output) {}

    ProbeRun probe;
    ProbeReport report;
    std::optional<StoreProbeBar> bar;

    platform::Executor& executor() const { return *probe.executor; }
    void criterion(std::string_view name, const SwapCriterionResult& result) {
        report.criterion(name, result.passed, result.detail);
    }
    // Stops the bar, removes the scratch root and ends with "FAIL <tag> <reason>", status 1.
    void stopEarly(std::string_view reason) {
        const auto root = bar ? bar->root : fs::path();
        report.failEarly(mediaRealizerSwapTag, reason, [this, root] {
            if (bar) {
                stopStoreProbeBar(*bar);
                clearProbeStoresAndRemoveDirectory(root);
            }
        });
    }
};

// The adopted pick as the bar wears it.
struct PickRecord {
    std::string hash;
    std::shared_ptr<platform::WebCanvasView> view;
    std::int64_t generation = 0;
};

std::shared_ptr<platform::WebCanvasView> wornCanvas(const BarController& controller) {
    const auto panel = barPanelOf(controller);
    return panel ? canvasWebViewOf(panel->installedBackgroundSurface()) : nullptr;
}

bool writeFixture(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    try {
        platform::writeFileAtomically(file, bytes);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The canvas the bar wears once the media realizer serves `hash` (the file measured and its
// realizer registered, which the background installs in the same pass); null when none came in
// time or the bar wears another kind of surface. Whether that canvas is new is the criterion's
// to judge, so it is not waited for.
platform::Task<std::shared_ptr<platform::WebCanvasView>>
wornCanvasServing(SwapRun* run, std::shared_ptr<ProgramSettingsCoordinator> coordinator,
                  std::string hash) {
    auto& executor = run->executor();
    const auto controller = run->bar->controller;
    const auto deadline = executor.now() + wornWait;
    const auto serving = [&coordinator, &hash] {
        const auto& media = coordinator->mediaCanvas();
        return media && media->mediaRealizerHash() == hash;
    };
    while (!(serving() && wornCanvas(*controller)) && executor.now() < deadline) {
        co_await probePause(executor, wornPoll);
    }
    co_return serving() ? wornCanvas(*controller) : nullptr;
}

std::int64_t realizerGeneration(const ProgramSettingsCoordinator& coordinator) {
    const auto& background = coordinator.background();
    return background && background->materials() ? background->materials()->generation() : 0;
}

// Runs the door script on the view with the hash's address.
platform::Task<DoorAnswer> doorServesHash(std::shared_ptr<platform::WebCanvasView> view,
                                          std::string hash, platform::Executor* executor) {
    std::vector<ContainmentArgument> arguments;
    arguments.emplace_back("url", nlohmann::json(doorURL(hash)));
    const auto answer = co_await callContainmentFunction(std::move(view), std::string(doorScript),
                                                         std::move(arguments), executor);
    co_return doorAnswerOf(answer);
}

platform::Task<void> driveRealizerSwap(ProbeRun probe) {
    namespace criterion = RealizerSwapCriterion;
    platform::assertMainThread("MediaRealizerSwapProbe.run");
    auto state = std::make_shared<SwapRun>(std::move(probe));
    SwapRun* run = state.get();
    armProbeWideDeadline(run->executor(), run->probe.output, std::string(mediaRealizerSwapTag),
                         swapDeadline);
    enterProbeLeg("first-pick");
    run->bar = startStoreProbeBar(run->probe, mediaRealizerSwapBarName, true);
    if (!run->bar) {
        run->stopEarly("the probe bar could not be built");
        co_return;
    }
    const auto coordinator = std::dynamic_pointer_cast<ProgramSettingsCoordinator>(
        run->bar->controller->settingsCoordinator());
    if (!coordinator) {
        run->stopEarly("the probe bar has no settings coordinator");
        co_return;
    }

    const auto firstImage = makeFixturePNG(0.2);
    if (!firstImage) {
        run->stopEarly("could not build the first fixture");
        co_return;
    }
    const fs::path firstFile = run->bar->root / "first.png";
    (void)writeFixture(firstFile, *firstImage);
    const auto firstOutcome = co_await coordinator->adoptPickedMedia(firstFile.string());
    if (firstOutcome.kind != BarMediaPickOutcome::Kind::adopted) {
        run->stopEarly("the first pick did not land, it reported " + pickOutcomeText(firstOutcome));
        co_return;
    }
    PickRecord first;
    first.hash = firstOutcome.hash;
    first.view = co_await wornCanvasServing(run, coordinator, first.hash);
    if (!first.view) {
        run->stopEarly("the first pick installed no canvas surface");
        co_return;
    }
    first.generation = realizerGeneration(*coordinator);

    enterProbeLeg("second-pick");
    const auto secondImage = makeFixturePNG(0.8);
    if (!secondImage) {
        run->stopEarly("could not build the second fixture");
        co_return;
    }
    const fs::path secondFile = run->bar->root / "second.png";
    (void)writeFixture(secondFile, *secondImage);
    const auto secondOutcome = co_await coordinator->adoptPickedMedia(secondFile.string());
    if (secondOutcome.kind != BarMediaPickOutcome::Kind::adopted ||
        secondOutcome.hash == first.hash) {
        run->stopEarly("the second pick did not land as a distinct hash, it reported " +
                       pickOutcomeText(secondOutcome));
        co_return;
    }
    PickRecord second;
    second.hash = secondOutcome.hash;
    second.view = co_await wornCanvasServing(run, coordinator, second.hash);
    if (!second.view) {
        run->stopEarly("the swap installed no canvas surface");
        co_return;
    }
    second.generation = realizerGeneration(*coordinator);

    run->criterion(criterion::newView, newViewCriterion(second.view == first.view));
    run->criterion(criterion::generationBumped,
                   generationCriterion(first.generation, second.generation));

    enterProbeLeg("leg-c");
    // The door is asked of a loaded page; one still loading after the wait is asked anyway, and
    // its answer decides.
    if (const auto page = bridgedCanvasPage(second.view, run->executor())) {
        const bool loaded = co_await waitForCanvasPageLoad(page, pageLoadWait);
        (void)loaded;
    }
    co_await probePause(run->executor(), doorSettle);
    const auto newHash = co_await doorServesHash(second.view, second.hash, run->probe.executor);
    run->criterion(criterion::servesNewHash, servesNewHashCriterion(newHash));
    const auto oldHash = co_await doorServesHash(second.view, first.hash, run->probe.executor);
    run->criterion(criterion::refusesOldHash, refusesOldHashCriterion(oldHash));

    stopStoreProbeBar(*run->bar);
    const auto verdict = realizerSwapVerdict(run->report.failures());
    if (verdict.failureSummary) {
        run->report.fact(*verdict.failureSummary);
    }
    clearProbeStoresAndRemoveDirectory(run->bar->root);
    run->report.endWith(verdict.line, verdict.status);
}

} // namespace

void runMediaRealizerSwapProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveRealizerSwap, run).detach();
}

} // namespace vorlane::probes
