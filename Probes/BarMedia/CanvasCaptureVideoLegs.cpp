// Legs e and j stage a canvas of their own over a scratch store holding the probe video; legs k
// and i go through the bar's real pick path. Every wait is a pause on the bench's executor, so
// the bar and the canvas page keep working meanwhile.
#include "Probes/BarMedia/CanvasCaptureVideoLegs.h"

#include "Engine/Configuration/BarMaterial.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Hosting/Media/AssetContentType.h"
#include "Hosting/Stores/AssetStore.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Text/NumberText.h"
#include "Platform/Text/UnicodeText.h"
#include "Probes/BarMedia/BarMediaCanvasScreenCaptureProbe.h"
#include "Probes/BarMedia/CanvasPageScripts.h"
#include "Probes/BarMedia/ProbeVideoFixture.h"
#include "Probes/Kit/ProbeBytes.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarHandle.h"
#include "Vorlane/Background/MediaFacts.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <utility>

namespace vorlane::probes {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// How long a leg waits for its page and for the video's first moving reading, how often it
// looks meanwhile, and the window of each speed reading.
constexpr platform::Duration captureVideoPageLoadTimeout = 5s;
// The deadline runs from the first look, and reads come about 100 ms apart plus the time each
// answer takes, so a video that never moves costs its leg at most about 50 reads.
constexpr platform::Duration playbackStartTimeout = 5s;
constexpr platform::Duration playbackStartPoll = 100ms;
// Readings at different speeds can be compared because they share this window: a larger advance at
// 100 than at 50 means faster play only if both ran for the same wall time.
constexpr platform::Duration speedWindow = 900ms;

// The names and texts in which the two legs of a canvas of their own differ.
struct OwnCanvasLegNames {
    // This name, the staging name and the page load name are criterion names that appear only as
    // failures. A canvas that stages properly leaves no record under any of them.
    std::string_view fixtureRead;
    std::string_view folderPrefix;
    std::string_view staging;
    // The page's base URL; an asset URL is it followed by the hash.
    std::string_view baseURL;
    std::string_view pageLoad;
};

constexpr OwnCanvasLegNames autoplayLeg{
    "leg-e-the-real-video-fixture-could-not-be-read",
    "vorlane-probe-bar-media-canvas-video-",
    "leg-e-the-video-fixture-could-not-be-staged-in-the-asset-store",
    "vorlane-asset://bar-media-canvas-video-leg/",
    "leg-e-the-canvas-page-finished-loading",
};
// Leg j has its own folder prefix and base URL, so neither its scratch files nor its asset URLs
// share a name with those of leg e.
constexpr OwnCanvasLegNames speedLeg{
    "leg-j-the-real-video-fixture-could-not-be-read",
    "vorlane-probe-bar-media-canvas-speed-",
    "leg-j-the-video-fixture-could-not-be-staged-in-the-asset-store",
    "vorlane-asset://bar-media-canvas-speed-leg/",
    "leg-j-the-canvas-page-finished-loading",
};

// Copies the fixture into a vector the caller owns, so it can be moved into the store or written
// to a file. A fixture with no bytes gives an empty vector, which callers must test before use.
std::vector<std::uint8_t> probeVideo() {
    const auto bytes = probeVideoFixtureBytes();
    return {bytes.begin(), bytes.end()};
}

// A canvas of the leg's own, staged: its scratch folder and the video's hash; or the one failed
// record that ended the leg, with nothing left to undo.
struct StagedVideoCanvas {
    // Set as the last step of staging. While it is false, the failure list holds exactly one
    // record and the folder must not be used, because it was either never made or already removed.
    bool ready = false;
    fs::path folder;
    std::string hash;
    LegCriterionList failure;
};

// Runs read, store, install and page load in that order, and each failure undoes what the earlier
// steps made before returning. The bench comes in as a shared pointer by value so that it outlives
// the suspensions, and the names are views of literals, so copying them is enough.
platform::Task<StagedVideoCanvas> stageVideoCanvas(std::shared_ptr<CanvasLegBench> bench,
                                                   OwnCanvasLegNames names) {
    StagedVideoCanvas staged;
    auto bytes = probeVideo();
    // Tested before the scratch folder exists, so this exit has nothing to remove.
    if (bytes.empty()) {
        staged.failure.push_back(
            {std::string(names.fixtureRead), false, std::string(probeVideoFixtureName)});
        co_return staged;
    }
    staged.folder = bench->makeScratchFolder(std::string(names.folderPrefix));
    // The bytes are moved away here and are not read again; from this point the video is known by
    // the hash the store returns.
    const auto hash = co_await bench->storeInScratch(staged.folder, std::move(bytes));
    if (!hash) {
        bench->removeScratchFolder(staged.folder);
        staged.failure.push_back({std::string(names.staging), false, {}});
        co_return staged;
    }
    staged.hash = *hash;
    // The canvas is installed over a folder that already holds the video, with its hash in the
    // list handed over, so the asset is in place before any page can ask for it.
    bench->installOwnCanvas(staged.folder, {staged.hash}, std::string(names.baseURL));
    const bool loaded = co_await bench->waitForPageLoad(captureVideoPageLoadTimeout);
    if (!loaded) {
        // The surface is put back before its folder is deleted, so the canvas is not left standing
        // over files that are gone. The normal end of a leg keeps the same order.
        bench->restoreSurface();
        bench->removeScratchFolder(staged.folder);
        staged.failure.push_back({std::string(names.pageLoad), false, {}});
        co_return staged;
    }
    staged.ready = true;
    co_return staged;
}

// Must be called on every way out of a leg once staging reported ready, early returns included.
// After a failed staging it must not be called, because the undoing has already been done there.
void endOwnCanvasLeg(CanvasLegBench& bench, const StagedVideoCanvas& staged) {
    bench.restoreSurface();
    bench.removeScratchFolder(staged.folder);
}

// Reads until the video's clock stands above 0, pausing 100 ms between reads, for up to 5 s:
// whether it did. `readFromProperty` reads it as the property, else as the current time.
platform::Task<bool> videoStartsPlaying(std::shared_ptr<CanvasLegBench> bench,
                                        bool readFromProperty) {
    platform::Executor& executor = bench->executor();
    // The deadline is taken from the bench's executor, the same clock the pauses run on, so the
    // wait and its limit cannot drift apart.
    const auto deadline = executor.now() + playbackStartTimeout;
    for (;;) {
        std::optional<double> time;
        // Both branches leave the time empty when the page gives no usable number, and an empty
        // time is treated like 0: the loop looks again.
        if (readFromProperty) {
            const auto answer = co_await bench->videoProperty("currentTime");
            time = pageAnswerNumber(answer);
        } else {
            time = co_await bench->videoCurrentTime();
        }
        // Exactly 0 does not count as started, since a loaded video that has not begun to play
        // also stands at 0.
        if (time && *time > 0.0) {
            co_return true;
        }
        // The pause comes before the deadline check, so the video is read at least once, and the
        // loop gives up without another read when a pause ends at or past the deadline.
        co_await probePause(executor, playbackStartPoll);
        if (executor.now() >= deadline) {
            co_return false;
        }
    }
}

} // namespace

