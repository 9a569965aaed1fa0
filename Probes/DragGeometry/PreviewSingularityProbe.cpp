// The preview singularity probe.
#include "Probes/DragGeometry/PreviewSingularityProbe.h"

#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbePause.h"
#include "Vorlane/Drag/DragSession.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace vorlane::probes {

namespace DragPreviewSingularityProbe {

namespace {

std::string withoutPrefix(std::string identity) {
    for (auto at = identity.find(dragProbeIdentityPrefix); at != std::string::npos;
         at = identity.find(dragProbeIdentityPrefix, at)) {
        identity.erase(at, dragProbeIdentityPrefix.size());
    }
    return identity;
}

} // namespace

std::string orderText(const std::optional<std::vector<std::string>>& identities) {
    if (!identities) {
        return "-";
    }
    std::string text;
    for (const auto& identity : *identities) {
        text += withoutPrefix(identity);
    }
    return text;
}

std::string expectedFinalOrderText(const std::vector<std::string>& committedOrder,
                                   const std::string& dragged) {
    std::vector<std::string> order;
    for (const auto& identity : committedOrder) {
        if (identity != dragged) {
            order.push_back(identity);
        }
    }
    order.push_back(dragged);
    return orderText(order);
}

int sweepSteps(double centre, double end) {
    return std::max(1, static_cast<int>(std::lround((end - centre) * 0.5)));
}

void DraftWalk::observe(const std::string& text) {
    if (text == texts_.back()) {
        return;
    }
    if (std::find(texts_.begin(), texts_.end(), text) != texts_.end()) {
        ++revisits_;
    }
    texts_.push_back(text);
}

void concludeWalk(SweepResult& result, const DraftWalk& walk, std::size_t committedCount,
                  const std::string& expectedFinal) {
    const auto& texts = walk.texts();
    result.draftChanges = static_cast<int>(texts.size()) - 1;
    result.revisits = walk.revisits();
    result.reachedEveryOrdinal = texts.size() == committedCount && texts.back() == expectedFinal;
    result.orders.clear();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        result.orders += (i == 0 ? "" : " -> ") + texts[i];
    }
}

SweepResult unrenderedResult() {
    SweepResult result;
    result.orders = "fixture did not render";
    return result;
}

bool passed(const SweepResult& result, bool configHeld) {
    return result.samples >= 1 && result.offsetSamples == 0 && result.repositionSamples == 0 &&
           result.revisits == 0 && result.draftChanges >= 1 && result.reachedEveryOrdinal &&
           configHeld;
}

std::string detail(const SweepResult& result, bool configHeld) {
    return "samples=" + std::to_string(result.samples) +
           " shiftOffsetSamples=" + std::to_string(result.offsetSamples) +
           " heldRepositionSamples=" + std::to_string(result.repositionSamples) +
           " draftChanges=" + std::to_string(result.draftChanges) +
           " revisits=" + std::to_string(result.revisits) +
           " reachedEveryOrdinal=" + (result.reachedEveryOrdinal ? "true" : "false") +
           " cfg=" + (configHeld ? "held" : "MUTATED");
}

namespace {

using namespace std::chrono_literals;

// The section's top-level views in bar order.
std::vector<ProbeItemView> previewSingularitySectionViews(const BarController& bar,
                                                          const std::string& section) {
    std::vector<ProbeItemView> views;
    for (const auto& view : probeTopLevelViews(bar)) {
        if (view.section() == section) {
            views.push_back(view);
        }
    }
    const bool vertical = probeBarIsVertical(bar);
    std::stable_sort(views.begin(), views.end(), [vertical](const auto& left, const auto& right) {
        return probeMainMin(left.frame(), vertical) < probeMainMin(right.frame(), vertical);
    });
    return views;
}

std::vector<std::string> previewSingularityIdentitiesOf(const std::vector<ProbeItemView>& views) {
    std::vector<std::string> identities;
    for (const auto& view : views) {
        identities.push_back(view.identity().token);
    }
    return identities;
}

std::function<void()> cleanupFor(std::shared_ptr<BarController> bar, ProbeOutput output) {
    return [bar = std::move(bar), output = std::move(output)] {
        probeBarStopper(bar)();
        if (output.restoreStores) {
            output.restoreStores();
        }
    };
}

} // namespace

