// The transient group and desktops tile checks.
#include "Probes/Spaces/DraftGroupProbes.h"

#include "Engine/Configuration/SettingsBag.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Look/CodableColor.h"
#include "Engine/Rendering/ResolvedBox.h"
#include "Hosting/Interaction/DragMachine.h"
#include "Platform/Crypto/Uuid.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/Images.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/Screens.h"
#include "Platform/UI/View.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/ItemViewFixtures.h"
#include "Sources/Composition/DraftGroupCommit.h"
#include "Sources/Composition/UserGroupStore.h"
#include "Strategies/Members/MemberAxisArrangement.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

namespace vorlane::probes {

std::string DraftWalk::detail() const {
    return joinedTexts(stages, "; ");
}

namespace {

constexpr double itemSide = 44;
constexpr double canvasHeight = 64;

std::vector<std::string> tokensOf(const std::vector<ItemIdentity>& identities) {
    std::vector<std::string> tokens;
    for (const auto& identity : identities) {
        tokens.push_back(identity.token);
    }
    return tokens;
}

bool anyRecordHolds(const std::vector<UserGroupRecord>& records, std::string_view token) {
    return std::any_of(records.begin(), records.end(), [token](const UserGroupRecord& record) {
        return record.identityToken == token;
    });
}

// "Optional(memberStrip)", or "nil" without a record.
std::string flavourText(const std::optional<GroupFlavour>& flavour) {
    return flavour ? "Optional(" + toString(*flavour) + ")" : std::string("nil");
}

// ---- Evidence ----

const CodableColor canvasGround{0.12, 0.12, 0.12, 1};

double mainScreenScale() {
    const platform::QtScreens screens;
    const auto main = screens.main();
    return main ? main->backingScale : 1.0;
}

std::function<std::optional<platform::Image>(const ImageRef&)> symbolImages(double scale) {
    return [scale](const ImageRef& ref) -> std::optional<platform::Image> {
        const auto* symbol = ref.as<ImageRef::SystemSymbol>();
        if (!symbol) {
            return std::nullopt;
        }
        return platform::Symbols::image(symbol->name, itemSide, scale);
    };
}

// A staged item view: the window symbol over a fill, or, without a symbol, an empty container.
std::shared_ptr<platform::View> stagedView(const std::string& identity, const CodableColor& fill,
                                           bool withSymbol, double scale) {
    driving::FixtureItem p;
    p.identity = ItemIdentity{identity};
    p.section = std::string(builtin::primarySection);
    p.measurer = inspection::leafMeasurer(scale);
    p.resolveImage = symbolImages(scale);
    driving::FixtureItemView made(std::move(p));
    const auto view = made.asView();
    view->setFrame({{0, 0}, {itemSide, itemSide}});
    FlexBox box;
    if (withSymbol) {
        box.children.push_back(
            FlexChild{0, FlexContent::leaf(Leaf::image(ImageRef::systemSymbol("window")))});
    }
    BoxDecoration decoration;
    decoration.restFill = fill;
    decoration.opacity = 1;
    made.applyBox(ResolvedBox{box, decoration, std::nullopt, std::nullopt});
    view->layoutSubtreeIfNeeded();
    return view;
}

struct Placed {
    std::shared_ptr<platform::View> view;
    platform::Rect frame;
};

// The views on a dark canvas of that size, written as `name`.png; the path only when written.
std::optional<std::filesystem::path> writeStage(const std::filesystem::path& folder,
                                                const std::string& name, double width,
                                                const std::vector<Placed>& placed) {
    auto canvas = std::make_shared<platform::View>(platform::Rect{{0, 0}, {width, canvasHeight}});
    canvas->layer()->setBackgroundColor(
        platform::SRGBColor{canvasGround.red, canvasGround.green, canvasGround.blue, 1});
    for (const auto& entry : placed) {
        entry.view->setFrame(entry.frame);
        canvas->addSubview(entry.view);
    }
    const auto png = platform::pngBytes(canvas->snapshot(canvas->bounds(), 1.0));
    return png ? writeProbeEvidence(folder, name + ".png", *png) : std::nullopt;
}

std::string rectText(const platform::Rect& rect) {
    return "(" + platform::formatDouble(rect.origin.x) + ", " +
           platform::formatDouble(rect.origin.y) + ", " + platform::formatDouble(rect.size.width) +
           ", " + platform::formatDouble(rect.size.height) + ")";
}

const CodableColor blue{0.0, 0.478, 1.0, 1};
const CodableColor orange{1.0, 0.584, 0.0, 1};
const CodableColor green{0.204, 0.78, 0.349, 1};
const CodableColor purple{0.686, 0.322, 0.871, 0.35};
const CodableColor teal{0.188, 0.69, 0.78, 1};

// ---- The transient group ----

const ItemIdentity transientA{"probe.transient.a"};
const ItemIdentity transientB{"probe.transient.b"};
const ItemIdentity transientC{"probe.transient.c"};
constexpr std::string_view transientSource = "probe.transient.source";

CodableColor transientFill(const std::string& identity) {
    if (identity == transientA.token) {
        return blue;
    }
    return identity == transientB.token ? orange : green;
}

// The three stages drawn as the walk means them: before, the group committed, dissolved again.
// Answers the image line of the committed stage when it was written.
std::vector<std::string> drawTransientStages(const std::filesystem::path& folder,
                                             const std::string& token) {
    const double scale = mainScreenScale();
    const std::vector<std::string> loose{transientA.token, transientB.token, transientC.token};
    const auto row = [&] {
        std::vector<Placed> placed;
        for (std::size_t index = 0; index < loose.size(); ++index) {
            placed.push_back(
                {stagedView(loose[index], transientFill(loose[index]), true, scale),
                 {{10 + 50.0 * static_cast<double>(index), 10}, {itemSide, itemSide}}});
        }
        return placed;
    };
    std::vector<std::string> lines;
    writeStage(folder, "00-before", 170, row());
    const auto layout = MemberAxisArrangement::singleLine(
        {{itemSide, itemSide}, {itemSide, itemSide}}, DockEdge{}, 6, 1);
    const double w = layout.totalSize.width;
    const double h = layout.totalSize.height;
    auto container = stagedView(token, purple, false, scale);
    container->setFrame({{0, 0}, {w, h}});
    std::string memberFrames;
    const std::vector<std::string> members{transientB.token, transientA.token};
    for (std::size_t index = 0; index < members.size() && index < layout.arrangements.size();
         ++index) {
        const auto& frame = layout.arrangements[index].frame;
        auto member = stagedView(members[index], transientFill(members[index]), true, scale);
        member->setFrame(frame);
        container->addSubview(member);
        memberFrames += (index ? "," : "") + rectText(frame);
    }
    const bool committed = writeStage(folder, "01-materialized-committed", w + 70,
                                      {{container, {{10, 10}, {w, h}}},
                                       {stagedView(transientC.token, green, true, scale),
                                        {{w + 16, 10}, {itemSide, itemSide}}}})
                               .has_value();
    if (committed) {
        lines.push_back(std::string(transientGroupTag) +
                        " PNG: materialized container frame=(0,0," + platform::formatDouble(w) +
                        "," + platform::formatDouble(h) + ") memberFrames=" + memberFrames);
    }
    writeStage(folder, "02-dissolved", 170, row());
    return lines;
}

// ---- The desktops tile ----

const ItemIdentity tileA{"probe.tiletarget.a"};
const ItemIdentity tileTile{"probe.tiletarget.tile"};
const ItemIdentity tileB{"probe.tiletarget.b"};
constexpr std::string_view tileWindowSource = "probe.tiletarget.windowsource";

std::unordered_map<ItemIdentity, std::string> tileHints() {
    return {{tileA, std::string(tileWindowSource)},
            {tileTile, builtin::spacesSource},
            {tileB, std::string(tileWindowSource)}};
}

std::vector<std::string> drawTileStages(const std::filesystem::path& folder) {
    const double scale = mainScreenScale();
    const auto hints = tileHints();
    std::vector<std::string> lines;
    const auto stage = [&](const std::string& name, const std::string& label,
                           const std::vector<ItemIdentity>& order) {
        std::vector<Placed> placed;
        std::string entries;
        for (std::size_t index = 0; index < order.size(); ++index) {
            const auto hint = hints.find(order[index]);
            const bool tile = hint != hints.end() && hint->second == builtin::spacesSource;
            const platform::Rect frame{{10 + 50.0 * static_cast<double>(index), 10},
                                       {itemSide, itemSide}};
            placed.push_back(
                {stagedView(order[index].token, tile ? teal : blue, true, scale), frame});
            entries += (index ? "," : "") + order[index].token + "=" + rectText(frame);
        }
        const double width = placed.empty() ? 20 : placed.back().frame.maxX() + 10;
        if (writeStage(folder, name, width, placed)) {
            lines.push_back(std::string(spacesTileTargetTag) + " PNG: " + label +
                            " frames=" + entries);
        }
    };
    stage("00-before", "before", {tileA, tileTile, tileB});
    stage("01-after-reorder", "after", {tileTile, tileA, tileB});
    return lines;
}

// Refuses a folder variable given empty or relative, before anything is measured; else the
// folder the evidence goes to.
std::optional<std::filesystem::path> evidenceFolderOrRefuse(const ProbeRun& run,
                                                            std::string_view variable,
                                                            std::string_view prefix,
                                                            std::string_view tag) {
    const auto evidence = probeEvidenceFolder(run.launch, variable, prefix);
    if (!evidence.folder) {
        ProbeReport report(run.output);
        report.finishUnmeasured(tag, evidence.missingReason());
    }
    return evidence.folder;
}

void finishWalk(const ProbeRun& run, std::string_view tag, const DraftWalk& walk,
                const std::vector<std::string>& imageLines) {
    ProbeReport report(run.output);
    for (const auto& line : imageLines) {
        report.fact(line);
    }
    const std::string detail = walk.detail();
    report.criterion(tag, walk.passed, detail);
    report.finishAfterCleanup(tag, walk.passed, detail, {});
}

} // namespace

DraftWalk walkTransientGroup(const std::string& token) {
    platform::assertMainThread("walkTransientGroup");
    const std::string source(transientSource);
    std::unordered_map<ItemIdentity, std::string> hints{
        {transientA, source}, {transientB, source}, {transientC, source}};
    const std::vector<ItemIdentity> loose{transientA, transientB, transientC};
    DraftWalk walk;
    UserGroupStore store;
    // Before the drag.
    DragDraft draft = DragDraft::seed(loose, {}, hints, {});
    const bool frame0ok = draft.groups().empty() && store.records().empty();
    walk.stages.push_back("frame0 order=" + quotedTexts(tokensOf(draft.topLevelIdentities())) +
                          " storeRecords=" + std::to_string(store.records().size()));
    // Dropped onto b, still dragging: the group is only the overlay.
    draft.create(transientB, transientA, token, 1);
    const auto members = tokensOf(draft.groupMembers(token).value_or(std::vector<ItemIdentity>{}));
    store.setRecordsOverlay(draft.projectedRecords());
    const bool overlayHasGroup = anyRecordHolds(store.effectiveRecords(), token);
    const bool durableEmptyMidDrag = store.records().empty();
    const std::vector<std::string> expectedMembers{transientB.token, transientA.token};
    const bool frame1ok =
        frame0ok && overlayHasGroup && members == expectedMembers && durableEmptyMidDrag;
    walk.stages.push_back("frame1 members=" + quotedTexts(members) +
                          " overlayHasGroup=" + truthText(overlayHasGroup) +
                          " durableEmptyMidDrag=" + truthText(durableEmptyMidDrag));
    // The drop committed: the drag began with no group.
    commitDraftGroups(UserGroupWrites::into(store),
                      draftGroupTokens(DragDraft::seed(loose, {}, hints, {})), draft);
    std::optional<GroupFlavour> committedFlavour;
    std::vector<std::string> committedMembers;
    bool indistinguishable = false;
    for (const auto& record : store.records()) {
        if (record.identityToken == token) {
            committedFlavour = record.flavour;
            committedMembers = tokensOf(record.memberIdentities);
            indistinguishable = record.flavour == GroupFlavour::memberStrip &&
                                record.knobs == SettingsBag::empty() &&
                                committedMembers == expectedMembers;
            break;
        }
    }
    const bool frame2ok = frame1ok && indistinguishable;
    walk.stages.push_back("frame2 committedFlavour=" + flavourText(committedFlavour) +
                          " committedMembers=" + quotedTexts(committedMembers) +
                          " indistinguishableFromAnyGroup=" + truthText(indistinguishable));
    // A second drag takes a out again; the group of one left dissolves.
    hints[ItemIdentity{token}] = source;
    DragDraft second = DragDraft::seed({ItemIdentity{token}, transientC},
                                       {{token, {transientB, transientA}}}, hints, {});
    second.leave(transientA, 0);
    const auto order = tokensOf(second.topLevelIdentities());
    const auto groupsRemaining = second.groups().size();
    commitDraftGroups(UserGroupWrites::into(store), {token}, second);
    const bool storeEmptyAfterDissolve = store.records().empty();
    const std::vector<std::string> expectedOrder{transientA.token, transientB.token,
                                                 transientC.token};
    walk.passed =
        frame2ok && groupsRemaining == 0 && order == expectedOrder && storeEmptyAfterDissolve;
    walk.stages.push_back("frame3 order=" + quotedTexts(order) +
                          " groupsRemaining=" + std::to_string(groupsRemaining) +
                          " storeEmptyAfterDissolve=" + truthText(storeEmptyAfterDissolve));
    return walk;
}

bool isDesktopsTile(const DragDraft& draft, const ItemIdentity& identity) {
    const auto found = draft.sourceHints.find(identity);
    return found != draft.sourceHints.end() && found->second == builtin::spacesSource;
}

DraftWalk walkSpacesTileTarget() {
    platform::assertMainThread("walkSpacesTileTarget");
    DraftWalk walk;
    UserGroupStore store;
    auto draft =
        std::make_shared<DragDraft>(DragDraft::seed({tileA, tileTile, tileB}, {}, tileHints(), {}));
    const bool frame0ok = draft->groups().empty() && store.records().empty();
    walk.stages.push_back("frame0 order=" + quotedTexts(tokensOf(draft->topLevelIdentities())) +
                          " storeRecords=" + std::to_string(store.records().size()));
    // Over the tile: the decision reads the draft as it stands.
    const auto engaged = DragMachine::formableTarget(
        DroppedItemRef{std::string(tileWindowSource), tileA}, false,
        GroupDropTargeting::DragSource::plainItem(tileA), tileTile,
        [draft](const ItemIdentity& identity) { return isDesktopsTile(*draft, identity); });
    const bool ok1 = frame0ok && !engaged;
    walk.stages.push_back("engagedOverTile=" + (engaged ? engaged->token : std::string("nil")));
    // Dropped after the tile.
    draft->reorderTopLevel(tileA, 1);
    const auto groups = draft->groups().size();
    const auto order = tokensOf(draft->topLevelIdentities());
    const bool ok2 = ok1 && groups == 0 &&
                     order == std::vector<std::string>{tileTile.token, tileA.token, tileB.token};
    walk.stages.push_back("afterReorder order=" + quotedTexts(order) +
                          " groups=" + std::to_string(groups));
    // Neither the overlay nor the roster may hold a group with the tile among its members.
    const auto holdsTile = [](const std::vector<UserGroupRecord>& records) {
        return std::any_of(records.begin(), records.end(), [](const UserGroupRecord& record) {
            return std::find(record.memberIdentities.begin(), record.memberIdentities.end(),
                             tileTile) != record.memberIdentities.end();
        });
    };
    store.setRecordsOverlay(draft->projectedRecords());
    const bool overlayHasNoGroup = !holdsTile(store.effectiveRecords());
    commitDraftGroups(UserGroupWrites::into(store), {}, *draft);
    const bool durableHasNoGroup = store.records().empty();
    walk.passed = ok2 && overlayHasNoGroup && durableHasNoGroup;
    walk.stages.push_back("overlayHasNoGroup=" + truthText(overlayHasNoGroup) +
                          " durableHasNoGroup=" + truthText(durableHasNoGroup));
    return walk;
}

void runTransientGroupProbe(const ProbeRun& run) {
    platform::assertMainThread("TransientGroupProbe.run");
    const auto folder = evidenceFolderOrRefuse(run, transientGroupDirVariable,
                                               "vorlane-transient-group-", transientGroupTag);
    if (!folder) {
        return;
    }
    const std::string token = "group:usergroup:" + platform::makeUuidString();
    const auto walk = walkTransientGroup(token);
    finishWalk(run, transientGroupTag, walk, drawTransientStages(*folder, token));
}

void runSpacesTileTargetProbe(const ProbeRun& run) {
    platform::assertMainThread("SpacesTileTargetProbe.run");
    const auto folder = evidenceFolderOrRefuse(run, spacesTileTargetDirVariable,
                                               "vorlane-spaces-tile-target-", spacesTileTargetTag);
    if (!folder) {
        return;
    }
    const auto walk = walkSpacesTileTarget();
    finishWalk(run, spacesTileTargetTag, walk, drawTileStages(*folder));
}

} // namespace vorlane::probes
