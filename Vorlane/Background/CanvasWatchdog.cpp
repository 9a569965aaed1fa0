// The canvas watchdog's loop, readings and suspension.
#include "Vorlane/Background/CanvasWatchdog.h"

#include "Hosting/Canvas/CanvasFrameCount.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"

#include <cmath>
#include <string>
#include <utility>

namespace vorlane {

// The observer is added here and not in the constructor, because a weak pointer to the watchdog
// exists only once a shared pointer owns it. Until start() is called, a new installation reaches
// wake() and changes nothing.
std::shared_ptr<CanvasWatchdog> CanvasWatchdog::create(std::shared_ptr<BarBackground> background,
                                                       CanvasWatchdogLinks links,
                                                       platform::Executor& executor) {
    std::shared_ptr<CanvasWatchdog> watchdog(
        new CanvasWatchdog(std::move(background), std::move(links), executor));
    watchdog->background_->observeInstallation([weak = std::weak_ptr<CanvasWatchdog>(watchdog)] {
        if (const auto held = weak.lock()) {
            held->wake();
        }
    });
    return watchdog;
}

CanvasWatchdog::CanvasWatchdog(std::shared_ptr<BarBackground> background, CanvasWatchdogLinks links,
                               platform::Executor& executor)
    : background_(std::move(background)), links_(std::move(links)), executor_(&executor) {}

CanvasFrameWatchdogBudget CanvasWatchdog::budget(const std::optional<std::string>& budgetText) {
    const double fps = BundledMaterialExtension::watchdogBudgetFPS(budgetText);
    // Frames per second times two seconds: 5 a second makes 10 frames an interval, and 1.25 a
    // second makes 2.5, which rounds up to 3.
    const double perInterval = fps * static_cast<double>(interval.count());
    // Within 2...60 by the band above, so the conversion is defined.
    const std::int64_t misses = platform::plantedFault(watchdogTripsLateFault) ? 5 : missesToTrip;
    return CanvasFrameWatchdogBudget{static_cast<std::int64_t>(std::round(perInterval)), misses};
}

std::string CanvasWatchdog::frameReadScript(const CanvasFrameWatchdogBudget& budget) {
    // Stillness is asked first, so a resting page answers -1 without its frames being read. A page
    // lacking the frame function answers 0, which counts as a miss.
    return "if (window.__vorlaneMoving === false) { return -1; } "
           "return window.__vorlaneReadWatchdogFrames ? window.__vorlaneReadWatchdogFrames(" +
           std::to_string(budget.minimumFramesPerInterval) + ") : 0";
}

std::int64_t CanvasWatchdog::framesFromAnswer(const std::optional<double>& answer) {
    // The still answer -1 is negative too and would come out as 0 here, so tickOf tests for it
    // before calling this.
    if (!answer || !std::isfinite(*answer) || *answer < 0.0 ||
        *answer > static_cast<double>(CanvasFrameCount::maximum)) {
        return 0;
    }
    return CanvasFrameCount::fromPageAnswer(answer);
}

std::string CanvasWatchdog::label(std::string_view mediaKind) {
    if (mediaKind == "video") {
        return "your video";
    }
    if (mediaKind == "svg") {
        return "your SVG";
    }
    if (mediaKind == "shader") {
        return "your shader";
    }
    if (mediaKind == "html") {
        return "your page";
    }
    return "your image";
}

std::optional<CanvasWatchTarget> CanvasWatchdog::targetFor(const std::optional<BarMaterial>& pinned,
                                                           std::string_view mediaKind) {
    const auto* image = pinned ? pinned->as<BarMaterial::Image>() : nullptr;
    const auto* file = image ? image->ref.as<ImageRef::File>() : nullptr;
    if (file == nullptr) {
        return std::nullopt;
    }
    // An SVG with a fill other than tile gets graded false; a video or a tiled SVG gets true. The
    // key holds only the hash, so a change of fill alone does not start the watch over.
    return CanvasWatchTarget{"media:" + file->hash, label(mediaKind),
                             mediaKind != "svg" || image->fill == MediaFill::tile};
}

void CanvasWatchdog::start() {
    platform::assertMainThread("CanvasWatchdog.start");
    started_ = true;
    // The loop gets copies of the weak pointer and the executor's address, so between ticks it
    // needs nothing from a watchdog that may be gone.
    loop_ = platform::spawn(*executor_, [weak = weak_from_this(), executor = executor_] {
        return loop(weak, executor);
    });
}

void CanvasWatchdog::cancel() {
    platform::assertMainThread("CanvasWatchdog.cancel");
    // Clearing the flag keeps a later wake() from starting the loop again. The watched key and the
    // misses stay, and a new start() goes on from them.
    started_ = false;
    loop_ = {};
}

void CanvasWatchdog::wake() {
    platform::assertMainThread("CanvasWatchdog.wake");
    // A loop already ticking is left alone, since starting over would put its next reading off by
    // a whole interval at each notice.
    if (started_ && !isTicking()) {
        start();
    }
}

bool CanvasWatchdog::isTicking() const {
    return loop_.isValid() && !loop_.isFinished() && !loop_.isCancelled();
}

platform::Task<void> CanvasWatchdog::loop(std::weak_ptr<CanvasWatchdog> weak,
                                          platform::Executor* executor) {
    while (true) {
        co_await platform::sleepFor(*executor, interval);
        co_await platform::checkCancellation();
        if (weak.expired()) {
            co_return;
        }
        // With nothing to read, a tick every interval would only wake an idle bar: the loop
        // ends, and a change of what it depends on starts it again.
        platform::Task<bool> reading = tickOf(weak);
        const bool watching = co_await reading;
        if (!watching) {
            co_return;
        }
    }
}

platform::Task<void> CanvasWatchdog::tick() {
    return tickIgnoringRest(weak_from_this());
}

platform::Task<void> CanvasWatchdog::tickIgnoringRest(std::weak_ptr<CanvasWatchdog> weak) {
    platform::Task<bool> reading = tickOf(std::move(weak));
    (void)co_await reading;
}

void CanvasWatchdog::forget() {
    // Without the key the next tick finds a new file to watch, so the tick after that is the first
    // to count.
    accumulator_.reset();
    watchedKey_.reset();
}

platform::Task<bool> CanvasWatchdog::tickOf(std::weak_ptr<CanvasWatchdog> weak) {
    auto self = weak.lock();
    if (!self) {
        co_return false;
    }
    const auto& links = self->links_;
    if (links.hostAlive && !links.hostAlive()) {
        co_return false;
    }
    if (links.enabled && !links.enabled()) {
        self->forget();
        co_return false;
    }
    if (self->background_->suspendedLabel()) {
        co_return false;
    }
    const std::shared_ptr<BarSurface> surface = self->background_->installedSurface();
    const auto canvas =
        surface ? std::dynamic_pointer_cast<HostedCanvas>(surface->hosted()) : nullptr;
    const auto view = self->background_->installedView();
    if (!canvas || !view) {
        self->forget();
        co_return false;
    }
    if (view->isHiddenOrHasHiddenAncestor()) {
        // Shown again without a notice: the watch goes on, counting afresh.
        self->forget();
        co_return true;
    }
    const auto target = links.target ? links.target() : std::nullopt;
    if (!target) {
        self->forget();
        co_return false;
    }
    // The first tick on a file only notes its key, as the canvas may have been there for part of
    // the interval. After a start, the tick at about 2 seconds notes the key and those at about 4,
    // 6 and 8 seconds count, so a trip needs at least 8 seconds.
    if (self->watchedKey_ != target->key) {
        self->accumulator_.reset();
        self->watchedKey_ = target->key;
        co_return true;
    }
    if (!target->graded) {
        co_return false;
    }
    const std::uint64_t installation = self->background_->installation();
    const std::string readScript =
        frameReadScript(self->budget(links.budgetText ? links.budgetText() : std::nullopt));
    // The strong pointer is let go so that a slow read does not keep the watchdog alive. `links`
    // refers into the watchdog, so it is used again only after the lock below has succeeded.
    self.reset();
    const std::optional<double> answer = co_await canvas->readNumber(readScript);
    self = weak.lock();
    if (!self) {
        co_return false;
    }
    // Whatever ran during the read may have replaced the canvas, suspended it or moved the
    // watch to another file: the reading then says nothing of what is watched now.
    if (self->watchedKey_ != target->key || self->background_->installation() != installation ||
        self->background_->suspendedLabel()) {
        co_return true;
    }
    const auto budget = self->budget(links.budgetText ? links.budgetText() : std::nullopt);
    if (self->accumulator_.isTripped) {
        self->background_->suspend(target->label);
        co_return false;
    }
    // A still page is recorded as having drawn exactly the minimum: with a budget of 10, the
    // answer -1 counts as 10 frames and an absent answer as 0.
    const bool still = answer && *answer == stillAnswer;
    self->accumulator_.record(still ? budget.minimumFramesPerInterval : framesFromAnswer(answer),
                              budget);
    if (self->accumulator_.isTripped) {
        self->background_->suspend(target->label);
        co_return false;
    }
    co_return true;
}

bool CanvasWatchdog::resume() {
    platform::assertMainThread("CanvasWatchdog.resume");
    if (!background_->suspendedLabel()) {
        return false;
    }
    // The count goes first: left tripped, it would suspend the resumed canvas again at the next
    // reading.
    forget();
    return background_->resume();
}

} // namespace vorlane