// Turns a page's JSON answer into a flag without throwing: true and 1 give true, false and 0 give
// false. A missing answer, malformed text, null or a quoted "true" also gives false, so an
// unreadable property fails its criterion instead of passing it.
bool pageAnswerFlag(const std::optional<std::string>& answerJson) {
    if (!answerJson) {
        return false;
    }
    // With exceptions switched off, malformed text parses to a discarded value, which is neither
    // boolean nor number and so falls through to the final false.
    const auto value = nlohmann::json::parse(*answerJson, nullptr, false);
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_number()) {
        return value.get<double>() != 0.0;
    }
    return false;
}

// Writes the grid as nested lists for a detail text: samples {1, 2} and {3} become [[1, 2], [3]],
// and an empty grid becomes [].
std::string pageGridText(const PageGrid& grid) {
    std::string text = "[";
    for (std::size_t sample = 0; sample < grid.size(); ++sample) {
        text += sample == 0 ? "[" : ", [";
        for (std::size_t channel = 0; channel < grid[sample].size(); ++channel) {
            text += (channel == 0 ? "" : ", ") + std::to_string(grid[sample][channel]);
        }
        text += "]";
    }
    return text + "]";
}

// Checks play and the element's flags first, while the video runs, then freezes it and captures
// the panel once per fill mode to compare the pictures. The evidence path is handed to each
// capture unchanged.
platform::Task<LegCriterionList> videoAutoplayLeg(std::shared_ptr<CanvasLegBench> bench,
                                                  std::optional<fs::path> evidence) {
    const auto staged = co_await stageVideoCanvas(bench, autoplayLeg);
    if (!staged.ready) {
        co_return staged.failure;
    }
    platform::Executor& executor = bench->executor();
    LegCriterionList list;
    const std::string url = std::string(autoplayLeg.baseURL) + staged.hash;
    co_await bench->pushMedia(url, "video", toString(MediaFill::fill));

    // A timeout here is recorded as a failure but does not end the leg: the flags and the captures
    // below are still reported.
    const bool started = co_await videoStartsPlaying(bench, true);
    list.push_back(
        {"leg-e-the-video-started-playing-with-no-gesture-anywhere-on-this-path", started, {}});
    // Read after the wait for playback, so the answer describes the element once it has had its
    // chance to start and not merely its initial markup.
    const auto mutedAnswer = co_await bench->videoProperty("muted");
    list.push_back(
        {"leg-e-ac6-the-element-is-muted-after-play-resolves", pageAnswerFlag(mutedAnswer), {}});
    // The three flags are fetched before the single criterion is formed, so when it fails the
    // detail still shows which of them was off.
    const auto loopAnswer = co_await bench->videoProperty("loop");
    const auto autoplayAnswer = co_await bench->videoProperty("autoplay");
    const auto inlineAnswer = co_await bench->videoProperty("playsInline");
    const bool loop = pageAnswerFlag(loopAnswer);
    const bool autoplay = pageAnswerFlag(autoplayAnswer);
    const bool playsInline = pageAnswerFlag(inlineAnswer);
    list.push_back({"leg-e-ac7-loop-autoplay-and-playsinline-are-all-set",
                    loop && autoplay && playsInline,
                    "loop=" + truthText(loop) + " autoplay=" + truthText(autoplay) +
                        " playsInline=" + truthText(playsInline)});

    // Held still, so two captures running can read the same.
    co_await bench->setPlaybackSpeed(0.0);
    // Leaves the page time to act on the new speed before the first capture; a frame still moving
    // would make two modes differ for a reason other than how they draw.
    co_await probePause(executor, 200ms);

    // Holds only the modes that were really captured. A mode missing here takes part in no
    // comparison below.
    std::map<MediaFill, platform::CapturedImage> captures;
    for (const MediaFill mode : allMediaFills()) {
        const std::string& name = toString(mode);
        // The same URL is pushed again with only the mode changed, so a difference between two
        // captures comes from the mode and not from another video.
        co_await bench->pushMedia(url, "video", name);
        auto capture = co_await bench->capturePanel("video-" + name, evidence);
        const std::string criterion = "leg-e-" + name + "-mode-was-captured-off-a-real-screen";
        switch (capture.kind) {
        case PanelCaptureOutcome::Kind::captured:
            list.push_back(heldPrecondition(criterion));
            captures.emplace(mode, std::move(capture.image));
            break;
        case PanelCaptureOutcome::Kind::failed:
            list.push_back({criterion, false, capture.text});
            break;
        case PanelCaptureOutcome::Kind::unmeasured:
            bench->printUnmeasured(criterion, capture.text);
            break;
        }
        // Muting is read again after each push, whatever became of the capture, because choosing a
        // mode sends the media to the page anew and could have reset it.
        const auto stillMuted = co_await bench->videoProperty("muted");
        list.push_back(
            {"leg-e-ac6-still-muted-after-choosing-" + name, pageAnswerFlag(stillMuted), {}});
    }

    const auto& modes = allMediaFills();
    // Starting the second index one past the first visits each unordered pair once: modes A, B and
    // C give A-B, A-C and B-C.
    for (std::size_t first = 0; first < modes.size(); ++first) {
        for (std::size_t second = first + 1; second < modes.size(); ++second) {
            const auto a = captures.find(modes[first]);
            const auto b = captures.find(modes[second]);
            // A pair lacking a capture is skipped without a record, since the reason was already
            // reported when that mode was captured.
            if (a == captures.end() || b == captures.end()) {
                continue;
            }
            // One unequal pixel is enough to pass, and so are captures of different sizes; only
            // two pictures equal throughout fail.
            list.push_back({"leg-e-" + toString(modes[first]) + "-and-" + toString(modes[second]) +
                                "-draw-differently",
                            bitmapsDiffer(a->second, b->second),
                            "a full pixel scan over each capture must not read identical"});
        }
    }
    endOwnCanvasLeg(*bench, staged);
    co_return list;
}

