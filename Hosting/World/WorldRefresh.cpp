// The refresh loop and its tick, the edge walk and the capture passes.
#include "Hosting/World/WorldRefresh.h"

#include "Engine/Model/ItemIdentityForms.h"
#include "Hosting/World/WindowEnumeration.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace vorlane {
namespace {

using platform::CancellationError;

// The planted fault of the roster: the windows of a hidden application leave the model as if
// they had closed.
constexpr std::string_view dropsHiddenWindowsFault = "world-model-drops-hidden-windows";
// When planted, a tick passes over the windows known to be held only by other desktops. A window
// no desktop claims still gets through, and with no current Space nothing is dropped.
constexpr std::string_view dropsOtherDesktopsWindowsFault =
    "world-model-drops-other-desktops-windows";

// Wall-clock milliseconds since 1970, rounded, as the debug lines carry them.
std::string wallMilliseconds(platform::WallInstant instant) {
    const auto milliseconds =
        std::chrono::round<std::chrono::milliseconds>(instant.time_since_epoch());
    return std::to_string(milliseconds.count());
}

// Whole milliseconds, cut toward zero: 12.9 ms reads "12". Both instants come from the monotonic
// clock, so a change of the wall clock in between does not distort the figure.
std::string elapsedMilliseconds(platform::MonotonicInstant since, platform::MonotonicInstant now) {
    return std::to_string(
        std::chrono::duration_cast<std::chrono::milliseconds>(now - since).count());
}

std::string windowLabel(const WindowIdentityKey& key) {
    return key.ownerBundleID + ":" + std::to_string(key.cgWindowID);
}

// An unset callback is skipped, because calling an empty std::function throws.
void fire(const std::function<void()>& callback) {
    if (callback) {
        // A copy: the callback may replace itself.
        const auto call = callback;
        call();
    }
}

} // namespace

// The constructor is private, which std::make_shared cannot reach, hence the plain new. Shared
// ownership is required: start() and the capture passes take weak_from_this(), which would be
// empty for an object no shared_ptr owns.
std::shared_ptr<WorldRefresh> WorldRefresh::create(std::shared_ptr<WorldModel> model,
                                                   WorldRefreshServices services,
                                                   platform::Executor& executor) {
    return std::shared_ptr<WorldRefresh>(
        new WorldRefresh(std::move(model), std::move(services), executor));
}

// The executor is kept as a bare pointer and also handed to the loop and the capture passes, so it
// must outlive the refresher and those tasks.
WorldRefresh::WorldRefresh(std::shared_ptr<WorldModel> model, WorldRefreshServices services,
                           platform::Executor& executor)
    : model_(std::move(model)), services_(std::move(services)), executor_(&executor) {
    homeLedger_.capacity = homeLedgerCapacity;
}

WorldRefresh::~WorldRefresh() {
    stop();
}

// ---- Loop ----

void WorldRefresh::start() {
    platform::assertMainThread("WorldRefresh.start");
    if (isRunning()) {
        return;
    }
    // The observer holds the refresher weakly. A strong pointer could keep it alive as long as the
    // observation lasts, and the destructor that ends the observation would not run.
    const std::weak_ptr<WorldRefresh> weak = weak_from_this();
    changes_ = services_.desktop.windowServer->observeChanges([weak] {
        if (const auto refresher = weak.lock()) {
            refresher->queueTick();
        }
    });
    // A subscription means no polling. The first tick is queued by hand, so that the model is
    // filled without waiting for a change to be told.
    if (changes_) {
        queueTick();
        return;
    }
    pollTask_ = platform::spawn(*executor_, &WorldRefresh::runLoop, weak_from_this(), executor_);
}

void WorldRefresh::stop() {
    // The subscription goes first, so no further change can queue a tick. Clearing changes_ also
    // tells a tick already under way, whose callback may have called stop(), not to queue another.
    if (changes_) {
        changes_->dispose();
        changes_.reset();
    }
    queuedTick_.cancel();
    pollTask_.cancel();
    // An empty handle replaces the cancelled one, so isRunning() is false at once and start() may
    // spawn a new loop even if the old coroutine has yet to unwind.
    pollTask_ = platform::TaskHandle<void>();
    verifyTask_.cancel();
    verifyTask_ = platform::TaskHandle<void>();
}

