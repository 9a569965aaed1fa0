// The launcher arrangement probe.
#include "Probes/Launch/LauncherArrangementProbe.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Resolution/FlexLayoutManager.h"
#include "Engine/Resolution/MembershipReader.h"
#include "Engine/Resolution/PlacedItem.h"
#include "Engine/Resolution/SectionModel.h"
#include "Engine/Resolution/SourceItem.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/View.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeReport.h"
#include "Sources/Applications/LauncherArrangement.h"
#include "Sources/Applications/LauncherSource.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;

// Runs pinned launchers through both arrangements together with two made-up windows, checks the
// resulting slots and draws them as strips in image files. LauncherSource yields the items,
// resolveWithWindows turns them into slots, and the text functions judge those slots while
// drawStrip paints them. One source serves the whole run and asks a shared flag for the
// arrangement, so the flag must be set before items are requested. Checks report through a failed
// flag that is added to the failure count after each one, whereas the image functions raise that
// count themselves.
constexpr std::string_view launchersSection = "launchers";
constexpr std::string_view primarySection = "primary";
constexpr std::string_view widgetsSection = "widgets";
// The measures from here to sectionGap are shared by drawStrip and stripWidth, so a change to one
// moves the boxes and the canvas width together.
constexpr double stripLeft = 12;
constexpr double boxWidth = 76;
constexpr double boxHeight = 28;
// From one box's left edge to the next: the box's 76 and a space of 6.
constexpr double boxAdvance = 82;
// Added on top of the last advance, so boxes of neighbouring sections stand 6 + 34 = 40 apart.
constexpr double sectionGap = 34;
// The floor matters for short strips: two boxes in one section come to 12 + 2 * 82 = 176 and are
// widened to 200.
constexpr double minimumCanvasWidth = 200;

// Must build the IDs exactly as the launcher source does, since the wanted lists are compared as
// whole strings. drawStrip and stripBoxLabel recognise launchers by the same beginning.
std::string launcherID(std::string_view bundle) {
    return "item.launcher.bundle:" + std::string(bundle);
}

// Stands in for the user's pins with a fixed pair of bundles, so the result does not depend on
// what is pinned on this machine. A is named before B, the order the wanted lists expect.
class FixtureMembershipReader final : public MembershipReader {
public:
    MembershipOverride current() const override {
        MembershipOverride pins;
        pins.added = {ItemIdentity{"bundle:" + std::string(arrangementBundleA)},
                      ItemIdentity{"bundle:" + std::string(arrangementBundleB)}};
        return pins;
    }
};

// The section order here is the left-to-right order that drawStrip and stripWidth also walk.
SectionModel fixtureSections() {
    SectionModel model;
    for (const auto section : {launchersSection, primarySection, widgetsSection}) {
        model.sections.push_back(SectionSpec{std::string(section), MainAlign::start});
    }
    model.intake = std::string(primarySection);
    return model;
}

// Launchers keep the placement the source gave them, which is how the arrangement reaches the
// layout; the windows are the same in each call. Two launchers therefore make four placed items.
std::vector<ResolvedSlot> resolveWithWindows(const std::vector<SourceItem>& items) {
    std::vector<PlacedItem> placed;
    for (const auto& item : items) {
        placed.emplace_back(item.id, item.placement, item.placement.section, item.identity,
                            item.capabilities.keys());
    }
    // Placed after the launchers, alpha before bravo and both at the end of the primary section.
    // The wanted lists and windowOrderStable rely on that order.
    for (const std::string name : {"alpha", "bravo"}) {
        placed.emplace_back("item.window." + name,
                            Placement{std::string(primarySection), ItemPlacement::end()},
                            std::string(primarySection), ItemIdentity{"window:" + name}, TextSet{});
    }
    // A new manager for each call, so the own-section pass leaves nothing behind that could
    // influence the intermingled one.
    FlexLayoutManager layout;
    return layout.resolve(placed, fixtureSections());
}

