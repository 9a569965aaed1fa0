// The item menu row visibility probe.
#include "Probes/Menus/ItemMenuRowVisibilityProbe.h"

#include "Engine/Configuration/SettingsRow.h"
#include "Engine/Model/ItemFacts.h"
#include "Hosting/Interaction/ItemMenuRowVisibility.h"
#include "Hosting/Verbs/ApplicationVerb.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/View.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Menus/ItemMenuRowChecks.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"

#include <algorithm>
#include <chrono>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view rowVisibilityTag = "ITEM-MENU-ROW-VISIBILITY";
constexpr std::string_view passDetail =
    "every row the built menu carries has a control, and a row driven off leaves the menu and "
    "returns when driven back on. divergence: the images draw the built menu's own items, never "
    "a popped NSMenu";
constexpr platform::Duration settleWait = 400ms;
constexpr std::string_view minimizeKey = "app.vorlane.window.minimize";
constexpr std::string_view ownBundleID = "app.vorlane.app";

struct ToggledRow {
    std::string subject;
    std::string title;
    std::string owner;
    std::string key;
};

std::vector<ToggledRow> toggledRows() {
    const std::string host = "app.vorlane.host";
    const std::string verbs = "app.vorlane.applicationverbs";
    return {
        {"a-baseline-capability-row", "Minimize", host,
         ItemMenuRowVisibility::configKey(minimizeKey)},
        {"the-hosts-own-customize-row", std::string(ItemMenuHostRow::customizeItemTitle), host,
         ItemMenuRowVisibility::configKey(ItemMenuHostRow::customizeItemRowKey)},
        {"a-contributed-application-command-row", "Quit", verbs, "show.quit"},
        {"the-blocks-own-divided-row", "Force Quit", verbs, "show.forceQuit"},
    };
}

// The rows whose visibility other settings govern: the application verbs and the keep and
// Focus-protection rows.
std::set<std::string> governedElsewhere() {
    std::set<std::string> exempt;
    for (const auto verb : ApplicationVerbs::all()) {
        exempt.insert(ApplicationVerbs::menuTitle(verb));
    }
    exempt.insert({"Keep on the bar", "Stop keeping it on the bar", "Never hide in Focus mode",
                   "Stop protecting from Focus mode"});
    return exempt;
}

ItemFacts factsOf(const SourceItem& item) {
    ItemFacts facts;
    facts.id = item.id;
    facts.identity = item.identity;
    facts.section = item.placement.section;
    facts.capabilityKeys = item.capabilities.keys();
    facts.traits = item.traits;
    return facts;
}

// The fixture window's item: the first resolved item, by identifier, that can be minimized.
std::optional<ItemFacts> fixtureItem(const BarController& bar) {
    const auto items = inspection::resolvedItemsByID(bar);
    std::vector<std::string> ids;
    for (const auto& [id, item] : items) {
        if (textSetContains(item.capabilities.keys(), minimizeKey)) {
            ids.push_back(id);
        }
    }
    if (ids.empty()) {
        return std::nullopt;
    }
    std::sort(ids.begin(), ids.end());
    return factsOf(items.at(ids.front()));
}

std::vector<std::string> rowVisibilityMenuTitles(const BarController& bar, const ItemFacts& facts) {
    platform::assertMainThread("ItemMenuRowVisibilityProbe.menuRowTitles");
    std::vector<std::string> titles;
    for (const auto& row : inspection::itemMenu(bar, facts)) {
        if (row.kind != platform::MenuItem::Kind::separator) {
            titles.push_back(row.title);
        }
    }
    return titles;
}

std::size_t menuSeparatorCount(const BarController& bar, const ItemFacts& facts) {
    platform::assertMainThread("ItemMenuRowVisibilityProbe.menuSeparatorCount");
    const auto rows = inspection::itemMenu(bar, facts);
    return static_cast<std::size_t>(
        std::count_if(rows.begin(), rows.end(), [](const inspection::MenuRowReading& row) {
            return row.kind == platform::MenuItem::Kind::separator;
        }));
}

std::vector<std::string> toggleTitles(const std::vector<ItemMenuRowDescriptor>& descriptors) {
    std::vector<std::string> titles;
    for (const auto& row : ItemMenuRowSettingsRows::rows(descriptors)) {
        row.visit([&](const auto& control) {
            if constexpr (requires { control.label; }) {
                titles.push_back(control.label);
            }
        });
    }
    return titles;
}