bool WorldRefresh::isRunning() const {
    return changes_ != nullptr ||
           (pollTask_.isValid() && !pollTask_.isFinished() && !pollTask_.isCancelled());
}

void WorldRefresh::queueTick() {
    // This is what folds a burst together: of five changes told before the executor's next turn,
    // the first queues a tick and the other four return here.
    if (queuedTick_.isPending()) {
        return;
    }
    const std::weak_ptr<WorldRefresh> weak = weak_from_this();
    queuedTick_ = executor_->schedule(platform::Duration::zero(), [weak] {
        const auto refresher = weak.lock();
        // The tick can outlive its reason: the refresher may be gone or stopped by the time the
        // turn comes.
        if (!refresher || !refresher->changes_) {
            return;
        }
        refresher->refreshTick(refresher->executor_->wallNow());
        // changes_ is tested again because a callback fired by the tick may have stopped the
        // refresher. The follow-up is needed because the server may have nothing more to tell. A
        // closed window is missed by the first tick and kept, then missed by the second and
        // removed, after which nothing is held as missed and the chain ends.
        if (refresher->changes_ && refresher->holdsMissedWindow()) {
            refresher->queueTick();
        }
    });
}

bool WorldRefresh::holdsMissedWindow() const {
    return std::any_of(model_->windows.begin(), model_->windows.end(),
                       [](const auto& entry) { return entry.second.absentTicks > 0; });
}

platform::Task<void> WorldRefresh::runLoop(std::weak_ptr<WorldRefresh> refresher,
                                           platform::Executor* executor) {
    for (;;) {
        co_await platform::checkCancellation();
        {
            // The strong pointer lives only inside this block. Held across the sleep, it would
            // keep a released refresher alive until the pause ended; this way the next pass finds
            // it gone and the loop returns.
            const auto held = refresher.lock();
            if (!held) {
                co_return;
            }
            held->refreshTick(executor->wallNow());
        }
        try {
            // The pause is added to the tick's own time: a tick that takes 10 ms puts 135 ms
            // between one start and the next. The executor is a parameter because the refresher
            // may not exist while the loop sleeps.
            co_await platform::sleepFor(*executor, tickPause);
        } catch (const CancellationError&) {
            // The check at the top of the loop ends it.
        }
    }
}

// ---- Tick ----

std::vector<CGWindowObservation> WorldRefresh::observeWindows() const {
    std::vector<CGWindowObservation> observations;
    // A failed read yields no observations, so the model counts its windows as missed: they
    // survive one such tick, and a second in a row removes them.
    const auto list = services_.desktop.windowServer->windowList(platform::WindowListScope::all);
    if (!list) {
        return observations;
    }
    observations.reserve(list->size());
    const bool dropHidden = platform::plantedFault(dropsHiddenWindowsFault);
    for (const auto& entry : *list) {
        // Ordinary application windows sit on layer 0; menus, the Dock and other floating surfaces
        // sit on other layers. An entry that does not tell its layer is left out too.
        if (!entry.layer || *entry.layer != 0) {
            continue;
        }
        // The range is checked before the narrowing cast below. Without it 4294967297 would wrap
        // to 1 and the entry would pass for another window. The process number gets the same
        // check.
        if (!entry.number || *entry.number < 0 ||
            *entry.number > std::numeric_limits<std::uint32_t>::max()) {
            continue;
        }
        if (!entry.ownerPID || *entry.ownerPID < std::numeric_limits<std::int32_t>::min() ||
            *entry.ownerPID > std::numeric_limits<std::int32_t>::max()) {
            continue;
        }
        // The bar's own windows (its settings window, an editor, a question it asks) are
        // none of the user's.
        if (entry.programWindow.value_or(false)) {
            continue;
        }
        // The workspace is asked only while the fault is planted.
        if (dropHidden &&
            services_.desktop.workspace->isHidden(static_cast<std::int32_t>(*entry.ownerPID))) {
            continue;
        }
        CGWindowObservation observation;
        observation.ownerPID = static_cast<std::int32_t>(*entry.ownerPID);
        observation.identity.cgWindowID = static_cast<std::uint32_t>(*entry.number);
        // An owner that is no longer running, or that has no application ID, leaves the owner part
        // of the identity empty; the window is still observed under its number.
        if (services_.desktop.workspace->runningApplication(observation.ownerPID)) {
            observation.identity.ownerBundleID =
                windowApplicationID(entry, *services_.desktop.workspace).value_or(std::string());
        }
        observation.title = entry.name.value_or(std::string());
        observation.bounds = entry.bounds.value_or(platform::Rect::zero());
        observation.onScreen = entry.onScreen.value_or(false);
        // A sharing state that is absent or out of range leaves the observation's default in
        // place, and so does a missing or negative first-seen order below. Neither drops the
        // window.
        if (entry.sharingState && *entry.sharingState >= 0 &&
            *entry.sharingState <= std::numeric_limits<std::uint32_t>::max()) {
            observation.sharingState = static_cast<std::uint32_t>(*entry.sharingState);
        }
        if (entry.firstSeenOrder && *entry.firstSeenOrder >= 0) {
            observation.firstSeenOrder = static_cast<std::uint64_t>(*entry.firstSeenOrder);
        }
        observations.push_back(std::move(observation));
    }
    return observations;
}