namespace {

// The detail of a failed record, despite its first word. Reading the video's clock needs no
// display, so a missing pair counts against the leg and is not printed as unmeasured.
constexpr std::string_view videoNotReadable = "unmeasured=video not readable";

} // namespace

// Measures the advance at 0, 50 and 100 percent in turn, then checks that a reveal keeps a speed
// chosen while concealed. A missing pair at one of the three speeds ends the leg at once, because
// the later criteria build on those numbers.
platform::Task<LegCriterionList> videoSpeedLeg(std::shared_ptr<CanvasLegBench> bench) {
    const auto staged = co_await stageVideoCanvas(bench, speedLeg);
    if (!staged.ready) {
        co_return staged.failure;
    }
    platform::Executor& executor = bench->executor();
    LegCriterionList list;
    co_await bench->pushMedia(std::string(speedLeg.baseURL) + staged.hash, "video",
                              toString(MediaFill::fill));

    // This wait must stay ahead of the first measurement below, which is the first to name a
    // speed; after it the natural starting speed could no longer be observed.
    const bool started = co_await videoStartsPlaying(bench, false);
    list.push_back({"leg-j-the-video-started-at-its-shipped-natural-speed-with-no-speed-push-yet",
                    started,
                    {}});
    const bool composites = co_await bench->panelCompositesFrames();

    const auto still = co_await bench->measureVideoAdvance(speedWindow, 0.0);
    if (!still) {
        list.push_back({"leg-j-a-0-percent-readback-pair-was-taken-no-display-needed", false,
                        std::string(videoNotReadable)});
        endOwnCanvasLeg(*bench, staged);
        co_return list;
    }
    const std::string stillDetail = "delta=" + platform::formatDouble(*still);
    list.push_back(heldPrecondition("leg-j-a-0-percent-readback-pair-was-taken-no-display-needed",
                                    stillDetail));
    // Compared exactly, with no tolerance: a held clock must return the very same number twice, so
    // even a tiny advance fails.
    list.push_back({"leg-j-0-percent-holds-the-video-still-the-two-readbacks-match", *still == 0.0,
                    stillDetail});

    // A held video is a still picture: the page asks the engine for no frames for it, and the
    // watchdog reads a still page as within its budget, so the counter rests at zero.
    const std::string watchdog = "leg-j-the-watchdogs-own-frame-counter-rests-while-the-video-is-"
                                 "held-at-0-percent";
    const auto reason = gateRefusalReason(bench->allowsOnscreen());
    if (!composites) {
        bench->printUnmeasured(watchdog, reason);
    } else {
        // Counted while the video is still held from the 0 percent reading; moving this below the
        // 50 percent reading would count frames of a running video. No count at all is printed as
        // unmeasured, not as zero.
        const auto frames = co_await bench->watchdogFramesOnScreen(speedWindow);
        if (!frames) {
            bench->printUnmeasured(watchdog, reason);
        } else {
            list.push_back(
                {watchdog, *frames == 0, "frames-in-this-window=" + std::to_string(*frames)});
        }
    }

    const auto half = co_await bench->measureVideoAdvance(speedWindow, 50.0);
    if (!half) {
        list.push_back({"leg-j-a-50-percent-readback-pair-was-taken-no-display-needed", false,
                        std::string(videoNotReadable)});
        endOwnCanvasLeg(*bench, staged);
        co_return list;
    }
    const std::string halfDetail = "delta=" + platform::formatDouble(*half);
    list.push_back(heldPrecondition("leg-j-a-50-percent-readback-pair-was-taken-no-display-needed",
                                    halfDetail));
    list.push_back({"leg-j-above-0-percent-the-two-readbacks-differ-50-percent-advances",
                    *half > 0.0, halfDetail});

    const auto full = co_await bench->measureVideoAdvance(speedWindow, 100.0);
    if (!full) {
        list.push_back({"leg-j-a-100-percent-readback-pair-was-taken-no-display-needed", false,
                        std::string(videoNotReadable)});
        endOwnCanvasLeg(*bench, staged);
        co_return list;
    }
    const std::string fullDetail = "delta=" + platform::formatDouble(*full);
    list.push_back(heldPrecondition("leg-j-a-100-percent-readback-pair-was-taken-no-display-needed",
                                    fullDetail));
    list.push_back({"leg-j-above-0-percent-the-two-readbacks-differ-100-percent-advances",
                    *full > 0.0, fullDetail});
    // The comparison is strict, so equal advances fail: 0.4 against 0.8 passes, 0.8 against 0.8
    // does not.
    list.push_back({"leg-j-a-higher-speed-advances-further-in-the-same-wall-clock-window",
                    *half < *full,
                    "delta-at-50-percent=" + platform::formatDouble(*half) +
                        " delta-at-100-percent=" + platform::formatDouble(*full)});

    // The speed is chosen while concealed, when the video last ran at 100 %.
    co_await bench->setConcealed(true);
    co_await probePause(executor, 200ms);
    // Sent between concealing and revealing, so the reveal has to bring back this choice and not
    // the 100 percent that was running before.
    co_await bench->setPlaybackSpeed(0.0);
    co_await bench->setConcealed(false);
    co_await probePause(executor, 300ms);

    const auto before = co_await bench->videoCurrentTime();
    co_await probePause(executor, speedWindow);
    const auto after = co_await bench->videoCurrentTime();
    // Both readings are required, as one alone cannot show stillness. There is no early return
    // here because the common ending follows directly.
    if (!before || !after) {
        list.push_back({"leg-j-a-reveal-at-0-percent-readback-pair-was-taken-no-display-needed",
                        false, std::string(videoNotReadable)});
    } else {
        const std::string detail =
            "t1=" + platform::formatDouble(*before) + " t2=" + platform::formatDouble(*after);
        list.push_back(heldPrecondition(
            "leg-j-a-reveal-at-0-percent-readback-pair-was-taken-no-display-needed", detail));
        list.push_back(
            {"leg-j-a-reveal-returns-to-the-chosen-0-percent-speed-never-to-natural-speed",
             *after == *before, detail});
    }
    endOwnCanvasLeg(*bench, staged);
    co_return list;
}

