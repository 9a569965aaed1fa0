// The link hold probe.
#include "Probes/Launch/LinkHoldProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Layout/DockEdge.h"
#include "Engine/Model/ContextKey.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/UI/Drags.h"
#include "Probes/FileItems/FileItemProbeKit.h"
#include "Probes/FileItems/HeldItemProbeSupport.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarShapeReadings.h"
#include "Probes/Seam/PresetReadings.h"
#include "Probes/Seam/ShellDriving.h"
#include "Sources/Files/FileUrl.h"
#include "Sources/Files/LinkSource.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;

// Turns "a/b" into "a\/b" and leaves every other character alone.
std::string escapedSlashes(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char character : text) {
        if (character == '/') {
            escaped += "\\/";
        } else {
            escaped += character;
        }
    }
    return escaped;
}

// An unreadable file gives no value, while an empty file gives an empty string. The configuration
// check relies on that difference: empty text holds no link, but unreadable text cannot pass.
std::optional<std::string> fileText(const fs::path& path) {
    const auto bytes = platform::readFile(path);
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

// Halfway across the gap between the two frames along the bar (the end of the first, the start
// of the second); across it, the first frame's centre. The held link draws its full address, so
// it is far wider than its neighbour and the mean of the two centres would lie on the link.
platform::Point gapPointBetween(const platform::Rect& first, const platform::Rect& second,
                                bool vertical) {
    // In a horizontal bar, a first frame ending at x 148 and a second starting at x 160 give 154,
    // the middle of the gap, however wide either item is.
    const double along =
        vertical ? (first.maxY() + second.minY()) / 2 : (first.maxX() + second.minX()) / 2;
    const double across =
        vertical ? first.minX() + first.size.width / 2 : first.minY() + first.size.height / 2;
    // A point takes x first, so the two values change places when the bar is vertical.
    return vertical ? platform::Point{across, along} : platform::Point{along, across};
}

// Looks only at the added identities of the override, which is where a dropped link has to appear.
bool pinsHold(const MembershipOverride& pins, const ItemIdentity& identity) {
    return std::find(pins.added.begin(), pins.added.end(), identity) != pins.added.end();
}

// The marks are read while the contents still hover, and the other value is the drop's own answer.
// The first drop is judged on both, the second only on whether it was taken.
struct LinkDropReading {
    bool nothingMarked = false;
    bool dropTaken = false;
};

// Enters the drop target with the contents at the point, waits 250 ms, reads the marks, drops,
// ends the drag at the point and waits 1 s.
platform::Task<LinkDropReading> dropBetween(std::shared_ptr<BarController> bar,
                                            driving::DragContents contents, platform::Point point,
                                            platform::Executor* executor) {
    LinkDropReading reading;
    (void)driving::dragEnter(*bar, contents, point);
    // Gives the bar time to react to the hover. Read at once, the marks could be absent merely
    // because none had been drawn yet.
    co_await probePause(*executor, dropHoverWait);
    reading.nothingMarked = !anyBarItemMarked(*bar);
    reading.dropTaken = driving::drop(*bar, contents, point);
    // The drag is ended whether or not the drop was taken, so that no drag is left open for the
    // next step.
    driving::dragEnd(*bar, point);
    co_await probePause(*executor, dropSettleWait);
    co_return reading;
}

// Where the item was drawn among the bar's item views; -1 when none has its identity.
std::int64_t drawnOrdinal(const BarController& bar, const std::string& token) {
    const auto views = inspection::itemViews(bar);
    for (std::size_t index = 0; index < views.size(); ++index) {
        if (views[index].identity == token) {
            return static_cast<std::int64_t>(index);
        }
    }
    // A missing item cannot pass as a gap boundary: with -1 on either side, pinnedInGap gives
    // false.
    return -1;
}

// Asks for one save, waits until it ran and the bar state names both links (or 5 s passed), and
// reads both store files.
platform::Task<StoredLinkReading> awaitStoredLinks(std::shared_ptr<BarController> bar,
                                                   platform::Executor* executor,
                                                   std::vector<std::string> identities) {
    driving::requestConfigurationWrite(*bar);
    const auto deadline = executor->now() + storedHoldDeadline;
    StoredLinkReading reading;
    for (;;) {
        // The save flag is read before the files. In the other order, a save finishing between the
        // two reads could be reported as done while the text still came from before it.
        const bool saved = !inspection::saveScheduled(*bar);
        reading = readStoredLinks(fileText(BarStateStore::url()), fileText(ConfigStore::url()),
                                  identities);
        // Only the bar state is waited for; the configuration is taken as it stands in the same
        // round. At the deadline the last reading is returned as it is, so a state that never
        // names both links fails the criterion instead of holding up the run.
        if ((saved && reading.stateHolds) || executor->now() >= deadline) {
            break;
        }
        co_await probePause(*executor, storedHoldPoll);
    }
    co_return reading;
}

// Each step builds on the one before. The bare address is dropped between A and B, the saved file
// between that link and B, and the stores are read while both are pinned. The bare link is then
// dragged off, which leaves the saved one for the extension switch. Setup failures after the bar
// is built end the run early, through the same finish as a full run.
platform::Task<void> driveLinkHold(ProbeRun probe) {
    ProbeReport report(probe.output);
    auto* executor = probe.executor;
    printDisplayAsleepPreflight(report);

    const auto evidence =
        probeEvidenceFolder(probe.launch, linkHoldDirVariable, "vorlane-link-hold");
    if (!evidence.folder) {
        report.finishUnmeasured(linkHoldTag, evidence.missingReason());
        co_return;
    }
    const fs::path root = *evidence.folder;
    const std::string bareAddress(linkHoldBareAddress);
    const std::string savedAddress(linkHoldSavedAddress);
    const std::string savedText = savedLinkFileText(savedAddress);
    // The span only views the text, so savedText has to live until the call returns. The second
    // drop later refers to this file by folder and name.
    const auto savedFile = writeProbeEvidence(
        root, linkHoldSavedFileName,
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(savedText.data()),
                                      savedText.size()));
    if (savedFile) {
        report.precondition("saved-link-file", savedFile->string());
    }

    // The same two windows feed both the window service and the space, so the two agree on what
    // the bar should show.
    const auto windows = fileItemFixtureWindows(linkHoldProbeNumber, 2);
    const auto windowService = probeWindowsOf(windows);
    const auto spaces = probeSpaceOf("probe.space", windows);
    const auto controller = co_await makeProbeBarController(windowService, spaces, false);
    if (!controller) {
        report.failEarly(linkHoldTag, "the stage could not build a fixture bar",
                         probe.output.restoreStores);
        co_return;
    }
    const auto stop = probeBarStopper(controller);
    auto& bar = *controller;
    // Every exit after the bar has been built goes through here, so the controller is stopped on
    // each of them. The verdict is taken when this is called and covers the criteria recorded up
    // to then.
    const auto finishNow = [&] {
        report.finishStoppingController(linkHoldTag, report.passed(),
                                        fileItemVerdictSummary(report, true), stop);
    };
    report.fact("PROBE rendered: " + renderedIdentityLine(bar));

    // Both items are needed before anything is dropped: their frames give the first drop point and
    // their identities give the ordinals of the gap.
    const auto viewA = barItemView(bar, "probe.drag.a");
    const auto viewB = barItemView(bar, "probe.drag.b");
    if (!viewA || !viewB) {
        report.criterion("setup", false,
                         "the fixture bar rendered no item for one of the fixture windows");
        finishNow();
        co_return;
    }
    const std::string sourceID = builtin::linkSource;
    // Without the source no link could be pinned and every later criterion would fail for that one
    // reason, so the run ends here with a single finding.
    if (!hasMembershipSource(bar, sourceID)) {
        report.criterion("wired", false,
                         "no link source registered under BarController.linkSourceID");
        finishNow();
        co_return;
    }
    const bool vertical = inspection::barEdge(bar).orientation == Orientation::vertical;
    // The gap the first drop goes into lies between where A and B are drawn before it.
    const std::int64_t ordinalA = drawnOrdinal(bar, viewA->identity);
    const std::int64_t ordinalB = drawnOrdinal(bar, viewB->identity);

    // The bare address between A and B.
    const ItemIdentity bare = LinkSource::identity(bareAddress);
    // Built from the address inside the saved file. The second drop hands over only a file path,
    // so a pin equal to this identity shows that the address was read out of the file.
    const ItemIdentity saved = LinkSource::identity(savedAddress);
    driving::DragContents bareContents;
    bareContents.urls = {bareAddress};
    const auto first = co_await dropBetween(
        controller, bareContents, gapPointBetween(viewA->frame, viewB->frame, vertical), executor);
    const auto pinsAfterFirst = globalPins(bar, sourceID);
    report.criterion("br-bare-url-pin",
                     first.nothingMarked && first.dropTaken && pinsHold(pinsAfterFirst, bare),
                     "nothingMarked=" + truthText(first.nothingMarked) +
                         " dropTaken=" + truthText(first.dropTaken) +
                         " pinned=" + identityList(pinsAfterFirst.added));
    // Compared with the ordinals taken before the drop, since the new item shifts those drawn
    // after it.
    const auto placement = globalPlacement(bar, sourceID, bare);
    report.criterion("br-ordinal", pinnedInGap(placement, ordinalA, ordinalB),
                     "the pin also wrote a placement override at the drop's own ordinal: " +
                         placementWords(placement) + " between a=" + std::to_string(ordinalA) +
                         " and b=" + std::to_string(ordinalB));

    // The pin is already in the store at this point; the refresh and wait let the bar draw it
    // before its title and frame are read.
    co_await refreshAndSettle(controller, executor);
    const auto bareItem = co_await resolvedBarItem(controller, bare);
    const auto bareTitle = iconTitle(bareItem);
    // An item without a title compares unequal to the address, so it fails and is printed as
    // "nil".
    report.criterion("br-renders-full-address", bareTitle == bareAddress,
                     "title=" + bareTitle.value_or("nil") + " expected=" + bareAddress);
    writeProbeEvidenceImage(report, &bar, root, "br-bare-url-held-between-a-and-b");

    // The saved link file between the held link and B.
    const auto viewL = barItemView(bar, bare);
    // The frames from before the first drop no longer hold, because a wide link now stands between
    // A and B. Both neighbours of the second gap are therefore looked up again.
    const auto viewBAgain = barItemView(bar, "probe.drag.b");
    if (!viewL || !viewBAgain) {
        report.criterion("br-saved-link-file-pin", false,
                         "the bar re-rendered with no view for the bare-url pin or b");
        finishNow();
        co_return;
    }
    driving::DragContents savedContents;
    savedContents.files = {FileUrl::fromPath((root / linkHoldSavedFileName).string())};
    const auto second =
        co_await dropBetween(controller, savedContents,
                             gapPointBetween(viewL->frame, viewBAgain->frame, vertical), executor);
    const auto pinsAfterSecond = globalPins(bar, sourceID);
    report.criterion("br-saved-link-file-pin", second.dropTaken && pinsHold(pinsAfterSecond, saved),
                     "dropTaken=" + truthText(second.dropTaken) +
                         " pinned=" + identityList(pinsAfterSecond.added));
    co_await refreshAndSettle(controller, executor);
    // A check of its own, because a pin can be in the store without the bar drawing an item for
    // it.
    report.criterion("br-saved-link-renders", barItemView(bar, saved).has_value(),
                     "the resolved address from the .webloc renders as a bar item");
    report.criterion("br-titles-distinct", bareTitle && *bareTitle != savedAddress,
                     "the two pinned addresses render two different titles: " +
                         bareTitle.value_or("nil") + " vs " + savedAddress);

    // Where the holds are kept.
    std::vector<std::string> identities;
    // The whole identities are searched for, not just the "link:" prefix, so another link already
    // in a store cannot stand in for one of these two.
    identities.push_back(bare.token);
    identities.push_back(saved.token);
    // This has to come before the removal below, because the state is required to name both links.
    const auto stored = co_await awaitStoredLinks(controller, executor, identities);
    report.criterion("state-not-config", stored.passes(), stored.detail());

    // Removed as the person removes an item: dragged off the bar and dropped where nothing
    // takes it.
    const auto removal = driveItemDragEnd(bar, bare, pointOffTheBar(bar), platform::dragop::none);
    co_await refreshAndSettle(controller, executor);
    const bool unpinned = !pinsHold(globalPins(bar, sourceID), bare);
    // Three separate facts: the drag started, the store no longer lists the pin, and the bar no
    // longer draws the item. A link gone from only one of the two places fails.
    report.criterion("br-removal", removal.began && unpinned && !barItemView(bar, bare),
                     "dragging the link off the bar removes it from both the store and the bar "
                     "(began=" +
                         truthText(removal.began) + ")");

    // The link extension switched off and on.
    const auto toggled =
        co_await toggleHeldFeature(controller, executor, builtin::links, sourceID, saved);
    // The switch is tried on the saved link because the bare one has just been removed. The item
    // must disappear and return while its pin stays in the store throughout.
    report.criterion("configurable", toggled.leavesAndReturns() && toggled.pinUntouched,
                     "hiddenWhenOff=" + truthText(toggled.hiddenWhenOff) +
                         " shownAgainWhenOn=" + truthText(toggled.shownAgainWhenOn) +
                         ", the pin itself was untouched by the toggle pinUntouched=" +
                         truthText(toggled.pinUntouched));

    report.skippedAsUnmeasured(
        "br-opens-default-browser",
        "never fires a real open against the developer's live default browser (the tightened "
        "live-machine rule); wiring verified headlessly in LinkSourceTests");
    finishNow();
}

} // namespace