// The model is brought up to date in full before any callback runs: windows first, then
// full-screen Spaces, then the focus. The comparison with the previous tick comes after that, so a
// callback reads a finished model.
void WorldRefresh::refreshTick(platform::WallInstant now) {
    platform::assertMainThread("WorldRefresh.refreshTick");
    auto observations = observeWindows();

    // Which desktops hold which windows.
    const auto summaries = services_.spaces->spaceSummaries();
    // Two views of the same facts. If desktop A holds windows 10 and 11 and desktop B holds 11,
    // desktopWindows has A: 10, 11 and B: 11, while membership has 10: A and 11: A, B. Full-screen
    // Spaces enter neither; resolveFullscreen handles them.
    std::unordered_map<std::string, std::vector<std::uint32_t>> desktopWindows;
    std::unordered_map<std::uint32_t, std::set<std::string>> membership;
    for (const auto& summary : summaries) {
        if (summary.isFullscreen) {
            continue;
        }
        auto numbers = services_.spaces->windowIDsWithFallback(summary.id);
        for (const auto number : numbers) {
            membership[number].insert(summary.id);
        }
        // Moved only now, since the loop above still reads the numbers.
        desktopWindows[summary.id] = std::move(numbers);
    }

    if (platform::plantedFault(dropsOtherDesktopsWindowsFault)) {
        // The planted fault: only the current desktop's windows reach the model.
        const auto current = services_.spaces->currentSpaceID();
        std::erase_if(observations, [&](const CGWindowObservation& observation) {
            const auto held = membership.find(observation.identity.cgWindowID);
            return current && held != membership.end() && !held->second.contains(*current);
        });
    }
    model_->applyObservations(observations, membership, now);

    std::unordered_map<std::uint32_t, std::string> titles;
    for (const auto& observation : observations) {
        // If a number appears twice in the list, the title of its first entry stays.
        titles.try_emplace(observation.identity.cgWindowID, observation.title);
    }
    model_->fullscreen = resolveFullscreen(summaries, desktopWindows, titles);

    std::optional<WindowIdentityKey> active;
    if (const auto focused = services_.windows->focusedWindow()) {
        // The pair carries the window number first and the key takes its owner first, hence the
        // swapped halves.
        active = WindowIdentityKey{focused->second, focused->first};
    }
    model_->markActive(active, now);
    // Compared before lastActiveWindowKey_ is overwritten. Focus going from A to none to B over
    // three ticks gives one change, at the loss of A.
    const bool activeChanged =
        lastActiveWindowKey_ && (!active || *active != *lastActiveWindowKey_);
    lastActiveWindowKey_ = active;

    // A window the window manager moves to another desktop stays admitted, but leaves one
    // desktop's items for another's, so its desktops count as much as its admission.
    std::unordered_map<WindowIdentityKey, std::set<std::string>> admitted;
    // An admitted window's title is its item's label and name.
    std::unordered_map<WindowIdentityKey, std::string> titled;
    for (const auto& [key, entity] : model_->windows) {
        if (isAdmitted(entity)) {
            admitted.emplace(key, entity.spaceMembership);
            titled.emplace(key, entity.title);
        }
    }
    // The optional tells a first tick from an empty roster: with no value there is nothing to
    // compare, whereas an empty map followed by one admitted window is a change. Map equality
    // covers both the keys and each window's set of desktops.
    const bool rosterChanged = lastAdmitted_ && *lastAdmitted_ != admitted;
    lastAdmitted_ = std::move(admitted);
    // Windows admitted in only one of the two ticks are passed over here, as their coming or going
    // already counts as a roster change.
    const bool titleChanged = std::any_of(titled.begin(), titled.end(), [&](const auto& entry) {
        const auto before = lastTitles_.find(entry.first);
        return before != lastTitles_.end() && before->second != entry.second;
    });
    lastTitles_ = std::move(titled);

    // The remembered state is settled before either callback runs, so a callback that ticks
    // again compares against this tick.
    if (activeChanged) {
        fire(onActiveWindowChanged);
    }
    // A title change in the same tick gives way to the roster change. The new titles are already
    // remembered, so it is not told later either; a roster listener has to read the titles as
    // well.
    if (rosterChanged) {
        fire(onRosterChanged);
    } else if (titleChanged) {
        fire(onTitleChanged);
    }
}

