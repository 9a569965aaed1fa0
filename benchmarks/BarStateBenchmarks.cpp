// Speed of saving and loading the bar state file with 200 user groups and 1,000 overrides (250
// of each kind): a save runs after every change of the arrangement and a load at launch, so each
// should stay under 5 ms. A save includes reading back the file in place (a refused file is
// never written over) and the syncs of the atomic write.
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/StoreDamageLedger.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

namespace {

using namespace vorlane;

// Builds one fixed bar state in memory, writes it to a file in a fresh temporary folder through
// the store, and times either more saves over that file or loads from it. Both benchmarks save
// once before their timed loop and skip with an error if that save fails. The state is built and
// the folder made outside the loops, so neither counts in the figures.
constexpr int groupCount = 200;
constexpr int overridesPerKind = 250;

// Nothing here is random, so two calls give equal states; the file size stays comparable between
// runs and a loaded copy can be checked with a plain comparison.
BarState largeState() {
    BarState state = BarState::empty();
    for (int g = 0; g < groupCount; ++g) {
        const std::string n = std::to_string(g);
        UserGroupRecord group;
        group.identityToken = "group:usergroup:" + n;
        group.name = "Group " + n;
        for (int m = 0; m < 4; ++m) {
            // Group 7, for example, holds window:app7:0 to window:app7:3, which makes 800 members
            // over the 200 groups.
            group.memberIdentities.push_back(
                ItemIdentity{"window:app" + n + ":" + std::to_string(m)});
        }
        state.groups.push_back(std::move(group));
    }
    for (int o = 0; o < overridesPerKind; ++o) {
        const std::string n = std::to_string(o);
        ContextKey context;
        // The remainder spreads the overrides over four spaces: number 5 falls in space-1 and is
        // pinned at 5.
        context.space = "space-" + std::to_string(o % 4);
        const ItemIdentity identity{"app:application-" + n};
        state.placementOverrides.push_back(
            PresetOverride{context, "app.vorlane.windows", identity,
                           Placement{"primary", ItemPlacement::pinned(o)}});
        state.membershipOverrides.push_back(MembershipOverrideRecord{
            context, "app.vorlane.documents", {identity, ItemIdentity{"doc:" + n}}, {identity}});
        RenderOverride look;
        look.label = "Label " + n;
        look.tint = CodableColor{0.25, 0.5, 0.75, 1.0};
        state.renderOverrides.push_back(
            PresetRenderOverride{context, "app.vorlane.launchers", identity, look});
        ItemPreferenceOverride preference;
        preference.values = {{"badge", "hidden"}, {"label", "shown"}};
        state.itemPreferenceOverrides.push_back(
            PresetItemPreferenceRecord{context, "app.vorlane.launchers", identity, preference});
    }
    return state;
}

class ScratchFile {
public:
    ScratchFile() {
        // mkdtemp writes the final name over the X characters in place, so the pattern must be a
        // writable string.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vorlane-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "mkdtemp");
        }
        folder_ = pattern;
    }
    ~ScratchFile() {
        // With an error code, a failed removal is dropped instead of thrown; an exception leaving
        // a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::filesystem::path file() const { return folder_ / "state.json"; }

private:
    std::filesystem::path folder_;
};

void BM_SaveBarState(benchmark::State& state) {
    ScratchFile scratch;
    BarStateStore store(std::make_shared<StoreDamageLedger>());
    const BarState barState = largeState();
    // This untimed save puts a file in place, so the first timed save also meets an existing one.
    if (!store.persist(barState, scratch.file())) {
        state.SkipWithError("the save failed");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.persist(barState, scratch.file()));
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(scratch.file()));
}
BENCHMARK(BM_SaveBarState)->Unit(benchmark::kMillisecond);

void BM_LoadBarState(benchmark::State& state) {
    ScratchFile scratch;
    BarStateStore store(std::make_shared<StoreDamageLedger>());
    const BarState barState = largeState();
    if (!store.persist(barState, scratch.file())) {
        state.SkipWithError("the save failed");
        return;
    }
    for (auto _ : state) {
        BarState loaded = store.load(scratch.file());
        // Using the loaded data keeps the compiler from dropping the work; freeing the state at
        // the end of each pass is timed too.
        benchmark::DoNotOptimize(loaded.groups.data());
    }
    // Compared once after the loop, so this extra load and the comparison stay out of the timing.
    if (store.load(scratch.file()) != barState) {
        state.SkipWithError("the state did not read back equal");
    }
}
BENCHMARK(BM_LoadBarState)->Unit(benchmark::kMillisecond);

} // namespace
