// The minimized window fold probe.
#include "Probes/Members/MinimizedFoldProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Resolution/ItemSource.h"
#include "Engine/Resolution/NoArgs.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/PngEncoding.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/ItemViewFacts.h"
#include "Probes/Seam/LentViewReadings.h"
#include "Sources/Common/SourceItemList.h"
#include "Sources/Decorations/FullscreenSignifierDecoration.h"
#include "Sources/Grouping/GroupsProducer.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <exception>

namespace vorlane::probes {

namespace MinimizedFoldChecks {

// Both halves are read while the setting folds: the stored list still has three members though two
// are drawn. Folding must hide the minimized one without dropping it from the group.
bool legB(const Legs& legs) {
    return legs.rawCount == 3 && legs.rawFound && legs.foldedDrawn;
}

// Counts live item views rather than identities. Since countAndSnapshot gives 0 for a replaced
// group view, this also demands that the same view lasts through the fold.
bool legF(const Legs& legs) {
    return legs.kept == 3 && legs.folded == 2;
}

// notReachable is the one flag that must be false; the detail text prints it inverted as leg C.
bool passed(const Legs& legs) {
    return legs.legA && legB(legs) && !legs.notReachable && legs.legD && legs.legE && legF(legs);
}

// A raw stash of -1 means no stored members were found for the group, which keeps that apart from
// a stored list that is empty.
std::string detail(const Legs& legs, const std::string& images) {
    return "legA(keeps-place-draws-3)=" + truthText(legs.legA) +
           "; legB(folds-to-2,raw-stash=" + std::to_string(legs.rawFound ? legs.rawCount : -1) +
           ")=" + truthText(legB(legs)) +
           "; legC(folded-still-reachable)=" + truthText(!legs.notReachable) +
           "; legD(switch-back-restores-3)=" + truthText(legs.legD) +
           "; legE(all-minimized-never-empties)=" + truthText(legs.legE) +
           "; legF(live-subviews-kept=" + std::to_string(legs.kept) +
           "-folded=" + std::to_string(legs.folded) + ")=" + truthText(legF(legs)) +
           "; images=" + images;
}

namespace {

const std::string groupA = "group:space:probe.fold.group";
const std::string groupB = "group:space:probe.fold.allminimized";
// Both makeMember and identitiesOf put this before a short name. Drawn identities match the
// expected ones only while the two build them alike.
const std::string memberPrefix = "probe.fold.member.";
// Every member's application, under the reserved example domain.
const std::string fixtureApplication = "com.example.probe.fold";
// These two texts are written to the store and compared with what it returns, so they must match
// the setting's values exactly.
constexpr std::string_view keepsPlace = "keeps-place";
constexpr std::string_view foldsIntoApplication = "folds-into-application";

Placement startPlacement() {
    return Placement{std::string(builtin::primarySection), ItemPlacement::start()};
}

// Minimized and plain members differ in the one extra trait. They share the application trait,
// which gives a minimized member an application to fold into.
SourceItem makeMember(const std::string& name, bool minimized) {
    SourceItem member;
    member.id = memberPrefix + name;
    member.identity = ItemIdentity{member.id};
    member.placement = startPlacement();
    RenderAttributes attributes;
    attributes.label = name;
    member.render = RenderSpec::composed(attributes);
    member.traits = minimized ? TextSet{"app:" + fixtureApplication, "signify:minimized"}
                              : TextSet{"app:" + fixtureApplication};
    return member;
}

// The list is a by-value parameter, so the coroutine owns it however long the task lives.
platform::Task<std::vector<SourceItem>> answerMembers(std::vector<SourceItem> members) {
    co_return members;
}

// The members are not part of the group item itself; they come from its expandable capability. The
// lambda keeps its own copy and hands out a fresh one on each call, so repeated expansion gives
// the same list.
SourceItem makeGroup(const std::string& key, std::vector<SourceItem> members,
                     const std::string& flavourTrait) {
    SourceItem group;
    group.id = key;
    group.identity = ItemIdentity{key};
    group.placement = startPlacement();
    RenderAttributes attributes;
    attributes.label = "G";
    group.render = RenderSpec::composed(attributes);
    // A plain lambda that calls a coroutine, not a coroutine itself: the members travel as an
    // argument, and the task does not depend on the lambda's captures.
    group.capabilities.vend<NoArgs, std::vector<SourceItem>>(
        CapabilityKeys::expandable, [members](NoArgs) { return answerMembers(members); });
    group.traits = TextSet{flavourTrait};
    return group;
}

// Offers one fixed group, with the same answer on each request and no regard for the ordered items
// passed in.
class ProbeFoldGroupSource final : public ItemSource {
public:
    ProbeFoldGroupSource(std::string id, SourceItem item)
        : id_(std::move(id)), item_(std::move(item)) {}

