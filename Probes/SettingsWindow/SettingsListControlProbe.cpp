/*
 * Checks the settings window's list controls on fixture data, and separately draws a picture of
 * the row menus. For the list check, a table of cases pairs each kind of list with a feed and the
 * expected rows, reset button and drag format; each case builds its control, measures it and
 * reports a criterion. The row verbs of extensions and groups are then checked on the same
 * fixtures, and all results join in one verdict. The menu picture is an entry of its own that
 * shares the feed helpers but not the cases. Both entries must run on the main thread.
 */
#include "Probes/SettingsWindow/SettingsListControlProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Extensions/ExtensionsManagerPage.h"
#include "Hosting/Interaction/GroupAppearanceRegistry.h"
#include "Hosting/Interaction/GroupMembershipExtension.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/AtomicFile.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/SettingsWindow/SettingsListFixture.h"
#include "Probes/SettingsWindow/SettingsListVerbChecks.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vorlane::probes {

using namespace settings_list;

namespace {

// The most rows a list may show at full height; from the ninth row on its scroll area is expected
// to be capped.
constexpr int maximumVisibleRows = 8;

enum class ListKind { sections, strategies, focus, extensions, groups };

// One list to build and what must be measured on it. The tag names the case in the report lines,
// the criterion and the picture's file name, so it has to be unique among the cases.
struct ListCase {
    std::string tag;
    ListKind kind;
    std::string key;
    int expectedRows = 0;
    bool expectsReset = false;
    bool expectsDrag = false;
    inspection::SettingsListFeed feed;
};

// The key selects which list control is built, so these strings must match the keys the settings
// window resolves. The last two come from the code that declares those lists.
std::string keyOf(ListKind kind) {
    switch (kind) {
    case ListKind::sections:
        return "sectionOverview";
    case ListKind::strategies:
        return "compactionStrategyList";
    case ListKind::focus:
        return "focusExclusionList";
    case ListKind::extensions:
        return std::string(ExtensionsManagerSettingsPage::listViewKey);
    case ListKind::groups:
        return std::string(GroupMembershipExtension::groupSettingsListViewKey);
    }
    return {};
}

// Every kind has a normal and a tall case, and extensions and groups also an empty one. The feed
// carries rows for the other kinds too, while the expected count covers only the case's own list.
// The plain strategies case expects a literal 3 rather than the size of a fixture list, so a
// change in what that list shows needs the number changed as well.
std::vector<ListCase> listCases(const ListFixtures& f) {
    // Groups are projected once, and the same projected rows give both the feed and the expected
    // count, so the two can't drift apart.
    const auto groups = projectGroups(f.groups);
    const auto tallGroups = projectGroups(f.tallGroups);
    const auto count = [](const auto& list) { return static_cast<int>(list.size()); };
    // Takes the key from the kind, so a case can't pair a kind with another kind's key.
    const auto make = [](std::string tag, ListKind kind, int rows, bool reset, bool drag,
                         inspection::SettingsListFeed feed) {
        return ListCase{std::move(tag), kind, keyOf(kind), rows, reset, drag, std::move(feed)};
    };
    return {
        make("sections", ListKind::sections, count(f.sections), true, true,
             makeListFeed(f.sections, f.strategies, {}, groups, f.installs)),
        make("sections-tall", ListKind::sections, count(f.tallSections), true, true,
             makeListFeed(f.tallSections, f.strategies, {}, {}, f.installs)),
        make("strategies", ListKind::strategies, 3, false, true,
             makeListFeed(f.sections, f.strategies, {}, groups, f.installs)),
        make("strategies-tall", ListKind::strategies, count(f.tallStrategies), false, true,
             makeListFeed(f.sections, f.tallStrategies, {}, {}, f.installs)),
        make("focus", ListKind::focus, count(f.focusRows), false, false,
             makeListFeed(f.sections, f.strategies, f.focusRows, {}, f.installs)),
        make("focus-tall", ListKind::focus, count(f.tallFocusRows), false, false,
             makeListFeed(f.sections, f.strategies, f.tallFocusRows, {}, f.installs)),
        make("extensions", ListKind::extensions, count(f.installs), false, false,
             makeListFeed(f.sections, f.strategies, {}, groups, f.installs)),
        make("extensions-tall", ListKind::extensions, count(f.tallInstalls), false, false,
             makeListFeed(f.sections, f.strategies, {}, {}, f.tallInstalls)),
        make("extensions-empty", ListKind::extensions, 0, false, false,
             makeListFeed(f.sections, f.strategies, {}, {}, {})),
        make("groups", ListKind::groups, count(groups), false, false,
             makeListFeed(f.sections, f.strategies, {}, groups, f.installs)),
        make("groups-tall", ListKind::groups, count(tallGroups), false, false,
             makeListFeed(f.sections, f.strategies, {}, tallGroups, f.installs)),
        make("groups-empty", ListKind::groups, 0, false, false,
             makeListFeed(f.sections, f.strategies, {}, {}, {})),
    };
}

// Returns a copy of the first match in page order, so the result stays valid when the page passed
// in is a temporary, as it is for the groups.
std::optional<SettingsList> firstListOf(const SettingsPage& page, const std::string& key) {
    for (const auto& section : page.sections) {
        for (const auto& row : section.rows) {
            if (const auto* list = row.control<SettingsList>(); list && list->key == key) {
                return *list;
            }
        }
    }
    return std::nullopt;
}

// The list a case's control is built for: the Extensions page's own list, the saved groups'
// list as the Manual Groups extension declares it (with its empty state), else one made for the
// case.
std::optional<SettingsList> declaredList(const ListCase& c) {
    // Looks only at the first row of the page's first section. If no list stands there, the code
    // falls through to the made list at the end.
    if (c.kind == ListKind::extensions) {
        const auto page = ExtensionsManagerSettingsPage::page();
        if (!page.sections.empty() && !page.sections.front().rows.empty()) {
            if (const auto* list = page.sections.front().rows.front().control<SettingsList>()) {
                return *list;
            }
        }
    }
    // Here there is no fallback: if the extension's page declares no list under the key, the
    // result is empty and the case fails as not declared.
    if (c.kind == ListKind::groups) {
        const GroupMembershipExtension groups(builtin::groupMembership,
                                              std::make_shared<GroupAppearanceRegistry>());
        return firstListOf(groups.settingsPage(), c.key);
    }
    // The label made here is also what the control's accessible name is compared with, for example
    // "Probe focus-tall".
    SettingsList list;
    list.key = c.key;
    list.label = "Probe " + c.tag;
    list.caption = "Drag to reorder.";
    list.reorders = c.expectsDrag;
    if (c.expectsReset) {
        list.action = SettingsListAction{"Reset", std::nullopt};
    }
    return list;
}

// Cuts the fraction off for the report lines only; the checks use the full values.
std::string whole(double value) {
    return std::to_string(static_cast<long long>(value));
}

// The two early returns print a LIST line but record no criterion, so the returned false is what
// carries their failure into the verdict.
bool runCase(const ListCase& c, const std::optional<std::filesystem::path>& folder,
             ProbeReport& report) {
    const auto declared = declaredList(c);
    if (!declared) {
        report.fact("LIST: " + c.tag + " key=" + c.key + " declared=false");
        return false;
    }
    const auto measured =
        inspection::measuredSettingsList(*declared, c.feed, std::nullopt, folder.has_value());
    if (!measured) {
        report.fact("LIST: " + c.tag + " key=" + c.key + " resolved=false");
        return false;
    }
    // Starts out true so that a list without a height reading, or without rows, isn't failed for a
    // ceiling that can't be worked out.
    bool ceilingHolds = true;
    if (measured->ceiling && measured->rows >= 1) {
        const auto& reading = *measured->ceiling;
        const auto ceiling = listCeiling(measured->rows, reading.rowHeight, reading.rowSpacing,
                                         reading.scrollHeight);
        ceilingHolds = ceiling.holds();
        report.fact("CEILING: " + c.tag + " rows=" + std::to_string(measured->rows) + " scroll=" +
                    whole(reading.scrollHeight) + " unbounded=" + whole(ceiling.unbounded) +
                    " capped=" + truthText(ceiling.capped) +
                    " expected=" + truthText(ceiling.expected) + " ok=" + truthText(ceilingHolds));
    }
    // A case that expects no rows must show the empty state exactly when the declared list has
    // one. A case with rows must never show it.
    const bool emptyHolds = c.expectedRows == 0
                                ? measured->emptyStateShown == declared->emptyState.has_value()
                                : !measured->emptyStateShown;
    // Counts are compared for equality, so a surplus table, reset button or drag format fails the
    // case just as a missing one does.
    const bool passed = measured->tables == 1 && measured->rows == c.expectedRows &&
                        measured->resetButtons == (c.expectsReset ? 1 : 0) &&
                        measured->accessibleName == declared->label &&
                        measured->dragFormats == (c.expectsDrag ? 1 : 0) && emptyHolds &&
                        ceilingHolds;
    report.fact("LIST: " + c.tag + " tables=" + std::to_string(measured->tables) +
                " rows=" + std::to_string(measured->rows) + "/" + std::to_string(c.expectedRows) +
                " action=" + std::to_string(measured->resetButtons) +
                " drag=" + std::to_string(measured->dragFormats) +
                " empty=" + truthText(measured->emptyStateShown) + " ax=\"" +
                measured->accessibleName + "\" ok=" + truthText(passed));
    // Heights are printed to help explain a failure and don't affect the result. Here "needed" is
    // the rows times the row height without the spacing, unlike the ceiling's unbounded height.
    if (const auto& g = measured->geometry) {
        report.fact("GEOM: " + c.tag + " scroll=" + whole(g->scrollHeight) +
                    " clip=" + whole(g->clipHeight) + " header=" + whole(g->headerHeight) +
                    " table=" + whole(g->tableHeight) + " rowHeight=" + whole(g->rowHeight) +
                    " rows=" + std::to_string(g->rows) +
                    " needed=" + whole(g->rows * g->rowHeight));
    }
    // A picture that can't be written only drops the image line; the case keeps its result.
    if (folder && measured->png) {
        if (const auto written =
                writeProbeEvidence(*folder, "list-" + c.tag + ".png", *measured->png)) {
            report.fact("LIST: " + c.tag + " image=" + written->string() +
                        " size=" + whole(measured->width) + "x" + whole(measured->height));
        }
    }
    report.criterion("settings-list-" + c.tag, passed);
    return passed;
}

} // namespace