// Works in three steps: record the current desktop's windows in the home ledger, gather the
// full-screen windows that can be identified, then ask the ledger for each one's home desktop.
std::vector<FullscreenWindow> WorldRefresh::resolveFullscreen(
    const std::vector<SpaceEntrySummary>& summaries,
    const std::unordered_map<std::string, std::vector<std::uint32_t>>& desktopWindows,
    const std::unordered_map<std::uint32_t, std::string>& titles) {
    std::optional<std::string> fallback;
    const auto current = services_.spaces->currentSpaceID();
    // False when the current Space is full-screen, unknown or not among the summaries. Nothing is
    // recorded then, and the first desktop listed is the fallback: for a full-screen F followed by
    // desktops A and B, with F current, that is A.
    const bool currentIsDesktop =
        current && std::any_of(summaries.begin(), summaries.end(), [&](const auto& summary) {
            return !summary.isFullscreen && summary.id == *current;
        });
    if (currentIsDesktop) {
        const auto windows = desktopWindows.find(*current);
        homeLedger_.record(windows == desktopWindows.end() ? std::vector<std::uint32_t>{}
                                                           : windows->second,
                           *current);
        fallback = current;
    } else {
        for (const auto& summary : summaries) {
            if (!summary.isFullscreen) {
                fallback = summary.id;
                break;
            }
        }
    }

    struct Candidate {
        WindowInfo window;
        std::string spaceID;
    };
    std::vector<Candidate> candidates;
    // Runs parallel to candidates: both are appended together, and the last loop pairs them by
    // index. An entry added to one alone would give windows the wrong homes.
    std::vector<std::uint32_t> numbers;
    for (const auto& summary : summaries) {
        if (!summary.isFullscreen || !summary.fullscreenWindowID || !summary.ownerPID) {
            continue;
        }
        const auto application = services_.desktop.workspace->runningApplication(*summary.ownerPID);
        if (!application || !application->bundleID) {
            continue;
        }
        const std::uint32_t number = *summary.fullscreenWindowID;
        WindowInfo window;
        window.identity = WindowIdentity::identity(*application->bundleID, number);
        window.ownerBundleID = *application->bundleID;
        if (const auto title = titles.find(number); title != titles.end()) {
            window.title = title->second;
        }
        window.isFullScreen = true;
        window.isMinimized = false;
        candidates.push_back(Candidate{std::move(window), summary.id});
        numbers.push_back(number);
    }
    // Asked of the summaries, not of the candidates, so a full-screen Space passed over above
    // still counts and the homes are resolved with the fallback.
    const bool anyFullscreen =
        std::any_of(summaries.begin(), summaries.end(),
                    [](const auto& summary) { return summary.isFullscreen; });
    if (!anyFullscreen) {
        homeLedger_.resolveHomes({}, std::nullopt);
        return {};
    }
    const auto& homes = homeLedger_.resolveHomes(numbers, fallback);
    std::vector<FullscreenWindow> result;
    for (std::size_t index = 0; index < candidates.size(); ++index) {
        const auto home = homes.find(numbers[index]);
        // A window the ledger has no home for is left out of the result.
        if (home == homes.end()) {
            continue;
        }
        result.push_back(FullscreenWindow{std::move(candidates[index].window),
                                          std::move(candidates[index].spaceID), home->second});
    }
    return result;
}

