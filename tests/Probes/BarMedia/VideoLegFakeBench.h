// A bench of the tests' own for the canvas capture probe's legs: a page whose video runs on the
// manual executor's clock at the pushed speed (held while concealed), grids and captures the test
// chooses, a pick path and settings writes it records, and the unmeasured lines it was told.
#pragma once

#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/BarMedia/CanvasLegBench.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::probes::testing {

using namespace std::chrono_literals;

class FakeCanvasLegBench final : public CanvasLegBench {
public:
    explicit FakeCanvasLegBench(platform::ManualExecutor& executor) : executor_(&executor) {}

    // ---- What the test sets ----
    bool onscreen = false;
    bool storeRefuses = false;
    bool pageLoads = true;
    // The video's clock stands at 0 for good.
    bool videoNeverStarts = false;
    // Properties of the wrapped video other than its clock, as JSON text (missing: none).
    std::map<std::string, std::string> properties{
        {"muted", "true"}, {"loop", "true"}, {"autoplay", "true"}, {"playsInline", "true"}};
    // When set, measureVideoAdvance answers this for the percent instead of measuring the model.
    std::map<double, std::optional<double>> advanceAt;
    // When set, every current-time read answers from here, in order (the last one repeats).
    std::vector<std::optional<double>> scriptedTimes;
    // Capture per name; missing: unmeasured with the off-screen reason.
    std::map<std::string, PanelCaptureOutcome> captures;
    bool composites = false;
    std::optional<std::int64_t> watchdogFrames;
    std::optional<std::string> readingReason;
    std::optional<std::string> pictureReason;
    std::optional<GridStillness> stillness;
    std::optional<bool> gridChanges;
    // The grid the page reads for the media pushed last, by its URL's kind: the floor (a push the
    // store refuses), the image, the video; none: no grid.
    std::optional<PageGrid> floorGrid = PageGrid(9, {0, 0, 0, 255});
    std::optional<PageGrid> imageGrid = PageGrid(9, {230, 25, 25, 255});
    std::optional<PageGrid> videoGrid = PageGrid(9, {40, 200, 90, 255});
    // What the taint read answers for each kind shown.
    std::map<std::string, std::optional<std::string>> taintFor;
    // The kinds whose picture the framed document never shows.
    std::set<std::string> neverShown;
    std::optional<std::string> elementDescription = std::string("vorlane-asset://x 48x80 t=1.5");
    BarMediaPickOutcome pickOutcome = BarMediaPickOutcome::adopted("picked-hash", false);
    bool installsCanvas = true;
    std::map<std::filesystem::path, std::vector<std::uint8_t>> files;

    // ---- What the test reads ----
    std::vector<std::string> unmeasuredLines;
    std::vector<std::string> foldersMade;
    std::vector<std::string> foldersRemoved;
    std::vector<std::set<std::string>> canvasesInstalled;
    std::vector<std::string> baseURLs;
    int surfacesRestored = 0;
    std::vector<std::string> pushedURLs;
    std::vector<std::string> pushedFills;
    std::vector<std::string> picks;
    std::vector<std::pair<std::string, std::string>> settingsWritten;
    std::vector<std::string> captureNames;
    std::vector<std::filesystem::path> written;

    platform::Executor& executor() override { return *executor_; }
    bool allowsOnscreen() const override { return onscreen; }
    void printUnmeasured(std::string_view name, std::string_view reason) override {
        unmeasuredLines.push_back(unmeasuredCriterionLine(name, reason));
    }

