// What converting a picked H.264 video into the WebM the canvas plays costs the process that asks
// for it, as the bar's Background page asks: through the bar's own converter, which runs the
// conversion in a program of its own. Reported: the resident set before, its peak while the
// conversion runs (sampled every 20 ms), and after the conversion has ended and the process has
// sat for the settling time (30 s, or VORLANE_CONVERSION_SETTLE_SECONDS), and whether any FFmpeg
// or codec library is mapped into this process afterwards.
// Target: after within 10 % of before, and no such library mapped.
//
// Then the bar's own path for a large pick: a 96 MB MP4 (the clip, then free space up to that
// length, which every reader skips) adopted as the Background page adopts a chosen file, its
// conversion included. Reported: the resident set before and its peak while the pick runs.
// Target: the peak within a few megabytes of before, whatever the file's length.
#include "Hosting/Stores/AssetStore.h"
#include "Platform/Media/VideoConverter.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/Scheduling/Worker.h"
#include "Vorlane/Background/MediaPick.h"
#include "tests/Platform/Media/Support/PaddedClip.h"
#include "tests/Support/ResidentMemory.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Writes the clip maker's clip into `file`; false when it made none.
bool clipInto(const fs::path& file) {
    const std::string command =
        std::string("'") + VORLANE_H264_CLIP_MAKER + "' '" + file.string() + "'";
    return std::system(command.c_str()) == 0;
}

std::optional<std::vector<std::uint8_t>> clipFromItsMaker() {
    const fs::path file =
        fs::temp_directory_path() / ("vorlane-conversion-" + std::to_string(::getpid()) + ".mp4");
    if (!clipInto(file)) {
        fs::remove(file);
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
    fs::remove(file);
    return bytes.empty() ? std::nullopt : std::optional(std::move(bytes));
}

// The libraries a conversion would leave behind were it made in this process.
bool codecLibraryMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        for (const char* library : {"libavcodec", "libavformat", "libavutil", "libswscale",
                                    "libswresample", "libvpx", "libx264"}) {
            if (line.find(library) != std::string::npos) {
                return true;
            }
        }
    }
    return false;
}

std::chrono::seconds settlingTime() {
    if (const char* asked = std::getenv("VORLANE_CONVERSION_SETTLE_SECONDS")) {
        return std::chrono::seconds(std::max(0, std::atoi(asked)));
    }
    return 30s;
}

// The largest resident set seen, every 20 ms, from its making until stop().
class PeakSampler {
public:
    explicit PeakSampler(std::uint64_t from)
        : peak_(from), thread_([this] {
              while (!ended_) {
                  peak_ = std::max(peak_.load(), vorlane::test_support::residentBytesHeld());
                  std::this_thread::sleep_for(20ms);
              }
          }) {}
    std::uint64_t stop() {
        ended_ = true;
        thread_.join();
        return peak_;
    }

private:
    std::atomic<std::uint64_t> peak_;
    std::atomic<bool> ended_{false};
    std::thread thread_;
};

double megabytes(std::uint64_t bytes) {
    return static_cast<double>(bytes) / 1e6;
}

void BM_ProcessMemoryAroundAVideoConversion(benchmark::State& state) {
    const auto clip = clipFromItsMaker();
    if (!clip) {
        state.SkipWithError("the clip maker made no H.264 clip");
        return;
    }
    for (auto _ : state) {
        const std::uint64_t before = vorlane::test_support::residentBytesHeld();
        PeakSampler sampler(before);
        vorlane::platform::VideoConversionControl control;
        const auto conversion =
            vorlane::platform::systemVideoConverter().convertToWebM(*clip, control);
        const std::uint64_t peak = sampler.stop();
        if (conversion.kind != vorlane::platform::VideoConversion::Kind::converted) {
            state.SkipWithError(("the conversion failed: " + conversion.reason).c_str());
            return;
        }
        std::this_thread::sleep_for(settlingTime());
        const std::uint64_t after = vorlane::test_support::residentBytesHeld();
        state.counters["rss_before_MB"] = megabytes(before);
        state.counters["rss_peak_during_MB"] = megabytes(peak);
        state.counters["rss_after_MB"] = megabytes(after);
        state.counters["after_over_before"] =
            before > 0 ? static_cast<double>(after) / static_cast<double>(before) : 0.0;
        state.counters["codec_library_mapped"] = codecLibraryMapped() ? 1 : 0;
        state.counters["webm_kB"] = static_cast<double>(conversion.bytes.size()) / 1e3;
        state.counters["clip_kB"] = static_cast<double>(clip->size()) / 1e3;
    }
}
BENCHMARK(BM_ProcessMemoryAroundAVideoConversion)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_BarMemoryAdoptingALargeVideo(benchmark::State& state) {
    constexpr std::uint64_t length = 96'000'000;
    const fs::path folder =
        fs::temp_directory_path() / ("vorlane-large-pick-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "large.mp4";
    if (!clipInto(file) || !vorlane::testing::padClipTo(file, length)) {
        fs::remove_all(folder);
        state.SkipWithError("the clip maker made no H.264 clip");
        return;
    }
    vorlane::platform::ManualExecutor executor;
    vorlane::platform::setMainExecutor(&executor);
    vorlane::platform::InlineWorker worker;
    for (auto _ : state) {
        const auto store = std::make_shared<vorlane::AssetStore>(folder / "assets", worker);
        const std::uint64_t before = vorlane::test_support::residentBytesHeld();
        PeakSampler sampler(before);
        auto pick = vorlane::MediaPick::adoptPickedMedia(file.string(), store, worker, {});
        executor.runUntilIdle();
        const std::uint64_t peak = sampler.stop();
        if (!pick.isReady() || pick.result().kind != vorlane::BarMediaPickOutcome::Kind::adopted) {
            state.SkipWithError("the large video was not adopted");
            break;
        }
        state.counters["rss_before_MB"] = megabytes(before);
        state.counters["rss_peak_during_MB"] = megabytes(peak);
        state.counters["peak_over_before_MB"] = megabytes(peak - before);
        state.counters["file_MB"] = megabytes(length);
    }
    vorlane::platform::setMainExecutor(nullptr);
    fs::remove_all(folder);
}
BENCHMARK(BM_BarMemoryAdoptingALargeVideo)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
