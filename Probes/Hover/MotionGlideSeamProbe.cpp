// The motion glide seam probe.
#include "Probes/Hover/MotionGlideSeamProbe.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Hover/HoverProbeKit.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/Seam/LentViewReadings.h"
#include "Probes/Seam/StagedSteps.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace vorlane::probes {

namespace MotionGlideSeamProbe {

namespace {

// Half a point is cut from each end of the span, so a view resting near its start or end does not
// count as seen in between. A span of one point or less leaves nothing inside: from 10 to 11, a
// sample would have to be both above and below 10.5.
constexpr double interiorMargin = 0.5;

std::string fixed2(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

} // namespace

// The span comes from the samples themselves, not from the distance asked for, and their order
// plays no part. Samples 0, 0.3, 20, 47.8 and 48 give bounds 0.5 and 47.5, so 20 alone counts and
// the result is 1.
int interiorCount(const std::vector<double>& samples) {
    if (samples.empty()) {
        // With no samples minmax_element returns end iterators, which must not be dereferenced
        // below.
        return 0;
    }
    const auto [lo, hi] = std::minmax_element(samples.begin(), samples.end());
    return static_cast<int>(std::count_if(samples.begin(), samples.end(), [&](double value) {
        return *lo + interiorMargin < value && value < *hi - interiorMargin;
    }));
}

// Judges one leg from the series gathered by sampleLeg. A view read as 0, 16, 32, 48 has interior
// 2 and one resting at 5 has 0; together they pass with Interior=[2, 0], since one gliding view is
// enough.
LegOutcome evaluate(const std::string& leg, const std::map<std::string, Series>& samples) {
    LegOutcome outcome;
    if (samples.empty()) {
        outcome.detail = leg + "OK=false unmeasured=[nothing tracked]";
        return outcome;
    }
    std::vector<int> interiors;
    std::vector<std::string> unmeasured;
    for (const auto& [identity, series] : samples) {
        // The empty test is needed because all_of is true for an empty range, and an empty series
        // would leave minmax_element below with nothing to point at. One missing sample is enough
        // to make the whole view unmeasured.
        const bool complete = !series.empty() && std::all_of(series.begin(), series.end(),
                                                             [](const auto& v) { return v; });
        if (!complete) {
            unmeasured.push_back(identity);
            outcome.lines.push_back("MOTION-GLIDE-SEAM " + leg + ": " + identity +
                                    " unmeasured (no presentation copy)");
            continue;
        }
        std::vector<double> values;
        for (const auto& value : series) {
            values.push_back(*value);
        }
        const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
        const int interior = interiorCount(values);
        interiors.push_back(interior);
        std::string text;
        for (std::size_t index = 0; index < values.size(); ++index) {
            text += (index ? "," : "") + fixed2(values[index]);
        }
        outcome.lines.push_back("MOTION-GLIDE-SEAM " + leg + ": " + identity +
                                " span=" + fixed2(*hi - *lo) +
                                " interior=" + std::to_string(interior) + " series=[" + text + "]");
    }
    // A single unmeasured view fails the leg, however well the others glided. Without any measured
    // view any_of is false, so the leg fails then too.
    outcome.passed = unmeasured.empty() && std::any_of(interiors.begin(), interiors.end(),
                                                       [](int count) { return count >= 2; });
    // Unmeasured views have no entry here, while Tracked counts them: three tracked views with one
    // unread give two counts and Tracked=3.
    std::string counts;
    for (std::size_t index = 0; index < interiors.size(); ++index) {
        counts += (index ? ", " : "") + std::to_string(interiors[index]);
    }
    std::string detail =
        leg + "OK=" + truthText(outcome.passed) + " " + leg + "Interior=[" + counts + "] ";
    if (!unmeasured.empty()) {
        std::string names;
        for (const auto& name : unmeasured) {
            names += (names.empty() ? "" : ",") + name;
        }
        detail += "unmeasured=[" + names + "] ";
    }
    outcome.detail = detail + leg + "Tracked=" + std::to_string(samples.size());
    return outcome;
}

} // namespace MotionGlideSeamProbe

namespace {

using MotionGlideSeamProbe::Series;

// The final detail line spells this distance and the duration below as fixed text, so a change to
// either must be made there as well.
constexpr double travel = 48;
constexpr double glideSeconds = 0.18;
constexpr auto settleWait = std::chrono::milliseconds(500);
// Outlasts the 180 ms glide by 100 ms, so the resting place at the end is sampled too. With 12 ms
// pauses about 15 samples can fall within the glide, well above the two that evaluate asks for.
constexpr auto samplingWindow = std::chrono::milliseconds(280);
constexpr auto samplingStep = std::chrono::milliseconds(12);

platform::Rect movedAlong(const platform::Rect& rect, bool vertical, double by) {
    return rect.offsetBy(vertical ? 0 : by, vertical ? by : 0);
}

// The main-axis place of each tracked view's presentation, read from the views the bar lends.
void appendSamples(const BarController& bar, bool vertical, bool members,
                   std::map<std::string, Series>& samples) {
    // Keys are looked up and never added: the caller must seed the map with the views to track,
    // and others are passed over. A tracked view that is not met in a pass gets no entry for it,
    // and one never met keeps an empty series, which evaluate reports as unmeasured.
    inspection::readItemViews(bar, [&](const BoxItemView& top) {
        const auto read = [&](const BoxItemView& view) {
            const auto found = samples.find(inspection::readingOf(view).identity);
            if (found == samples.end()) {
                return;
            }
            const auto origin = inspection::presentedOrigin(view);
            if (!origin) {
                // The gap is recorded, not skipped, so that evaluate can tell an unreadable view
                // from one read throughout.
                found->second.push_back(std::nullopt);
                return;
            }
            found->second.push_back(vertical ? origin->y : origin->x);
        };
        if (members) {
            inspection::readChildItemViews(top, read);
        } else {
            read(top);
        }
    });
}

// The bar is held by shared pointer across the pauses, but the executor and the sample map are
// borrowed and must outlive the task; the caller awaits it while both are in its own frame. Each
// round pauses before it reads, so the last sample may land just after the deadline.
platform::Task<void> sampleLeg(platform::Executor& executor, std::shared_ptr<BarController> bar,
                               bool vertical, bool members,
                               std::map<std::string, Series>* samples) {
    const auto deadline = std::chrono::steady_clock::now() + samplingWindow;
    while (std::chrono::steady_clock::now() < deadline) {
        co_await probePause(executor, samplingStep);
        appendSamples(*bar, vertical, members, *samples);
    }
}

// Takes the probe by value, so the coroutine's frame keeps it over every suspension. The legs run
// one after the other on the same bar, and the second runs even if the first failed, so the
// verdict describes both.
platform::Task<void> runGlideSeam(ProbeRun probe) {
    platform::assertMainThread("MotionGlideSeamProbe.run");
    ProbeReport report(probe.output);
    const std::string tag(motionGlideSeamTag);
    std::vector<WindowInfo> windows;
    for (int index = 0; index < 4; ++index) {
        const std::string name = "mgs" + std::to_string(index);
        windows.push_back(makeDragProbeWindow(name, "Glide " + name));
    }
    auto service = probeWindowsOf(windows);
    auto spaces = probeSpaceOf("probe.space", windows);
    const auto bar = co_await makeProbeBarController(service, spaces, false);
    if (!bar) {
        report.failEarly(tag, "no fixture bar could be built");
        co_return;
    }
    // Grouping comes before the refresh and the wait, which gives the bar half a second to come to
    // rest before any frame is read as a starting point.
    driving::makeUserGroup(*bar, {windows[0].identity, windows[1].identity});
    co_await refreshProbeBarUnlessDragging(bar);
    co_await probePause(*probe.executor, settleWait);
    const bool vertical = inspection::isVertical(*bar);

    // The top-level leg.
    std::vector<std::pair<std::string, platform::Rect>> targets;
    std::map<std::string, Series> topSamples;
    for (const auto& view : inspection::itemViews(*bar)) {
        if (!view.hidden) {
            targets.emplace_back(view.identity, movedAlong(view.frame, vertical, travel));
            // Looks like a statement without effect, but operator[] creates the empty series that
            // appendSamples needs to find.
            topSamples[view.identity];
        }
    }
    MotionGlideSeamProbe::LegOutcome top;
    if (targets.empty()) {
        top.detail = "topLevelOK=false unmeasured=[no rendered items]";
    } else {
        // Sampling follows the request at once: a pause in between would use up part of the 0.18 s
        // in which interior places can be seen.
        staging::glideTopLevelItems(*bar, targets, glideSeconds);
        co_await sampleLeg(*probe.executor, bar, vertical, false, &topSamples);
        top = MotionGlideSeamProbe::evaluate("topLevel", topSamples);
    }
    for (const auto& line : top.lines) {
        report.fact(line);
    }

    // The member leg.
    std::optional<inspection::ItemViewReading> container;
    // The views are read afresh here, after the first leg, and the first visible container is
    // taken.
    for (const auto& view : inspection::itemViews(*bar)) {
        if (view.groupContainer && !view.hidden) {
            container = view;
            break;
        }
    }
    MotionGlideSeamProbe::LegOutcome member;
    if (!container) {
        member.detail = "memberOK=false unmeasured=[no rendered container]";
    } else if (container->members.empty()) {
        member.detail = "memberOK=false unmeasured=[container rendered no members]";
    } else {
        const auto& first = container->members.front();
        // Adds the container's corner to the member's own frame before the shift. On a horizontal
        // bar, a member at (4, 4) in a container at (100, 0) gives (104, 4), then (152, 4).
        const platform::Rect origin =
            movedAlong(first.frame.offsetBy(container->frame.minX(), container->frame.minY()),
                       vertical, travel);
        std::map<std::string, Series> memberSamples;
        // All members are tracked although a rectangle is passed for the first alone; one of them
        // must glide, and none may go unread.
        for (const auto& one : container->members) {
            memberSamples[one.identity];
        }
        driving::glideMembersFrom(*bar, {{first.identity, origin}}, glideSeconds);
        co_await sampleLeg(*probe.executor, bar, vertical, true, &memberSamples);
        member = MotionGlideSeamProbe::evaluate("member", memberSamples);
    }
    for (const auto& line : member.lines) {
        report.fact(line);
    }
    // The display state is reported beside the result and has no part in the verdict.
    const std::string detail = "duration=0.180 travel=48.00 orientation=" +
                               std::string(vertical ? "vertical" : "horizontal") +
                               " displayAsleep=" + truthText(allDisplaysAsleep()) +
                               " notExercised=[groupByApp=forcedOff, labels=forcedOn] " +
                               top.detail + " " + member.detail;
    finishHoverProbe(report, probe.output, tag, top.passed && member.passed, detail, bar);
}

} // namespace

// Returns without waiting for the probe; the detached task reports its own result.
void runMotionGlideSeamProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &runGlideSeam, probe).detach();
}

} // namespace vorlane::probes
