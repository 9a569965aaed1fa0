// The realizer swap probe: its pure criteria and verdict, the two picks and the door calls.
#include "Probes/MediaCanvas/MediaRealizerSwapProbe.h"

#include "Hosting/Materials/BarMaterialRealizerRegistry.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Hosting/Media/AssetSchemeHandler.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Probes/BarMedia/BarMediaCanvasScreenCaptureProbe.h"
#include "Probes/BarMedia/CanvasPageScripts.h"
#include "Probes/CanvasContainment/CanvasContainmentKit.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Stores/AssetSchemeServingProbe.h"
#include "Probes/Stores/StoreProbeBar.h"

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
    inspection::WornCanvasPage page;
    std::int64_t generation = 0;
};

bool writeFixture(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    try {
        platform::writeFileAtomically(file, bytes);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The canvas the bar wears once the media realizer serves `hash` (the file measured and its
// realizer registered, which the background installs in the same pass); empty when none came in
// time or the bar wears another kind of surface. Whether that canvas is new is the criterion's
// to judge, so it is not waited for.
platform::Task<inspection::WornCanvasPage> wornCanvasServing(SwapRun* run, std::string hash) {
    auto& executor = run->executor();
    const auto controller = run->bar->controller;
    const auto deadline = executor.now() + wornWait;
    const auto serving = [&controller, &hash] {
        return inspection::servedMediaHash(*controller) == hash;
    };
    while (!(serving() && inspection::wornCanvasPage(*controller)) && executor.now() < deadline) {
        co_await probePause(executor, wornPoll);
    }
    co_return serving() ? inspection::wornCanvasPage(*controller) : inspection::WornCanvasPage{};
}

std::int64_t realizerGeneration(const BarController& controller) {
    std::int64_t generation = 0;
    inspection::readBackgroundRealizers(
        controller, [&generation](const BarMaterialRealizerRegistry& materials) {
            generation = materials.generation();
        });
    return generation;
}

// Runs the door script on the page with the hash's address, waiting for its answer as long as
// every containment call waits.
platform::Task<DoorAnswer> doorServesHash(inspection::WornCanvasPage worn, std::string hash,
                                          platform::Executor* executor) {
    const auto page = wornCanvasPageOf(std::move(worn), *executor, containmentEvaluationTimeout);
    if (!page) {
        co_return doorAnswerOf(std::nullopt);
    }
    const auto arguments = nlohmann::json::array({doorURL(hash)}).dump();
    const auto answer =
        co_await page->call("(async function(url){" + std::string(doorScript) + "\n})", arguments);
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
    const auto controller = run->bar->controller;
    if (!inspection::wearsProgramMedia(*controller)) {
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
    const auto firstOutcome = co_await driving::pickMedia(*controller, firstFile.string());
    if (firstOutcome.kind != BarMediaPickOutcome::Kind::adopted) {
        run->stopEarly("the first pick did not land, it reported " + pickOutcomeText(firstOutcome));
        co_return;
    }
    PickRecord first;
    first.hash = firstOutcome.hash;
    first.page = co_await wornCanvasServing(run, first.hash);
    if (!first.page) {
        run->stopEarly("the first pick installed no canvas surface");
        co_return;
    }
    first.generation = realizerGeneration(*controller);

    enterProbeLeg("second-pick");
    const auto secondImage = makeFixturePNG(0.8);
    if (!secondImage) {
        run->stopEarly("could not build the second fixture");
        co_return;
    }
    const fs::path secondFile = run->bar->root / "second.png";
    (void)writeFixture(secondFile, *secondImage);
    const auto secondOutcome = co_await driving::pickMedia(*controller, secondFile.string());
    if (secondOutcome.kind != BarMediaPickOutcome::Kind::adopted ||
        secondOutcome.hash == first.hash) {
        run->stopEarly("the second pick did not land as a distinct hash, it reported " +
                       pickOutcomeText(secondOutcome));
        co_return;
    }
    PickRecord second;
    second.hash = secondOutcome.hash;
    second.page = co_await wornCanvasServing(run, second.hash);
    if (!second.page) {
        run->stopEarly("the swap installed no canvas surface");
        co_return;
    }
    second.generation = realizerGeneration(*controller);

    run->criterion(criterion::newView, newViewCriterion(second.page == first.page));
    run->criterion(criterion::generationBumped,
                   generationCriterion(first.generation, second.generation));

    enterProbeLeg("leg-c");
    // The door is asked of a loaded page; one still loading after the wait is asked anyway, and
    // its answer decides.
    if (const auto page = wornCanvasPageOf(second.page, run->executor())) {
        const bool loaded = co_await waitForCanvasPageLoad(page, pageLoadWait);
        (void)loaded;
    }
    co_await probePause(run->executor(), doorSettle);
    const auto newHash = co_await doorServesHash(second.page, second.hash, run->probe.executor);
    run->criterion(criterion::servesNewHash, servesNewHashCriterion(newHash));
    const auto oldHash = co_await doorServesHash(second.page, first.hash, run->probe.executor);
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