platform::Task<void> driveRowVisibility(ProbeRun run) {
    ProbeReport report(run.output);
    auto& executor = *run.executor;
    WindowInfo window;
    window.ownerBundleID = std::string(ownBundleID);
    window.identity = ItemIdentity{"window:" + window.ownerBundleID + ":1"};
    window.title = "Untitled";
    auto windows = std::make_shared<DragProbeWindowService>();
    windows->windows = {window};
    auto spaces = emptyProbeSpace("probe.space.item-menu-rows");

    // A folder that cannot hold the pictures is refused before any bar is built: the run could
    // measure the menu but never show it, and nothing of the bar is at fault.
    const auto evidence = probeEvidenceFolder(run.launch, itemMenuRowsImageDirVariable,
                                              "vorlane-probe-item-menu-rows");
    if (!evidence.folder) {
        report.finishUnmeasured(rowVisibilityTag, evidence.refusal);
        co_return;
    }

    const auto bar = co_await makeProbeBarController(windows, spaces, false);
    if (!bar) {
        report.failEarly(rowVisibilityTag, "the fixture resolved no item to build a menu for");
        co_return;
    }
    const auto stop = probeBarStopper(bar);
    co_await probePause(executor, settleWait);
    (void)co_await driving::resolveItemsNow(bar);
    // The program's input router builds the item menu; it alone holds a drag session to read.
    const bool routed = inspection::dragSession(*bar).has_value();
    const auto facts = fixtureItem(*bar);
    if (!routed || !facts) {
        stop();
        report.failEarly(rowVisibilityTag, "the fixture resolved no item to build a menu for",
                         run.output.restoreStores);
        co_return;
    }

    const auto titles0 = rowVisibilityMenuTitles(*bar, *facts);
    report.criterion("the-menu-carries-rows-to-govern", !titles0.empty(),
                     "titles=" + quotedTitleList(titles0));

    const auto descriptors = inspection::itemMenuRowDescriptors(*bar);
    std::set<std::string> derived;
    for (const auto& descriptor : descriptors) {
        derived.insert(descriptor.titles.begin(), descriptor.titles.end());
    }
    const auto ungoverned = ungovernedRows(titles0, derived, governedElsewhere());
    report.criterion("every-row-on-the-menu-has-a-control", ungoverned.empty(),
                     "ungoverned=" + quotedTitleList(ungoverned) +
                         " derived=" + quotedTitleList(derived));

    std::vector<std::string> minimizeBefore;
    std::vector<std::string> minimizeOff;
    std::size_t separatorsOn = 0;
    for (const auto& row : toggledRows()) {
        if (row.title == "Force Quit") {
            separatorsOn = menuSeparatorCount(*bar, *facts);
        }
        const auto before = rowVisibilityMenuTitles(*bar, *facts);
        driving::writeSetting(*bar, row.owner, row.key, "false");
        co_await probePause(executor, settleWait);
        const auto off = rowVisibilityMenuTitles(*bar, *facts);
        report.criterion(row.subject + "-turning-it-off-removes-exactly-that-row",
                         removesExactlyTheRow(before, off, row.title),
                         "before=" + quotedTitleList(before) + " off=" + quotedTitleList(off));
        driving::writeSetting(*bar, row.owner, row.key, "true");
        co_await probePause(executor, settleWait);
        const auto backOn = rowVisibilityMenuTitles(*bar, *facts);
        report.criterion(row.subject + "-turning-it-back-on-restores-it-in-place", backOn == before,
                         "backOn=" + quotedTitleList(backOn));
        if (row.title == "Minimize") {
            minimizeBefore = before;
            minimizeOff = off;
        }
    }

    const auto divided = toggledRows().back();
    driving::writeSetting(*bar, divided.owner, divided.key, "false");
    co_await probePause(executor, settleWait);
    const auto separatorsOff = menuSeparatorCount(*bar, *facts);
    driving::writeSetting(*bar, divided.owner, divided.key, "true");
    co_await probePause(executor, settleWait);
    const auto separatorsNow = menuSeparatorCount(*bar, *facts);
    report.criterion("hiding-the-divided-row-takes-its-divider-with-it",
                     dividerFollowsTheRow(separatorsOn, separatorsOff, separatorsNow),
                     "on=" + std::to_string(separatorsOn) +
                         " off=" + std::to_string(separatorsOff) +
                         " restored=" + std::to_string(separatorsNow));

    const auto titlesNow = rowVisibilityMenuTitles(*bar, *facts);
    report.criterion("the-shipped-state-hides-nothing", titlesNow == titles0,
                     "titles=" + quotedTitleList(titlesNow));

    const auto everyRowOn =
        renderRowList(minimizeBefore, *evidence.folder, "menu-every-row-on.png");
    const auto minimizeHidden =
        renderRowList(minimizeOff, *evidence.folder, "menu-minimize-off.png");
    const auto controls = renderRowList(toggleTitles(descriptors), *evidence.folder,
                                        "derived-item-menu-controls.png");
    const std::string unwritten("not written");
    report.criterion("the-image-of-both-states-is-on-disk", everyRowOn && minimizeHidden,
                     everyRowOn && minimizeHidden
                         ? everyRowOn->string() + " " + minimizeHidden->string()
                         : unwritten);
    report.criterion("the-derived-controls-image-is-on-disk", controls.has_value(),
                     controls ? controls->string() : unwritten);

    report.finishStoppingController(
        rowVisibilityTag, report.passed(),
        report.passed() ? std::string(passDetail) : report.verdictDetail(), stop);
}

} // namespace

std::optional<std::filesystem::path> renderRowList(const std::vector<std::string>& titles,
                                                   const std::filesystem::path& folder,
                                                   const std::string& name) {
    platform::assertMainThread("ItemMenuRowVisibilityProbe.renderRowList");
    const auto font = platform::Fonts::systemFont(platform::Fonts::kSystemFontSize);
    const double rowHeight = font.size + 10;
    const double inset = 14;
    const double width = 320;
    const double height = rowHeight * static_cast<double>(titles.size()) + 28;
    // The row list: white, each title in black from the top down.
    auto list = std::make_shared<platform::View>(platform::Rect{{0, 0}, {width, height}});
    list->layer()->setBackgroundColor(platform::SRGBColor{1, 1, 1, 1});
    for (std::size_t index = 0; index < titles.size(); ++index) {
        const double top = inset + rowHeight * static_cast<double>(index);
        auto label = std::make_shared<platform::Label>(
            platform::Rect{{inset, height - top - rowHeight}, {width - 2 * inset, rowHeight}});
        label->setFont(font);
        label->setTextColor(platform::SRGBColor{0, 0, 0, 1});
        label->setText(titles[index]);
        list->addSubview(label);
    }
    const auto bitmap = list->snapshot(list->bounds(), 1.0);
    const auto bytes = platform::pngBytes(bitmap);
    if (!bytes) {
        return std::nullopt;
    }
    return writeProbeEvidence(folder, name, *bytes);
}

void runItemMenuRowVisibilityProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveRowVisibility, probe).detach();
}

} // namespace vorlane::probes