std::vector<ItemIdentity> identitiesOf(const std::vector<SourceItem>& items) {
    std::vector<ItemIdentity> identities;
    for (const auto& item : items) {
        identities.push_back(item.identity);
    }
    return identities;
}

std::vector<std::string> identityTokens(const std::vector<ItemIdentity>& identities) {
    std::vector<std::string> tokens;
    for (const auto& identity : identities) {
        tokens.push_back(identity.token);
    }
    return tokens;
}

// Gives the position of the first slot with this ID, or none when no slot has it.
std::optional<std::int64_t> slotPosition(const std::vector<ResolvedSlot>& slots,
                                         std::string_view id) {
    for (const auto& slot : slots) {
        if (slot.id == id) {
            return slot.position;
        }
    }
    return std::nullopt;
}

bool windowOrderStable(const std::vector<ResolvedSlot>& slots) {
    const auto alpha = slotPosition(slots, "item.window.alpha");
    const auto bravo = slotPosition(slots, "item.window.bravo");
    // A missing window counts as unstable, and so do equal positions: 0 and 1 pass, 1 and 1 do
    // not.
    return alpha && bravo && *alpha < *bravo;
}

std::string verdictWord(bool passed) {
    return passed ? "OK" : "FAIL";
}

// The strip's boxes and caption in a container as large as the canvas.
std::shared_ptr<platform::View> drawStrip(const std::vector<ResolvedSlot>& slots,
                                          const std::string& caption, double origin,
                                          const platform::Rect& canvas) {
    auto container = std::make_shared<platform::View>(canvas);
    const auto boxFont = platform::Fonts::systemFont(10, platform::fontweight::medium);
    // This walk must advance just as stripWidth does, because the canvas was sized with that
    // function. With two launchers and two windows in separate sections the boxes start at 12, 94,
    // 210 and 292.
    double x = stripLeft;
    bool drawnOne = false;
    for (const auto section : {launchersSection, primarySection, widgetsSection}) {
        const auto ids = sectionSlotIDs(slots, section);
        // An empty section takes up no room, not even its gap.
        if (ids.empty()) {
            continue;
        }
        if (drawnOne) {
            x += sectionGap;
        }
        drawnOne = true;
        for (const auto& id : ids) {
            const platform::Rect frame{{x, origin}, {boxWidth, boxHeight}};
            auto box = std::make_shared<platform::View>(frame);
            const bool launcher = id.starts_with("item.launcher.");
            // The system orange and blue.
            box->layer()->setBackgroundColor(launcher ? platform::SRGBColor{1.0, 0.584, 0.0, 1.0}
                                                      : platform::SRGBColor{0.0, 0.478, 1.0, 1.0});
            box->layer()->setCornerRadius(4);
            container->addSubview(box);
            // The label is a sibling of the box and not its child, so it takes the same container
            // frame, and it is added after the box it belongs to.
            auto label = std::make_shared<platform::Label>(frame);
            label->setFont(boxFont);
            label->setTextColor(platform::SRGBColor{1.0, 1.0, 1.0, 1.0});
            label->setAlignment(platform::TextAlignment::center);
            label->setText(stripBoxLabel(id));
            container->addSubview(label);
            x += boxAdvance;
        }
    }
    const auto captionFont = platform::Fonts::systemFont(10);
    const auto size = platform::Fonts::labelFittingSize(caption, captionFont);
    auto label = std::make_shared<platform::Label>(
        platform::Rect{{stripLeft, origin + 32}, {size.width, size.height}});
    label->setFont(captionFont);
    label->setTextColor(platform::SRGBColor{0.0, 0.0, 0.0, 1.0});
    label->setText(caption);
    container->addSubview(label);
    return container;
}

std::shared_ptr<platform::View> canvasOf(double width, double height) {
    auto canvas = std::make_shared<platform::View>(platform::Rect{{0, 0}, {width, height}});
    canvas->layer()->setBackgroundColor(platform::SRGBColor{1.0, 1.0, 1.0, 1.0});
    return canvas;
}