    std::filesystem::path makeScratchFolder(std::string prefix) override {
        const std::string folder = "/scratch/" + prefix + std::to_string(foldersMade.size());
        foldersMade.push_back(folder);
        return folder;
    }
    void writeFile(const std::filesystem::path& file,
                   const std::vector<std::uint8_t>& bytes) override {
        written.push_back(file);
        files[file] = bytes;
    }
    std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& file) override {
        const auto found = files.find(file);
        return found == files.end() ? std::nullopt
                                    : std::optional<std::vector<std::uint8_t>>(found->second);
    }
    void removeScratchFolder(const std::filesystem::path& folder) override {
        foldersRemoved.push_back(folder.string());
    }

    platform::Task<std::optional<std::string>>
    storeInScratch(std::filesystem::path, std::vector<std::uint8_t> bytes) override {
        if (storeRefuses) {
            co_return std::nullopt;
        }
        co_return "hash-" + std::to_string(bytes.size());
    }
    void installOwnCanvas(std::filesystem::path, std::set<std::string> permitted,
                          std::string baseURL) override {
        canvasesInstalled.push_back(std::move(permitted));
        baseURLs.push_back(std::move(baseURL));
        resetVideo();
    }
    void restoreSurface() override { ++surfacesRestored; }

    platform::Task<BarMediaPickOutcome> adoptPickedMedia(std::string path) override {
        picks.push_back(std::move(path));
        co_return pickOutcome;
    }
    platform::Task<bool> awaitPickedCanvas(platform::Duration timeout) override {
        if (!installsCanvas) {
            co_await platform::sleepFor(*executor_, timeout);
            co_return false;
        }
        resetVideo();
        shown_ = "video";
        co_return true;
    }
    platform::Task<void> writeMaterialsSetting(std::string key, std::string text) override {
        settingsWritten.emplace_back(std::move(key), std::move(text));
        co_return;
    }

    platform::Task<bool> waitForPageLoad(platform::Duration timeout) override {
        if (!pageLoads) {
            co_await platform::sleepFor(*executor_, timeout);
        }
        co_return pageLoads;
    }
    platform::Task<std::optional<std::string>> videoProperty(std::string name) override {
        if (name == "currentTime") {
            const auto time = currentTime();
            co_return time ? std::optional<std::string>(std::to_string(*time)) : std::nullopt;
        }
        const auto found = properties.find(name);
        co_return found == properties.end() ? std::nullopt
                                            : std::optional<std::string>(found->second);
    }
    platform::Task<std::optional<double>> videoCurrentTime() override { co_return currentTime(); }
    platform::Task<std::optional<double>> measureVideoAdvance(platform::Duration window,
                                                              double percent) override {
        setSpeed(percent);
        const auto scripted = advanceAt.find(percent);
        co_await platform::sleepFor(*executor_, 300ms);
        if (scripted != advanceAt.end()) {
            co_await platform::sleepFor(*executor_, window);
            co_return scripted->second;
        }
        const auto first = currentTime();
        co_await platform::sleepFor(*executor_, window);
        const auto second = currentTime();
        if (!first || !second) {
            co_return std::nullopt;
        }
        co_return *second - *first;
    }
    platform::Task<std::optional<PageGrid>> readGrid() override {
        if (shown_ == "image") {
            co_return imageGrid;
        }
        if (shown_ == "video") {
            co_return videoGrid;
        }
        co_return floorGrid;
    }
    platform::Task<std::optional<std::string>> readTaint() override {
        const auto found = taintFor.find(shown_);
        co_return found == taintFor.end() ? std::nullopt : found->second;
    }
    platform::Task<bool> framedSourceIsShown(std::string kind) override {
        co_return shown_ == kind && !neverShown.count(kind);
    }
    platform::Task<std::optional<std::string>> videoElementDescription() override {
        co_return elementDescription;
    }
    platform::Task<void> pushMedia(std::string url, std::string kind, std::string fill) override {
        pushedURLs.push_back(url);
        pushedFills.push_back(fill);
        // A hash the canvas was not made for is refused: the floor shows.
        const bool permitted = !canvasesInstalled.empty() &&
                               canvasesInstalled.back().count(url.substr(url.rfind('/') + 1)) > 0;
        shown_ = permitted ? kind : std::string("floor");
        co_return;
    }
    platform::Task<void> setPlaybackSpeed(double percent) override {
        setSpeed(percent);
        co_return;
    }
    platform::Task<void> setConcealed(bool concealed) override {
        advance();
        concealed_ = concealed;
        co_return;
    }

    platform::Task<PanelCaptureOutcome>
    capturePanel(std::string name, std::optional<std::filesystem::path>) override {
        captureNames.push_back(name);
        const auto found = captures.find(name);
        if (found != captures.end()) {
            co_return found->second;
        }
        co_return PanelCaptureOutcome::unmeasured(std::string(noCompositorReason));
    }
    platform::Task<bool> panelCompositesFrames() override { co_return composites; }
    platform::Task<std::optional<std::int64_t>>
    watchdogFramesOnScreen(platform::Duration window) override {
        co_await platform::sleepFor(*executor_, window);
        co_return watchdogFrames;
    }
    platform::Task<std::optional<std::string>> canvasReadingUnmeasuredReason() override {
        co_return readingReason;
    }
    platform::Task<std::optional<std::string>> canvasPictureUnmeasuredReason() override {
        co_return pictureReason;
    }
    platform::Task<std::optional<GridStillness>> pageGridHoldsStillOnScreen(PageGrid) override {
        co_return stillness;
    }
    platform::Task<std::optional<bool>> pageGridChangesOnScreen(PageGrid) override {
        co_return gridChanges;
    }

    // Seconds of video played since the canvas was made.
    std::optional<double> currentTime() {
        if (!scriptedTimes.empty()) {
            const auto time = scriptedTimes[std::min(timeReads_, scriptedTimes.size() - 1)];
            ++timeReads_;
            return time;
        }
        advance();
        return videoNeverStarts ? 0.0 : position_;
    }

private:
    void resetVideo() {
        position_ = 0;
        rate_ = 1.0;
        concealed_ = false;
        since_ = executor_->now();
    }
    void advance() {
        const auto now = executor_->now();
        if (!concealed_) {
            position_ += rate_ * std::chrono::duration<double>(now - since_).count();
        }
        since_ = now;
    }
    void setSpeed(double percent) {
        advance();
        rate_ = percent / 100.0;
    }

    platform::ManualExecutor* executor_;
    std::string shown_ = "floor";
    double position_ = 0;
    double rate_ = 1.0;
    bool concealed_ = false;
    platform::MonotonicInstant since_{};
    std::size_t timeReads_ = 0;
};

// Runs the task on virtual time, 10 ms a step, until it finished; fails the test after
// `limit` of virtual time.
template <class T>
T finishOnVirtualTime(platform::ManualExecutor& executor, platform::Task<T> task,
                      platform::Duration limit = std::chrono::minutes(2)) {
    const auto deadline = executor.now() + limit;
    executor.runUntilIdle();
    while (!task.isReady() && executor.now() < deadline) {
        executor.advanceBy(10ms);
    }
    EXPECT_TRUE(task.isReady()) << "the leg did not finish in virtual time";
    if (!task.isReady()) {
        return T{};
    }
    return std::move(task.result());
}

inline std::vector<std::string> namesOf(const LegCriterionList& list) {
    std::vector<std::string> names;
    for (const auto& criterion : list) {
        names.push_back(criterion.name);
    }
    return names;
}

inline const LegCriterion* criterionNamed(const LegCriterionList& list, std::string_view name) {
    for (const auto& criterion : list) {
        if (criterion.name == name) {
            return &criterion;
        }
    }
    return nullptr;
}

} // namespace vorlane::probes::testing