ListCeiling listCeiling(int rows, double rowHeight, double rowSpacing, double scrollHeight) {
    ListCeiling ceiling;
    ceiling.unbounded = (rowHeight + rowSpacing) * rows;
    ceiling.capped = scrollHeight < ceiling.unbounded - 1;
    ceiling.expected = rows > maximumVisibleRows;
    return ceiling;
}

void runSettingsListControlProbe(const ProbeRun& run) {
    platform::assertMainThread("runSettingsListControlProbe");
    ProbeReport report(run.output);
    std::optional<std::filesystem::path> folder;
    // Pictures are optional. A named folder that can't be used ends the run with status 2 before
    // any case is measured.
    if (run.launch.has(settingsListFolderVariable)) {
        const auto evidence =
            probeEvidenceFolder(run.launch, settingsListFolderVariable, "settings-list");
        if (!evidence.folder) {
            report.endWith("SETTINGS LIST PROBE: UNMEASURED (" + evidence.missingReason() + ")", 2);
            return;
        }
        folder = evidence.folder;
    }
    const auto fixtures = listFixtures();
    bool casesPassed = true;
    for (const auto& c : listCases(fixtures)) {
        // The call stands left of the && so that every case runs and reports even after an earlier
        // one has failed.
        casesPassed = runCase(c, folder, report) && casesPassed;
    }
    // Both verb checks run in statements of their own, ahead of the combined verdict, so a failure
    // in one doesn't keep the other from reporting.
    const bool verbs = checkExtensionRowVerbs(fixtures.installs, report);
    report.criterion("settings-list-extension-verbs", verbs);
    const bool groupVerbs = checkGroupRowVerbs(projectGroups(fixtures.groups), report);
    report.criterion("settings-list-group-verbs", groupVerbs);
    report.fact("LIST: control=SettingsListView");
    const bool passed = casesPassed && verbs && groupVerbs;
    report.endWith(passed ? "SETTINGS LIST PROBE: OK" : "SETTINGS LIST PROBE: FAIL",
                   passed ? 0 : 1);
}