    std::string id() const override { return id_; }
    platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem>) override {
        // The static coroutine gets a copy of the item, so the task it returns does not refer back
        // to this source.
        return answer(item_);
    }

private:
    static platform::Task<std::vector<SourceItem>> answer(SourceItem item) {
        co_return std::vector<SourceItem>{std::move(item)};
    }

    std::string id_;
    SourceItem item_;
};

std::vector<std::string> identitiesOf(const std::vector<std::string>& names) {
    std::vector<std::string> identities;
    for (const auto& name : names) {
        identities.push_back(memberPrefix + name);
    }
    return identities;
}

// The comparison is ordered and complete: an extra, absent or swapped member makes it false. The
// names plainA and plainB stand for probe.fold.member.plainA followed by probe.fold.member.plainB.
bool drawsExactly(const BarController& bar, const std::string& group,
                  const std::vector<std::string>& names) {
    return inspection::drawnMemberIdentities(bar, group) == identitiesOf(names);
}

// The setting written as the settings window writes it, then awaited until the store holds the
// value: read every 10 ms, at most 200 times. The legs read the drawn members right after.
platform::Task<void> writePlacement(ProbeRun run, std::shared_ptr<BarController> bar,
                                    std::string value) {
    const std::string key(FullscreenSignifierExtension::minimizedPlacementConfigKey);
    driving::writeSetting(*bar, builtin::fullscreen, key, value);
    // The pauses add up to about two seconds. Running out is not reported here; the caller goes on
    // and judges whatever is drawn by then.
    for (int poll = 0;
         poll < 200 && inspection::storedSetting(*bar, builtin::fullscreen, key) != value; ++poll) {
        co_await probePause(*run.executor, std::chrono::milliseconds(10));
    }
}

// The view's picture laid over white, as PNG.
std::optional<std::vector<std::uint8_t>> snapshotPNG(const BoxItemView& view) {
    const auto bounds = inspection::factsOf(view).bounds;
    // A view without area has no picture to give, so the caller writes no evidence for it.
    if (bounds.width() <= 0 || bounds.height() <= 0) {
        return std::nullopt;
    }
    auto drawn = inspection::drawingOf(view);
    if (drawn.isEmpty()) {
        return std::nullopt;
    }
    for (auto& pixel : drawn.pixels) {
        // Alpha sits in the top byte and the colour channels are treated as already multiplied by
        // it, so laying over white adds 255 - alpha to each. With alpha 128 a channel of 64
        // becomes 64 + 127 = 191, and a fully clear pixel becomes white. The cap at 255 keeps a
        // sum from spilling into the next channel.
        const std::uint32_t alpha = pixel >> 24;
        const auto over = [&](int shift) {
            const std::uint32_t channel = (pixel >> shift) & 0xFF;
            return std::min<std::uint32_t>(255, channel + (255 - alpha)) << shift;
        };
        pixel = 0xFF000000U | over(16) | over(8) | over(0);
    }
    return platform::pngBytes(drawn);
}

// The item views among the group view's direct subviews, with a picture of the view written to
// the folder under `name` (its path printed once written); a group view other than the one held
// counts none.
int countAndSnapshot(ProbeReport& report, const BarController& bar,
                     const inspection::ViewInstance& held, const std::filesystem::path& folder,
                     const std::string& name) {
    // The count is tied to the view instance held from before the fold. A group rebuilt with the
    // right number of members still gives 0, and no picture is taken of it.
    const auto now = inspection::memberViewInstancesOf(bar, groupA);
    if (!now || now->group != held) {
        return 0;
    }
    (void)inspection::readItemView(bar, groupA, [&](const BoxItemView& view) {
        // A picture that cannot be made or written leaves out its evidence line but does not
        // change the count.
        if (const auto png = snapshotPNG(view)) {
            if (const auto written = writeProbeEvidence(folder, name, *png)) {
                report.fact("EVIDENCE " + written->string());
            }
        }
    });
    return static_cast<int>(now->members.size());
}

// Runs the legs in sequence on one bar, and each starts from the placement the previous step left.
// Moving a write or a refresh changes what the later legs read. Results gather in Legs and are
// judged together at the end, so one failed leg does not hide the others.
platform::Task<void> foldMinimized(ProbeRun run) {
    platform::assertMainThread("MinimizedWindowFoldProbe.run");
    ProbeReport report(run.output);
    const auto evidence =
        probeEvidenceFolder(run.launch, minimizedFoldFolderVariable, "vorlane-minimized-fold-");
    // Checked before a bar is made: without a folder for the pictures the run ends as unmeasured
    // rather than failed.
    if (!evidence.folder) {
        report.finishUnmeasured(tag, evidence.missingReason());
        co_return;
    }
    const auto bar = co_await makeProbeBarController(probeWindowsOf({}),
                                                     emptyProbeSpace("probe.space.fold"), false);
    // Reports the failure but cannot leave the coroutine, so each call is followed by its own
    // co_return.
    const auto fail = [&](const std::string& message) {
        report.failEarly(tag, message, probeBarStopper(bar));
    };
    if (!bar) {
        fail("the group's own container view never rendered as a member container");
        co_return;
    }
    const auto flavour = GroupsProducer::flavourTrait(GroupFlavour::overlap);
    if (!flavour) {
        fail("no overlap flavour trait");
        co_return;
    }
    // One minimized member beside two plain ones gives the counts the legs expect: three kept in
    // place, two once folded.
    const auto group = makeGroup(
        groupA,
        {makeMember("minimized", true), makeMember("plainA", false), makeMember("plainB", false)},
        *flavour);
    // A throwing registration becomes a verdict with its message here, since the task is detached
    // and nobody awaits it to receive the exception.
    try {
        // The sources stay registered until the process ends.
        (void)driving::addItemSource(
            *bar, std::make_shared<ProbeFoldGroupSource>("probe.fold.source.a", group));
    } catch (const std::exception& error) {
        fail(std::string("source register failed: ") + error.what());
        co_return;
    }
    co_await refreshProbeBarUnlessDragging(bar);
    Legs legs;
    // No placement has been written yet, so this leg judges the one the bar starts with.
    legs.legA = drawsExactly(*bar, groupA, {"minimized", "plainA", "plainB"});
    co_await writePlacement(run, bar, std::string(foldsIntoApplication));
    legs.foldedDrawn = drawsExactly(*bar, groupA, {"plainA", "plainB"});
    // Has to be read before the setting is switched back, because leg B sets this stored list
    // against the folded drawing above.
    if (const auto stored = inspection::expandedGroupMembers(*bar, groupA)) {
        legs.rawFound = true;
        legs.rawCount = static_cast<int>(stored->size());
    }
    // Also read while folded: the member must be absent from the drawing and yet still reachable.
    legs.notReachable =
        !inspection::memberReachableInGroup(*bar, groupA, memberPrefix + "minimized");
    co_await writePlacement(run, bar, std::string(keepsPlace));
    legs.legD = drawsExactly(*bar, groupA, {"minimized", "plainA", "plainB"});
    // Both members are minimized, so folding them all would leave nothing to draw. Leg E expects
    // the two to stay visible even with folding on.
    const auto second =
        makeGroup(groupB, {makeMember("onlyA", true), makeMember("onlyB", true)}, *flavour);
    try {
        (void)driving::addItemSource(
            *bar, std::make_shared<ProbeFoldGroupSource>("probe.fold.source.b", second));
    } catch (const std::exception& error) {
        fail(std::string("source register failed: ") + error.what());
        co_return;
    }
    co_await refreshProbeBarUnlessDragging(bar);
    co_await writePlacement(run, bar, std::string(foldsIntoApplication));
    legs.legE = drawsExactly(*bar, groupB, {"onlyA", "onlyB"});
    // Group A must show three members again before its view is held and counted, so the fold is
    // undone and the bar refreshed first.
    co_await writePlacement(run, bar, std::string(keepsPlace));
    co_await refreshProbeBarUnlessDragging(bar);
    bool container = false;
    (void)inspection::readItemView(*bar, groupA, [&](const BoxItemView& view) {
        // Stays false when the view cannot be read as well as when it declares no footprint, so
        // the callback's own result is not needed.
        container = inspection::containerFootprintOf(view).has_value();
    });
    // Taken once, before the fold, and used for both counts. Fetching it again after the fold
    // would no longer show that the view survived.
    const auto held = inspection::memberViewInstancesOf(*bar, groupA);
    if (!container || !held) {
        fail("the group's own container view never rendered as a member container");
        co_return;
    }
    report.precondition("group-container", "group=" + groupA);
    legs.kept =
        countAndSnapshot(report, *bar, held->group, *evidence.folder, "01-kept-3-cells.png");
    // The write changes the setting and the refresh gives the bar an occasion to rebuild, so the
    // second count tests the held view against both.
    co_await writePlacement(run, bar, std::string(foldsIntoApplication));
    co_await refreshProbeBarUnlessDragging(bar);
    legs.folded =
        countAndSnapshot(report, *bar, held->group, *evidence.folder, "02-folded-2-cells.png");
    // Puts the setting back before finishing, so the run does not end with folding switched on.
    co_await writePlacement(run, bar, std::string(keepsPlace));
    finishDragProbe(report, run.output, tag, passed(legs), detail(legs, evidence.folder->string()),
                    bar);
}

} // namespace

} // namespace MinimizedFoldChecks

// Starts the legs and returns at once. The probe description is copied into the coroutine, so the
// caller's reference need not outlast this call.
void runMinimizedFoldProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &MinimizedFoldChecks::foldMinimized, probe).detach();
}

} // namespace vorlane::probes