namespace {

constexpr std::string_view realVideoFolderPrefix = "vorlane-probe-bar-media-canvas-speed-real-";
// The copy of the probe video that leg k picks, named by its container.
constexpr std::string_view realVideoFileName = "real.webm";
constexpr std::string_view canvasNotReadable = "unmeasured=canvas not readable";

std::string stillDetail(const PageGrid& grid) {
    return "every readback across " + std::to_string(3) + "s read " + pageGridText(grid);
}

// The grid named is the one the polling started from, not the one that ended it, so a failed
// criterion shows the picture that never changed.
std::string pollDetail(const PageGrid& grid) {
    return "polled for " + std::to_string(3) + "s from " + pageGridText(grid);
}

} // namespace

// Sets the speed through the materials setting, and judges motion by the page's pixels instead of
// the video's clock. It installs no canvas of its own, so its exits remove the scratch folder and
// restore no surface.
platform::Task<LegCriterionList> realVideoSpeedLeg(std::shared_ptr<CanvasLegBench> bench) {
    LegCriterionList list;
    auto bytes = probeVideo();
    if (bytes.empty()) {
        list.push_back({"leg-k-the-real-video-fixture-could-not-be-read", false,
                        std::string(probeVideoFixtureName)});
        co_return list;
    }
    platform::Executor& executor = bench->executor();
    const fs::path folder = bench->makeScratchFolder(std::string(realVideoFolderPrefix));
    const fs::path file = folder / std::string(realVideoFileName);
    // The file must be on disk before the pick, which receives nothing but its path.
    bench->writeFile(file, bytes);
    const auto outcome = co_await bench->adoptPickedMedia(file.string());
    const std::string adopted = "leg-k-the-real-video-was-adopted-through-the-real-pick-path";
    if (outcome.kind != BarMediaPickOutcome::Kind::adopted) {
        list.push_back({adopted, false, "reported " + pickOutcomeText(outcome)});
        bench->removeScratchFolder(folder);
        co_return list;
    }
    list.push_back({adopted, true, {}});
    // An adopted pick is not yet a canvas: the surface is awaited first and its page load second,
    // each with its own 5 s limit and its own failure name.
    const bool installed = co_await bench->awaitPickedCanvas(captureVideoPageLoadTimeout);
    if (!installed) {
        list.push_back({"leg-k-the-pick-installed-a-canvas-surface", false, {}});
        bench->removeScratchFolder(folder);
        co_return list;
    }
    const bool loaded = co_await bench->waitForPageLoad(captureVideoPageLoadTimeout);
    if (!loaded) {
        list.push_back({"leg-k-the-canvas-page-finished-loading", false, {}});
        bench->removeScratchFolder(folder);
        co_return list;
    }

    const auto stillReason = co_await bench->canvasReadingUnmeasuredReason();
    const std::string speedKey(BundledMaterialExtension::playbackSpeedConfigKey);
    co_await bench->writeMaterialsSetting(speedKey, "0");
    // Gives the written setting time to reach the page; the grid read next is the reference for
    // stillness and must already show the held frame.
    co_await probePause(executor, 400ms);
    const auto stillGrid = co_await bench->readGrid();
    const std::string stillRead = "leg-k-a-0-percent-readback-was-taken-no-display-needed";
    if (!stillGrid) {
        list.push_back({stillRead, false, std::string(canvasNotReadable)});
        bench->removeScratchFolder(folder);
        co_return list;
    }
    // A reading whose answer the criterion would not use is not taken: each one off the screen
    // may wait 20 s for a panel that never shows.
    std::optional<GridStillness> stillness;
    if (!stillReason) {
        stillness = co_await bench->pageGridHoldsStillOnScreen(*stillGrid);
    }
    list.push_back(heldPrecondition(stillRead, pageGridText(*stillGrid)));
    const std::string holdsStill =
        "leg-k-0-percent-through-the-real-config-key-holds-the-frame-still";
    // When a reason exists, the stillness was never read and is empty. An empty value equals none
    // of the states tested below, so without this branch the gate's text would be printed in place
    // of the real reason.
    if (stillReason) {
        bench->printUnmeasured(holdsStill, *stillReason);
    } else if (stillness == GridStillness::heldStill || stillness == GridStillness::changed) {
        list.push_back(
            {holdsStill, stillness == GridStillness::heldStill, stillDetail(*stillGrid)});
    } else if (stillness == GridStillness::unreadable) {
        // A read that gave no grid shows nothing holding still.
        bench->printUnmeasured(holdsStill, unreadableGridReason);
    } else {
        bench->printUnmeasured(holdsStill, gateRefusalReason(bench->allowsOnscreen()));
    }

    const bool composites = co_await bench->panelCompositesFrames();
    co_await bench->writeMaterialsSetting(speedKey, "100");
    co_await probePause(executor, 400ms);
    const auto movingGrid = co_await bench->readGrid();
    const std::string movingRead = "leg-k-a-100-percent-readback-was-taken-no-display-needed";
    if (!movingGrid) {
        list.push_back({movingRead, false, std::string(canvasNotReadable)});
        bench->removeScratchFolder(folder);
        co_return list;
    }
    std::optional<bool> changed;
    // The page is watched for change only when the panel composites frames; otherwise the value
    // stays empty and the criterion is printed as unmeasured.
    if (composites) {
        changed = co_await bench->pageGridChangesOnScreen(*movingGrid);
    }
    list.push_back(heldPrecondition(movingRead, pageGridText(*movingGrid)));
    const std::string advances = "leg-k-100-percent-through-the-real-config-key-advances-the-frame";
    // This tests whether an answer exists, not what it says: an answer of false goes on to the
    // other branch and fails the criterion.
    if (!composites || !changed) {
        bench->printUnmeasured(advances, gateRefusalReason(bench->allowsOnscreen()));
    } else {
        list.push_back({advances, *changed, pollDetail(*movingGrid)});
    }
    bench->removeScratchFolder(folder);
    co_return list;
}

