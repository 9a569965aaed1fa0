// The window list stability check.
#include "Probes/Spaces/WindowListStability.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <iterator>
#include <limits>
#include <memory>
#include <utility>

namespace vorlane::probes {

std::optional<WindowListSample>
windowListSample(const std::optional<std::vector<platform::WindowListEntry>>& list) {
    if (!list) {
        return std::nullopt;
    }
    WindowListSample sample;
    for (const auto& entry : *list) {
        if (!entry.layer || *entry.layer != 0 || !entry.number) {
            continue;
        }
        if (*entry.number < 0 || *entry.number > std::numeric_limits<std::uint32_t>::max()) {
            continue;
        }
        sample.insert(static_cast<std::uint32_t>(*entry.number));
    }
    return sample;
}

WindowListSummary summarizeWindowListSamples(const std::vector<WindowListSample>& samples) {
    WindowListSummary summary;
    for (const auto& sample : samples) {
        summary.distinct.insert(sample.begin(), sample.end());
    }
    for (const auto id : summary.distinct) {
        std::optional<std::size_t> first;
        std::size_t last = 0;
        for (std::size_t index = 0; index < samples.size(); ++index) {
            if (samples[index].contains(id)) {
                first = first.value_or(index);
                last = index;
            }
        }
        for (std::size_t index = *first; index < last; ++index) {
            if (!samples[index].contains(id)) {
                summary.flicker.insert(id);
                break;
            }
        }
    }
    if (samples.empty()) {
        return summary;
    }
    for (const auto id : samples.back()) {
        if (!samples.front().contains(id) && !summary.flicker.contains(id)) {
            summary.opened.insert(id);
        }
    }
    for (const auto id : samples.front()) {
        if (!samples.back().contains(id) && !summary.flicker.contains(id)) {
            summary.closed.insert(id);
        }
    }
    return summary;
}

namespace {

using namespace std::chrono_literals;

constexpr platform::Duration sampleSpacing = 1s;

constexpr std::array<std::string_view, 11> instructions{
    "ACROSS-SWITCH TEST (run by a human, the probe never drives a switch):",
    "  1. Relaunch with VORLANE_PROBE_WINDOWLIST_STABILITY=1 "
    "VORLANE_PROBE_WINDOWLIST_CONTINUOUS=1.",
    "  2. Keep a normal window open on another desktop.",
    "  3. While the ticks print, switch desktops by hand (your desktop's keys for the next and",
    "     previous desktop, or open the desktop overview and click another desktop). A driven",
    "     switch holds the desktop overview open >=0.35s, the window for a transient drop.",
    "  4. Read the added / removed deltas across the switch. An id that appears in a removed",
    "     list and then a later added list FLICKERED, so the world model needs an N-tick",
    "     grace before eviction. No such round trip means the window list is stable across the",
    "     switch and first-absent-tick eviction is safe. Absent from the whole list means closed,",
    "     present in the list but not the current desktop means off-desktop and kept.",
};

std::string idListText(const WindowListSample& ids) {
    std::string text = "[";
    for (const auto id : ids) {
        if (text.size() > 1) {
            text += ", ";
        }
        text += std::to_string(id);
    }
    return text + "]";
}

struct StabilityRun {
    std::shared_ptr<platform::WindowServer> windows;
    platform::Executor* executor = nullptr;
    ProbeOutput output;
};

std::optional<WindowListSample> readSample(const StabilityRun& run) {
    return windowListSample(run.windows->windowList(platform::WindowListScope::all));
}

void printInstructions(ProbeReport& report) {
    for (const auto line : instructions) {
        report.fact(line);
    }
}

platform::Task<void> samplePassively(StabilityRun run) {
    platform::assertMainThread("runWindowListStabilityProbe");
    ProbeReport report(run.output);
    report.fact("=== WINDOWLIST STABILITY PROBE (passive, no desktop switch) ===");
    printInstructions(report);
    report.fact("Sampling the all-desktops layer-0 window-id set at ~1 Hz for " +
                std::to_string(windowListSamples) + " samples.");
    std::vector<WindowListSample> samples;
    for (int index = 1; index <= windowListSamples; ++index) {
        const auto sample = readSample(run);
        const std::string tick =
            "tick " + std::to_string(index) + "/" + std::to_string(windowListSamples) + ": ";
        if (sample) {
            report.fact(tick + "count=" + std::to_string(sample->size()));
            samples.push_back(*sample);
        } else {
            // A read that failed is no sample of absence: counted as one, it would make every
            // window flicker.
            report.fact(tick + "unreadable");
        }
        if (index < windowListSamples) {
            co_await probePause(*run.executor, sampleSpacing);
        }
    }
    const auto summary = summarizeWindowListSamples(samples);
    report.fact("---");
    if (samples.size() < 2) {
        report.endWith("VERDICT: UNMEASURED (" + std::to_string(samples.size()) + " of " +
                           std::to_string(windowListSamples) +
                           " samples of the window list could be read, fewer than two)",
                       2);
        co_return;
    }
    if (summary.distinct.empty()) {
        report.endWith("VERDICT: UNMEASURED (the window list held no window in any sample)", 2);
        co_return;
    }
    report.fact("distinct ids seen across the run: " + std::to_string(summary.distinct.size()));
    report.fact("opened mid-run (absent then present, stayed): " +
                std::to_string(summary.opened.size()));
    report.fact("closed mid-run (present then absent, stayed): " +
                std::to_string(summary.closed.size()));
    if (!summary.flicker.empty()) {
        report.fact("flicker set (disappeared-then-reappeared): " + idListText(summary.flicker));
        report.fact("VERDICT: FLICKERS " + std::to_string(summary.flicker.size()) + " ids");
        report.endWith("Eviction policy indicated: an N-absent-tick grace is required (the window "
                       "list flickered), with N chosen from the observed flicker window.",
                       0);
        co_return;
    }
    report.fact("flicker set (disappeared-then-reappeared): none");
    report.fact("VERDICT: STABLE");
    report.endWith("Eviction policy indicated: first-absent-tick eviction is safe (no window list "
                   "flicker observed passively). Confirm across a switch made in the desktop "
                   "overview with the continuous mode.",
                   0);
}

std::string clockText() {
    const auto now = std::chrono::system_clock::now();
    const auto seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min,
                  local.tm_sec, static_cast<int>(millis));
    return text;
}

WindowListSample difference(const WindowListSample& from, const WindowListSample& taken) {
    WindowListSample left;
    std::set_difference(from.begin(), from.end(), taken.begin(), taken.end(),
                        std::inserter(left, left.end()));
    return left;
}

platform::Task<void> tickContinuously(StabilityRun run) {
    platform::assertMainThread("runWindowListStabilityProbe");
    ProbeReport report(run.output);
    report.fact("=== WINDOWLIST STABILITY PROBE (continuous, across-switch mode) ===");
    printInstructions(report);
    report.fact("Printing each ~1s tick with a timestamp and the id delta vs the previous tick.");
    report.fact("Switch desktops BY HAND now (your desktop's keys, or the desktop overview). "
                "Watch for");
    report.fact("an id that shows in a removed list then a later added list: that is a flicker.");
    report.fact("Stop with Ctrl+C or kill " + std::to_string(::getpid()) + ".");
    std::optional<WindowListSample> previous;
    for (long tick = 1;; ++tick) {
        const auto sample = readSample(run);
        const std::string head = "[" + clockText() + "] tick " + std::to_string(tick) + ": ";
        if (!sample) {
            report.fact(head + "unreadable");
        } else if (!previous) {
            report.fact(head + "count=" + std::to_string(sample->size()) + " (baseline)");
        } else {
            report.fact(head + "count=" + std::to_string(sample->size()) +
                        " added=" + idListText(difference(*sample, *previous)) +
                        " removed=" + idListText(difference(*previous, *sample)));
        }
        if (sample) {
            previous = sample;
        }
        co_await probePause(*run.executor, sampleSpacing);
    }
}

} // namespace

void runWindowListStabilityProbe(const ProbeRun& run) {
    StabilityRun stability{run.desktop.windowServer, run.executor, run.output};
    if (run.launch.has(windowListContinuousVariable)) {
        platform::spawn(*run.executor, &tickContinuously, std::move(stability)).detach();
        return;
    }
    platform::spawn(*run.executor, &samplePassively, std::move(stability)).detach();
}

} // namespace vorlane::probes