// An unescaped "&" or "<" would break the XML, so "a=1&b=2" is written as "a=1&amp;b=2". Working
// through the address one character at a time keeps the "&" of an inserted entity from being
// escaped again.
std::string savedLinkFileText(std::string_view address) {
    std::string escaped;
    for (const char character : address) {
        switch (character) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        default:
            escaped += character;
        }
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n\t<key>URL</key>\n\t<string>" +
           escaped + "</string>\n</dict>\n</plist>\n";
}

bool storedTextHoldsIdentity(std::string_view text, std::string_view identity) {
    // A search for empty text succeeds at the start of any string, so without this test an empty
    // identity would count as held by every file.
    if (identity.empty()) {
        return false;
    }
    return text.find(identity) != std::string_view::npos ||
           text.find(escapedSlashes(identity)) != std::string_view::npos;
}

// An unreadable configuration is reported alone, without the state's result, because the reading
// fails whatever the state holds.
std::string StoredLinkReading::detail() const {
    if (!configHolds) {
        return "config.vorlanepreset unreadable";
    }
    return "state.json contains \"link:\"=" + truthText(stateHolds) +
           ", config.vorlanepreset contains it=" + truthText(*configHolds);
}

StoredLinkReading readStoredLinks(const std::optional<std::string>& stateText,
                                  const std::optional<std::string>& configText,
                                  const std::vector<std::string>& identities) {
    StoredLinkReading reading;
    const std::string state = stateText.value_or("");
    // The test for an empty list is needed because all_of is true when there is nothing to check;
    // with no identities the state would otherwise pass.
    reading.stateHolds =
        !identities.empty() &&
        std::all_of(identities.begin(), identities.end(), [&](const std::string& identity) {
            return storedTextHoldsIdentity(state, identity);
        });
    if (configText) {
        // One link is enough here, unlike the state, which needs them all: a single identity in
        // the configuration already breaks the rule. When the file could not be read the value
        // stays unset, and an unset optional is not equal to false, so passes() fails.
        reading.configHolds =
            std::any_of(identities.begin(), identities.end(), [&](const std::string& identity) {
                return storedTextHoldsIdentity(*configText, identity);
            });
    }
    return reading;
}