// ---- Edge walk and capture passes ----

void WorldRefresh::noteEdge(platform::WallInstant now) {
    platform::assertMainThread("WorldRefresh.noteEdge");
    const auto started = executor_->now();
    if (platform::debugLogEnabled()) {
        platform::debugLog("[148] noteEdge start at " + wallMilliseconds(executor_->wallNow()));
    }
    const auto grades = services_.windows->windowQualities();
    // Grades go in before the capture pass is scheduled, so that only windows still ungraded are
    // captured. No callback fires here; a changed admitted set is noticed when the next tick
    // compares rosters.
    model_->applyQuality(grades, now);
    if (platform::debugLogEnabled()) {
        platform::debugLog("[148] noteEdge end at " + wallMilliseconds(executor_->wallNow()) +
                           ", AX walk (currentSpaceQualityByIdentity + applyQuality) took " +
                           elapsedMilliseconds(started, executor_->now()) + " ms");
    }
    scheduleCaptureVerify();
}

void WorldRefresh::scheduleCaptureVerify() {
    // These are copies of the entities, so the pass works from a snapshot while ticks go on
    // changing the model. With no candidates the method returns before the cancel below, and a
    // pass already running is left to finish.
    auto candidates = model_->captureCandidates(captureCandidateLimit);
    if (candidates.empty()) {
        return;
    }
    const auto scheduledAt = executor_->now();
    if (platform::debugLogEnabled()) {
        std::string listed;
        for (const auto& candidate : candidates) {
            listed += listed.empty() ? "" : ", ";
            listed += windowLabel(candidate.identity);
        }
        platform::debugLog([&] {
            return "[148b] scheduleCaptureVerify invoked at " +
                   wallMilliseconds(executor_->wallNow()) + " for " +
                   std::to_string(candidates.size()) + " window(s): " + listed;
        });
    }
    // At most one scheduled pass counts. The cancelled one folds nothing, so windows it had
    // captured are still unverified and can be candidates again.
    verifyTask_.cancel();
    verifyTask_ =
        platform::spawn(*executor_, &WorldRefresh::runCapturePass, weak_from_this(),
                        services_.desktop.capture, executor_, std::move(candidates), scheduledAt);
}

bool WorldRefresh::isCapturePassRunning() const {
    return verifyTask_.isValid() && !verifyTask_.isFinished();
}

// A coroutine that may outlive both its caller and the refresher, so it takes its arguments by
// value, with the capture service and the executor passed separately. Holding the refresher weakly
// lets it be released in the middle of a pass.
platform::Task<void> WorldRefresh::runCapturePass(std::weak_ptr<WorldRefresh> refresher,
                                                  std::shared_ptr<platform::WindowCapture> capture,
                                                  platform::Executor* executor,
                                                  std::vector<WindowEntity> candidates,
                                                  platform::MonotonicInstant scheduledAt) {
    const std::size_t candidateCount = candidates.size();
    platform::Task<Verdicts> pass = captureVerdicts(capture, executor, std::move(candidates));
    Verdicts verdicts = co_await pass;
    if (platform::debugLogEnabled()) {
        platform::debugLog("[148b] captureVerdicts pass finished at " +
                           wallMilliseconds(executor->wallNow()) + ", " +
                           std::to_string(verdicts.size()) + " definite verdict(s) of " +
                           std::to_string(candidateCount) + " captured, took " +
                           elapsedMilliseconds(scheduledAt, executor->now()) + " ms total");
    }
    // captureVerdicts ends early on cancellation and returns what it has instead of throwing, so
    // cancellation has to be asked about again here.
    bool cancelled = false;
    try {
        co_await platform::checkCancellation();
    } catch (const CancellationError&) {
        cancelled = true;
    }
    // A cancelled pass folds nothing, not even the verdicts it already holds.
    if (cancelled || verdicts.empty()) {
        co_return;
    }
    // Locked only once the captures are done. From here the strong pointer keeps the refresher
    // alive through the fold and the callback, even if the callback drops the owner's last
    // reference.
    const auto held = refresher.lock();
    if (!held) {
        co_return;
    }
    const bool changed = held->model_->applyCaptureVerdicts(verdicts);
    if (platform::debugLogEnabled()) {
        platform::debugLog("[148b] applyCaptureVerdicts folded at " +
                           wallMilliseconds(executor->wallNow()) +
                           ", admittedSetChanged=" + (changed ? "true" : "false"));
    }
    // lastAdmitted_ is not touched here, so if the change still stands at the next tick, that tick
    // fires onRosterChanged for it as well.
    if (changed) {
        if (platform::debugLogEnabled()) {
            platform::debugLog("[148b] firing onCaptureRosterChanged at " +
                               wallMilliseconds(executor->wallNow()));
        }
        fire(held->onCaptureRosterChanged);
    }
}