// A failed image raises the count and returns a text that says why, and the run goes on, so the
// remaining checks still appear in the verdict.
std::string writeImage(const platform::View& view, const fs::path& folder, const std::string& name,
                       int& failures) {
    const auto png = platform::pngBytes(view.snapshot(view.bounds(), 1.0));
    if (!png) {
        ++failures;
        return "image=" + name + " FAIL no-data";
    }
    const auto written = writeProbeEvidence(folder, name, *png);
    if (!written) {
        ++failures;
        return "image=" + name + " FAIL write the file could not be written";
    }
    return "image=" + written->string();
}

std::string singleStripImage(const std::vector<ResolvedSlot>& slots, const std::string& name,
                             const fs::path& folder, int& failures) {
    // Sized from the same slots that are drawn next, and never below the minimum.
    const double width = std::max(stripWidth(slots), minimumCanvasWidth);
    auto canvas = canvasOf(width, 68);
    canvas->addSubview(drawStrip(slots, name, 12, canvas->bounds()));
    return writeImage(*canvas, folder, name, failures);
}

platform::Task<void> driveLauncherArrangement(ProbeRun probe) {
    ProbeReport report(probe.output);
    const auto evidence = probeEvidenceFolder(probe.launch, launcherArrangementDirVariable,
                                              "vorlane-launcher-arrangement");
    // Without a folder for the images the run ends as unmeasured and not as failed, before any
    // check is made.
    if (!evidence.folder) {
        report.finishUnmeasured(launcherArrangementTag, evidence.missingReason());
        co_return;
    }
    const fs::path folder = *evidence.folder;
    int failures = 0;
    // Shared with the callback given to the source, which reads it anew on each call; flipping it
    // switches the arrangement without making another source.
    auto intermingledOn = std::make_shared<bool>(false);
    const auto source = LauncherSource::create(
        "probe.launcher", std::make_shared<DragProbeAppService>(),
        std::make_shared<FixtureMembershipReader>(),
        [intermingledOn] {
            return *intermingledOn ? LauncherArrangement::intermingled
                                   : LauncherArrangement::ownSection;
        },
        nullptr);
    std::vector<std::string> texts;
    bool failed = false;
    // Has to follow each check directly: the next check assigns the same flag, and a failure not
    // yet counted would be lost.
    const auto count = [&] {
        if (failed) {
            ++failures;
        }
        failed = false;
    };

    // The flag is still false here, so these are the items of the own-section arrangement.
    const auto ownItems = co_await source->items({});
    const auto ownSlots = resolveWithWindows(ownItems);
    texts.push_back(ownSectionText(ownSlots, failed));
    count();
    texts.push_back(singleStripImage(ownSlots, "own-section.png", folder, failures));

    *intermingledOn = true;
    // Same source and same empty order as before; only the flag differs, so a difference in the
    // slots comes from the arrangement.
    const auto mixedItems = co_await source->items({});
    const auto mixedSlots = resolveWithWindows(mixedItems);
    texts.push_back(intermingledText(mixedSlots, failed));
    count();
    texts.push_back(singleStripImage(mixedSlots, "intermingled.png", folder, failures));

    texts.push_back(switchPreservesText(identitiesOf(ownItems), identitiesOf(mixedItems), ownSlots,
                                        mixedSlots, failed));
    count();
    {
        // Both strips share one canvas, so the wider one decides: 12 + 2 * 82 + 34 + 2 * 82 = 374
        // for the own section against 12 + 4 * 82 = 340 intermingled.
        const double width =
            std::max({stripWidth(ownSlots), stripWidth(mixedSlots), minimumCanvasWidth});
        auto canvas = canvasOf(width, 124);
        // Origins 68 and 12 keep the strips apart: the caption of the one at 12 begins at 44,
        // which leaves 24 before the other's boxes.
        canvas->addSubview(drawStrip(ownSlots, "own section", 68, canvas->bounds()));
        canvas->addSubview(drawStrip(mixedSlots, "intermingled", 12, canvas->bounds()));
        texts.push_back(writeImage(*canvas, folder, "switch.png", failures));
    }

    const auto activatable = [](const std::vector<SourceItem>& items) {
        // The test for an empty list is needed because all_of is true for one, and a source
        // without launchers would pass.
        return !items.empty() && std::all_of(items.begin(), items.end(), [](const auto& item) {
            return item.capabilities.keys().count(std::string(CapabilityKeys::activate)) != 0;
        });
    };
    failed = !(activatable(ownItems) && activatable(mixedItems));
    texts.push_back("ac-activatable=" + verdictWord(!failed));
    count();

    // An open window that carries the trait of bundle A's application. Given this order, the
    // source is expected to leave out A's launcher and keep B's.
    OrderedItem open;
    open.id = "item.window.open";
    open.identity = ItemIdentity{"window:open"};
    open.section = std::string(primarySection);
    open.traits = TextSet{"app:" + std::string(arrangementBundleA)};
    std::vector<OrderedItem> order{open};
    *intermingledOn = false;
    // The flag was still set from the intermingled pass and is put back just before this call.
    const auto ownOpen = co_await source->items(order);
    *intermingledOn = true;
    const auto mixedOpen = co_await source->items(order);
    texts.push_back(hideWhileOpenText(identitiesOf(ownOpen), identitiesOf(mixedOpen), failed));
    count();

    // One failed check or image is enough for FAIL, but the texts of all of them are joined into
    // the line.
    const std::string line = std::string(failures == 0 ? "OK " : "FAIL ") +
                             std::string(launcherArrangementTag) + " " + joinedTexts(texts, " | ");
    report.endWith(line, failures == 0 ? 0 : 1);
}

} // namespace