// Checks the file's bytes first, then sends the same file through the pick path and watches it
// play. An absent file is printed as unmeasured and gives an empty list, so a machine without it
// fails nothing.
platform::Task<LegCriterionList> ownersFileLeg(std::shared_ptr<CanvasLegBench> bench,
                                               std::optional<std::string> ownersFile) {
    LegCriterionList list;
    const std::string_view absentName = "leg-i-the-owners-reported-file";
    if (!ownersFile || ownersFile->empty()) {
        bench->printUnmeasured(absentName,
                               "absent at <" + std::string(ownersFileVariable) + " not set>");
        co_return list;
    }
    const fs::path path(*ownersFile);
    // A relative path is treated as absent without being read, so the result never depends on the
    // folder the run was started from.
    const auto bytes = path.is_absolute() ? bench->readFile(path) : std::nullopt;
    if (!bytes) {
        bench->printUnmeasured(absentName, "absent at " + *ownersFile);
        co_return list;
    }

    // Bytes 8 to 11 hold the major brand when an MP4 opens with its ftyp box, after four length
    // bytes and four type bytes. Both ends are clamped to the size: a 10-byte file gives two bytes
    // and a 5-byte file none, and either fails the comparison without reading past the end.
    const std::vector<std::uint8_t> brand(bytes->begin() + std::min<std::size_t>(8, bytes->size()),
                                          bytes->begin() +
                                              std::min<std::size_t>(12, bytes->size()));
    const std::string brandText(brand.begin(), brand.end());
    // The comparison uses the raw bytes; the text serves the detail alone, where bytes that are
    // not well-formed UTF-8 show as a question mark.
    list.push_back({"leg-i-the-owners-file-carries-the-reported-iso5-brand",
                    bytesEqual(makeUTF8Data("iso5"), brand),
                    "brand=" + (platform::isWellFormedUtf8(brandText) ? brandText : "?")});
    const std::string type = AssetContentType::detect(*bytes);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // video/mp4 passes, while a type with video/ further in does not.
    list.push_back({"leg-i-the-byte-door-types-the-owners-file-as-video",
                    type.rfind("video/", 0) == 0, "type=" + type});
    const std::string kind = mediaKindToken(*bytes);
    list.push_back({"leg-i-mediakind-agrees-the-owners-file-is-video-never-image", kind == "video",
                    "kind=" + kind});

    // Worked out from the bytes before the pick, so the adoption can be held to this exact
    // content: an adopted outcome carrying another hash fails as well.
    const std::string expected = AssetStore::hash(*bytes);
    const auto outcome = co_await bench->adoptPickedMedia(path.string());
    const std::string adopted = "leg-i-the-owners-file-was-adopted-through-the-real-pick-path";
    if (outcome.kind != BarMediaPickOutcome::Kind::adopted || outcome.hash != expected) {
        list.push_back({adopted, false, "reported " + pickOutcomeText(outcome)});
        co_return list;
    }
    list.push_back({adopted, true, {}});
    const bool installed = co_await bench->awaitPickedCanvas(captureVideoPageLoadTimeout);
    if (!installed) {
        list.push_back({"leg-i-the-owners-file-installed-a-canvas-surface", false, {}});
        co_return list;
    }
    const bool loaded = co_await bench->waitForPageLoad(captureVideoPageLoadTimeout);
    if (!loaded) {
        list.push_back({"leg-i-the-owners-files-canvas-page-finished-loading", false, {}});
        co_return list;
    }
    const auto reason = co_await bench->canvasPictureUnmeasuredReason();
    const auto grid = co_await bench->readGrid();
    const std::string firstRead = "leg-i-a-first-in-page-readback-was-taken-no-display-needed";
    if (!grid) {
        list.push_back({firstRead, false, "unmeasured=canvas tainted or not yet drawn"});
        co_return list;
    }
    list.push_back(heldPrecondition(firstRead, pageGridText(*grid)));
    std::optional<bool> changed;
    // With a reason already known the watch is skipped and the reason printed below. A watch that
    // gives no answer is unmeasured too; only a real yes or no becomes a criterion.
    if (!reason) {
        changed = co_await bench->pageGridChangesOnScreen(*grid);
    }
    const std::string plays = "leg-i-the-readback-advances-proving-the-owners-file-actually-plays";
    if (reason) {
        bench->printUnmeasured(plays, *reason);
    } else if (changed) {
        list.push_back({plays, *changed, pollDetail(*grid)});
    } else {
        bench->printUnmeasured(plays, gateRefusalReason(bench->allowsOnscreen()));
    }
    co_return list;
}

} // namespace vorlane::probes