// Goes from two made-up records through the real menu items to one picture, then writes it and
// reads it back. Each step that fails ends the run at once, so later steps can rely on the earlier
// results.
void runRowMenuImageProbe(const ProbeRun& run) {
    platform::assertMainThread("runRowMenuImageProbe");
    ProbeReport report(run.output);
    const auto out = run.launch.variable(rowMenuImageOutVariable);
    if (!out) {
        report.endWith("FAIL EXT-ROW-MENU-IMAGE no output path named", 1);
        return;
    }
    const std::filesystem::path path(*out);
    // Without the variable the run has already failed; a value that is empty or relative ends it
    // as unmeasured instead. An absolute path keeps the result independent of the working
    // directory.
    if (out->empty() || !path.is_absolute()) {
        report.finishUnmeasured("EXT-ROW-MENU-IMAGE",
                                std::string(rowMenuImageOutVariable) +
                                    " must name an absolute file path, not \"" + *out + "\"");
        return;
    }
    InstalledExtension bundled;
    bundled.id = "e.bundled";
    bundled.name = "Built-in Clock";
    bundled.trust = TrustClass::classA;
    bundled.isEnabled = true;
    bundled.userMayDisable = true;
    bundled.status = ActivationStatus::active();
    // Starts as a copy, so the two records differ only in id, name, trust class and image path.
    // Any difference between their menus comes from those fields.
    InstalledExtension normal = bundled;
    normal.id = "e.normal";
    normal.name = "Weather Widget";
    normal.trust = TrustClass::classB;
    normal.imageURL = "/tmp/e.normal";
    const std::vector<InstalledExtension> records{bundled, normal};
    // The same records fill both the stub host's rows and the feed, so the window calls and the
    // list speak of the same ids.
    auto host = std::make_shared<StubListHost>();
    for (const auto& record : records) {
        host->rows.push_back(listRow(record));
    }
    const auto controls = inspection::settingsListControls(
        ExtensionsManagerSettingsPage::listViewKey, makeListFeed({}, {}, {}, {}, records),
        windowCallsOf(host));
    if (!controls) {
        report.endWith("FAIL EXT-ROW-MENU-IMAGE controls did not resolve", 1);
        return;
    }
    std::vector<std::pair<std::string, std::vector<std::string>>> sections;
    // The second text of each pair is the id the menu is asked for and must equal a record's id
    // above; the first is only the heading in the picture.
    for (const auto& [title, row] : std::vector<std::pair<std::string, std::string>>{
             {"Built-in Clock (bundled, no on-disk image)", "e.bundled"},
             {"Weather Widget (on-disk, keeps its verbs)", "e.normal"}}) {
        std::vector<std::string> lines;
        for (const auto& item : controls->menuItems(row)) {
            lines.push_back(item.title);
        }
        // Printed before the next line moves the titles away; after the move the list could no
        // longer be relied on to hold them.
        report.fact("EXT-ROW-MENU-IMAGE: " + row + " items=" + quotedTexts(lines));
        sections.emplace_back(title, std::move(lines));
    }
    const auto picture = inspection::rowMenuSectionsPicture(sections);
    if (!picture.png) {
        report.endWith("FAIL EXT-ROW-MENU-IMAGE " + picture.failure, 1);
        return;
    }
    // The write reports failure by throwing. Catching it here turns the error into a failed
    // criterion and a verdict line that carries its text.
    try {
        platform::writeFileAtomically(path, *picture.png);
    } catch (const std::exception& error) {
        report.criterion("ext-row-menu-image-written", false);
        report.endWith(std::string("FAIL EXT-ROW-MENU-IMAGE could not write png: ") + error.what(),
                       1);
        return;
    }
    // The limit is one byte more than the picture, which leaves room to notice a file that is
    // longer than what was written. Links are followed, so an output path that is a link can be
    // read back too.
    const auto back =
        platform::readRegularFile(path, picture.png->size() + 1, platform::SymbolicLinks::follow);
    // The run passes only if the file could be read and equals the picture byte for byte; a write
    // that didn't throw is not enough.
    const bool written = back && *back == *picture.png;
    report.criterion("ext-row-menu-image-written", written,
                     written ? "" : "the file does not read back as the picture written");
    report.endWith(written ? "OK EXT-ROW-MENU-IMAGE wrote " + *out
                           : "FAIL EXT-ROW-MENU-IMAGE could not write png: the file does not read "
                             "back as written",
                   written ? 0 : 1);
}

} // namespace vorlane::probes