bool pinnedInGap(const std::optional<ItemPlacement>& placement, std::int64_t ordinalA,
                 std::int64_t ordinalB) {
    // The kind matters as well as the place: an index, or a position relative to another item, is
    // refused even if it would put the link in the same gap.
    if (!placement || !placement->is<ItemPlacement::Pinned>()) {
        return false;
    }
    const std::int64_t ordinal = placement->as<ItemPlacement::Pinned>()->ordinal;
    // With A at 0 and B at 1, only ordinal 1 passes: the link takes B's former place and B moves
    // on. Ordinal 0 would put it at A's place, and 2 would be past B.
    return ordinalA >= 0 && ordinalA < ordinal && ordinal <= ordinalB;
}

// An index and a pinned ordinal both carry a number, so the word in front is what tells a reader
// of a failed criterion which kind was written.
std::string placementWords(const std::optional<ItemPlacement>& placement) {
    if (!placement) {
        return "none";
    }
    struct Words {
        std::string operator()(const ItemPlacement::Index& value) const {
            return "index(" + std::to_string(value.position) + ")";
        }
        std::string operator()(const ItemPlacement::After& value) const {
            return "after(" + value.identity.token + ")";
        }
        std::string operator()(const ItemPlacement::Before& value) const {
            return "before(" + value.identity.token + ")";
        }
        std::string operator()(const ItemPlacement::Pinned& value) const {
            return "pinned(" + std::to_string(value.ordinal) + ")";
        }
        std::string operator()(const ItemPlacement::Start&) const { return "start"; }
        std::string operator()(const ItemPlacement::End&) const { return "end"; }
    };
    return placement->visit(Words{});
}

// Only starts the run and returns; the coroutine takes its own copy of the probe and reports
// through its output. The executor must not be null.
void runLinkHoldProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveLinkHold, probe).detach();
}

} // namespace vorlane::probes