// Captures the windows one after another and looks for cancellation before each. The result holds
// definite verdicts only, so it may be shorter than the candidate list or empty.
platform::Task<WorldRefresh::Verdicts>
WorldRefresh::captureVerdicts(std::shared_ptr<platform::WindowCapture> capture,
                              platform::Executor* executor, std::vector<WindowEntity> candidates) {
    Verdicts verdicts;
    for (const auto& candidate : candidates) {
        bool cancelled = false;
        try {
            co_await platform::checkCancellation();
        } catch (const CancellationError&) {
            cancelled = true;
        }
        if (cancelled) {
            break;
        }
        const std::string label = windowLabel(candidate.identity);
        const auto started = executor->now();
        if (platform::debugLogEnabled()) {
            platform::debugLog("[148b] capture start for " + label + " at " +
                               wallMilliseconds(executor->wallNow()));
        }
        const platform::CaptureVariant variant{true, true};
        std::optional<platform::CapturedImage> image;
        try {
            image = co_await capture->captureImage(candidate.identity.cgWindowID, variant);
        } catch (const CancellationError&) {
            cancelled = true;
        }
        if (cancelled) {
            break;
        }
        // Empty when there is no image or when the image could not be measured. Neither proves a
        // phantom, so the window gets no verdict and stays open to a later pass.
        const auto measure = image ? platform::measureCaptureContent(*image) : std::nullopt;
        if (!measure) {
            if (platform::debugLogEnabled()) {
                platform::debugLog("[148b] capture FAILED (nil, ambiguous, kept) for " + label +
                                   " at " + wallMilliseconds(executor->wallNow()) + ", took " +
                                   elapsedMilliseconds(started, executor->now()) + " ms");
            }
            continue;
        }
        // Both limits must be undercut. An opaque share of 0.05 with a variance of 10 is phantom;
        // the same share with a variance of 80 is real, and so is a share of exactly 0.15.
        const CaptureVerdict verdict = measure->opaqueFraction < phantomOpaqueFraction &&
                                               measure->lumaVariance < phantomLumaVariance
                                           ? CaptureVerdict::phantom
                                           : CaptureVerdict::real;
        if (platform::debugLogEnabled()) {
            platform::debugLog("[148b] capture end for " + label + " at " +
                               wallMilliseconds(executor->wallNow()) + ", took " +
                               elapsedMilliseconds(started, executor->now()) +
                               " ms, verdict=" + std::string(caseName(verdict)));
        }
        verdicts[candidate.identity] = verdict;
    }
    co_return verdicts;
}

// Hands over a strong pointer, so unlike a scheduled pass this one keeps the refresher alive until
// it ends. It is not stored in verifyTask_: it does not replace a scheduled pass, and stop() does
// not cancel it.
platform::Task<bool> WorldRefresh::verifyResidualNow() {
    return runResidualVerification(shared_from_this());
}

platform::Task<bool>
WorldRefresh::runResidualVerification(std::shared_ptr<WorldRefresh> refresher) {
    auto candidates = refresher->model_->captureCandidates(captureCandidateLimit);
    if (candidates.empty()) {
        co_return false;
    }
    platform::Task<Verdicts> pass = captureVerdicts(refresher->services_.desktop.capture,
                                                    refresher->executor_, std::move(candidates));
    Verdicts verdicts = co_await pass;
    if (verdicts.empty()) {
        co_return false;
    }
    // False covers three cases: no candidates, no definite verdict, or verdicts that left the
    // admitted set as it was. On true it is the caller who must act.
    co_return refresher->model_->applyCaptureVerdicts(verdicts);
}

} // namespace vorlane