std::vector<std::string> sectionSlotIDs(const std::vector<ResolvedSlot>& slots,
                                        std::string_view section) {
    std::vector<ResolvedSlot> inSection;
    for (const auto& slot : slots) {
        if (slot.section == section) {
            inSection.push_back(slot);
        }
    }
    // Slots arrive in no assumed order and are sorted by position; the stable sort keeps slots
    // with equal positions as they came. A section without slots gives an empty list.
    std::stable_sort(inSection.begin(), inSection.end(),
                     [](const auto& a, const auto& b) { return a.position < b.position; });
    std::vector<std::string> ids;
    for (const auto& slot : inSection) {
        ids.push_back(slot.id);
    }
    return ids;
}

std::string ownSectionText(const std::vector<ResolvedSlot>& own, bool& failed) {
    const auto launchers = sectionSlotIDs(own, launchersSection);
    const auto primary = sectionSlotIDs(own, primarySection);
    const std::vector<std::string> wantedLaunchers = {launcherID(arrangementBundleA),
                                                      launcherID(arrangementBundleB)};
    const std::vector<std::string> wantedPrimary = {"item.window.alpha", "item.window.bravo"};
    // Whole lists are compared, so a wrong order, a missing slot or an additional one fails the
    // check, even if each wanted ID is there.
    const bool passed = launchers == wantedLaunchers && primary == wantedPrimary;
    failed = !passed;
    return "ac-own-section=" + verdictWord(passed) + " launchers=" + quotedTexts(launchers) +
           " primary=" + quotedTexts(primary);
}

std::string intermingledText(const std::vector<ResolvedSlot>& intermingled, bool& failed) {
    const auto inLaunchers = sectionSlotIDs(intermingled, launchersSection).size();
    const auto primary = sectionSlotIDs(intermingled, primarySection);
    const std::vector<std::string> wanted = {launcherID(arrangementBundleA),
                                             launcherID(arrangementBundleB), "item.window.alpha",
                                             "item.window.bravo"};
    // Both halves are needed: the launchers section must be empty, and the primary one must hold
    // A, B, alpha and bravo in that order, launchers ahead of windows.
    const bool passed = inLaunchers == 0 && primary == wanted;
    failed = !passed;
    return "ac-intermingled=" + verdictWord(passed) +
           " launcher-slots-in-launchers=" + std::to_string(inLaunchers) +
           " primary=" + quotedTexts(primary);
}

