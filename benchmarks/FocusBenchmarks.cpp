// Speed of Focus mode's decisions at an activation with 60 running applications: the keep set
// (the never-hide list, the visible set and the first user group holding the focused
// application, resolved to processes) and which applications to hide, then one whole apply on a
// simulated desktop (reveal the kept, hide the others, show them all again).
#include "Hosting/Focus/FocusBehavior.h"
#include "Hosting/Focus/FocusUnits.h"
#include "Hosting/Focus/HideOthersFilter.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/Simulated/SimulatedDesktop.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace vorlane;

constexpr int applicationCount = 60;

std::string bundleOf(int index) {
    return "com.example.application" + std::to_string(index);
}

std::vector<platform::RunningApplication> runningApplications() {
    std::vector<platform::RunningApplication> running;
    for (int i = 0; i < applicationCount; ++i) {
        running.push_back(platform::RunningApplication{1000 + i, bundleOf(i)});
    }
    return running;
}

// Ten groups of four applications each, the focused one in the last.
std::vector<std::vector<ItemIdentity>> groups() {
    std::vector<std::vector<ItemIdentity>> result;
    for (int g = 0; g < 10; ++g) {
        std::vector<ItemIdentity> members;
        for (int m = 0; m < 4; ++m) {
            members.push_back(
                ItemIdentity{"window:" + bundleOf(g * 4 + m) + ":" + std::to_string(m)});
        }
        result.push_back(std::move(members));
    }
    return result;
}

void keepSetAndHideDecision(benchmark::State& state) {
    const auto running = runningApplications();
    const auto userGroups = groups();
    const auto excluded = FocusUnitResolution::decodeExclusions(
        FocusUnitResolution::encodeExclusions({bundleOf(50), bundleOf(51), bundleOf(52)}));
    const std::set<std::string> visible{bundleOf(55)};
    const std::optional<std::string> focused = bundleOf(37);
    for (auto _ : state) {
        auto always = excluded;
        always.insert(visible.begin(), visible.end());
        const auto bundles =
            FocusUnitResolution::keptBundleIDs(FocusUnit::group, focused, userGroups, always);
        std::set<std::int32_t> keep{1037};
        std::vector<HideOthersCandidate> candidates;
        for (const auto& application : running) {
            if (bundles.count(*application.bundleID) > 0) {
                keep.insert(application.pid);
            }
            candidates.push_back(HideOthersCandidate{application.pid, true, false});
        }
        auto targets = HideOthersFilter::targets(candidates, 999, keep);
        benchmark::DoNotOptimize(targets);
    }
}
BENCHMARK(keepSetAndHideDecision);

void applyOnSimulatedDesktop(benchmark::State& state) {
    const auto desktop = platform::SimulatedDesktop::create();
    for (const auto& application : runningApplications()) {
        desktop->addApplication(application.pid, application.bundleID);
    }
    platform::ManualExecutor clock;
    FocusBehavior behavior(desktop, desktop, 999, clock);
    const std::set<std::int32_t> keep{1037, 1050};
    for (auto _ : state) {
        behavior.reveal(keep);
        behavior.hideOthers(keep);
        behavior.disable();
        desktop->clearActions();
    }
}
BENCHMARK(applyOnSimulatedDesktop);

} // namespace