platform::Task<std::optional<Fixture>> makeFixture(ProbeOutput output) {
    const std::vector<std::pair<std::string, std::string>> names{
        {"a", "A"}, {"b", "B"}, {"c", "C"}, {"d", "D"}};
    std::vector<WindowInfo> records;
    for (const auto& [name, title] : names) {
        records.push_back(makeDragProbeWindow(name, title));
    }
    auto windows = probeWindowsOf(records);
    auto spaces = probeSpaceOf("probe.space", records);
    const auto bar = co_await makeProbeBarController(windows, spaces, false);
    if (!bar) {
        cleanupFor(nullptr, output)();
        co_return std::nullopt;
    }
    // A create dwell long enough that the sweep never forms a group on its way past the items.
    co_await writeGroupCreateDwellSetting(bar, "3");
    co_await refreshProbeBarUnlessDragging(bar);
    Fixture fixture;
    fixture.controller = bar;
    fixture.dragged = records.front().identity.token;
    fixture.cleanup = cleanupFor(bar, output);
    const auto view = probeFirstItemView(*bar, fixture.dragged);
    if (!view) {
        fixture.cleanup();
        co_return std::nullopt;
    }
    fixture.section = view->section();
    fixture.vertical = probeBarIsVertical(*bar);
    fixture.committedOrder =
        previewSingularityIdentitiesOf(previewSingularitySectionViews(*bar, fixture.section));
    co_return fixture;
}

std::string draftedOrderText(const Fixture& fixture) {
    const auto session = probeDragSession(*fixture.controller);
    if (!session || !session->draft) {
        return orderText(std::nullopt);
    }
    std::vector<std::string> identities;
    for (const auto& identity : session->draft->topLevelIdentities()) {
        identities.push_back(identity.token);
    }
    return orderText(identities);
}

std::string expectedFinalOrderText(const Fixture& fixture) {
    return expectedFinalOrderText(fixture.committedOrder, fixture.dragged);
}

platform::Task<SweepResult> runSweep(ProbeRun run) {
    auto& executor = *run.executor;
    const auto made = co_await makeFixture(run.output);
    if (!made) {
        co_return unrenderedResult();
    }
    const Fixture fixture = *made;
    const auto& bar = fixture.controller;
    const auto draggedView = probeFirstItemView(*bar, fixture.dragged);
    const auto section = previewSingularitySectionViews(*bar, fixture.section);
    const auto drag = DropTargetDrag::of(bar, fixture.dragged, fixture.dragged);
    if (!drag || !draggedView || section.empty()) {
        fixture.cleanup();
        co_return unrenderedResult();
    }
    const bool vertical = fixture.vertical;
    const auto frame = draggedView->frame();
    const double centre = probeMainMin(frame, vertical) + 0.5 * probeMainLength(frame, vertical);
    const double lastEnd = probeMainEnd(section.back().frame(), vertical);
    const double cross = probeCrossMid(frame, vertical);

    drag->holdAnchor();
    drag->enter(probeAxisPoint(centre, cross, vertical));
    co_await probePause(executor, 20ms);
    DraftWalk walk(draftedOrderText(fixture));
    SweepResult result;
    const int steps = sweepSteps(centre, lastEnd);
    for (int i = 1; i <= steps; ++i) {
        drag->move(probeAxisPoint(centre + 2.0 * i, cross, vertical));
        co_await probePause(executor, 20ms);
        const auto session = probeDragSession(*bar);
        if (!session || !session->machine.session) {
            continue;
        }
        ++result.samples;
        const auto& layout = session->machine.session->layout;
        if (!layout.offsets.empty()) {
            ++result.offsetSamples;
        }
        if (layout.reposition) {
            ++result.repositionSamples;
        }
        walk.observe(draftedOrderText(fixture));
    }
    drag->exit();
    drag->end(probeAxisPoint(lastEnd, cross, vertical));
    drag->releaseAnchor();
    concludeWalk(result, walk, fixture.committedOrder.size(), expectedFinalOrderText(fixture));
    fixture.cleanup();
    co_return result;
}

} // namespace DragPreviewSingularityProbe

namespace {

platform::Task<void> runPreviewSingularityFrame(ProbeRun run) {
    ProbeReport report(run.output);
    const std::string tag = run.frame.value_or(std::string(previewSingularityFrame));
    // Read before the fixture re-points the store: the fingerprint guards against the sweep
    // leaking a write into the store this launch was isolated to, not the fixture's own scratch
    // copy, which the sweep may well touch.
    const auto configURL = ConfigStore::url();
    const auto before = probeConfigFingerprint(configURL);
    const auto result = co_await DragPreviewSingularityProbe::runSweep(run);
    const bool held = probeConfigFingerprint(configURL) == before;
    report.fact("drafted orders: " + result.orders);
    const bool passed = DragPreviewSingularityProbe::passed(result, held);
    report.endWith(std::string(passed ? "OK " : "FAIL ") + tag + " " +
                       DragPreviewSingularityProbe::detail(result, held),
                   passed ? 0 : 1);
}

} // namespace

void runPreviewSingularityProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &runPreviewSingularityFrame, probe).detach();
}

} // namespace vorlane::probes