std::string switchPreservesText(const std::vector<ItemIdentity>& ownIdentities,
                                const std::vector<ItemIdentity>& intermingledIdentities,
                                const std::vector<ResolvedSlot>& own,
                                const std::vector<ResolvedSlot>& intermingled, bool& failed) {
    const auto tokensOwn = identityTokens(ownIdentities);
    const auto tokensMixed = identityTokens(intermingledIdentities);
    // Compared as sets, so the order of the launchers and repeated tokens make no difference here;
    // only a launcher lost or gained by the switch does.
    const bool sameIdentities = std::set<std::string>(tokensOwn.begin(), tokensOwn.end()) ==
                                std::set<std::string>(tokensMixed.begin(), tokensMixed.end());
    // Window order is judged within each arrangement, not by equal positions across them, since
    // launchers ahead of the windows may shift those.
    const bool stable = windowOrderStable(own) && windowOrderStable(intermingled);
    const bool passed = sameIdentities && stable;
    failed = !passed;
    return "ac-switch-preserves=" + verdictWord(passed) +
           " same-identities=" + truthText(sameIdentities) +
           " window-order-stable=" + truthText(stable);
}

std::string hideWhileOpenText(const std::vector<ItemIdentity>& own,
                              const std::vector<ItemIdentity>& intermingled, bool& failed) {
    const std::vector<std::string> wanted = {"bundle:" + std::string(arrangementBundleB)};
    // Each arrangement must be left with exactly B. The text gives only the counts, so a FAIL with
    // own=1 and intermingled=1 means that a different launcher remained.
    const bool passed = identityTokens(own) == wanted && identityTokens(intermingled) == wanted;
    failed = !passed;
    return "ac-hide-while-open=" + verdictWord(passed) + " own=" + std::to_string(own.size()) +
           " intermingled=" + std::to_string(intermingled.size());
}

// Shortens an ID to fit a 76-wide box: "item.window.alpha" becomes "W·alpha", and a launcher keeps
// what follows the bundle prefix after "L·". An ID of another kind is returned whole.
std::string stripBoxLabel(const std::string& slotID) {
    const auto removeAll = [](std::string text, std::string_view what) {
        // The search resumes where the text was cut, so each pass shortens the rest. The text to
        // remove must not be empty: that would be found without erasing anything, and the loop
        // would not end.
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at)) {
            text.erase(at, what.size());
        }
        return text;
    };
    if (slotID.starts_with("item.launcher.bundle:")) {
        return "L\u00b7" +
               removeAll(removeAll(slotID, "item.launcher.bundle:"), arrangementBundlePrefix);
    }
    if (slotID.starts_with("item.window.")) {
        return "W\u00b7" + removeAll(slotID, "item.window.");
    }
    return slotID;
}

// Follows the same steps as drawStrip without drawing. The last advance is included, so 6 remain
// to the right of the last box; with no slots at all the result is the left margin of 12.
double stripWidth(const std::vector<ResolvedSlot>& slots) {
    double x = stripLeft;
    bool drawnOne = false;
    for (const auto section : {launchersSection, primarySection, widgetsSection}) {
        const auto count = sectionSlotIDs(slots, section).size();
        if (count == 0) {
            continue;
        }
        if (drawnOne) {
            x += sectionGap;
        }
        drawnOne = true;
        x += boxAdvance * static_cast<double>(count);
    }
    return x;
}

void runLauncherArrangementProbe(const ProbeRun& probe) {
    // Returns without waiting for the checks; the detached coroutine holds its own copy of the
    // probe and delivers the verdict through the report.
    platform::spawn(*probe.executor, &driveLauncherArrangement, probe).detach();
}

} // namespace vorlane::probes
