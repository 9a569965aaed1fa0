// The browser profile badge probe.
#include "Probes/Rendering/BrowserProfileBadgeProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Engine/Rendering/BadgeKindSettings.h"
#include "Hosting/Files/LiveBrowserProfileStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/Images.h"
#include "Platform/UI/PngEncoding.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/ItemViewFacts.h"
#include "Probes/Seam/PresetReadings.h"
#include "Sources/Decorations/BrowserProfileBadgeDecoration.h"
#include "Sources/Decorations/BrowserProfileCatalog.h"
#include "Sources/Grouping/GroupingSettingsExtension.h"
#include "Vorlane/Controller/ControllerPorts.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

namespace vorlane::probes {

namespace BrowserProfileBadgeChecks {

namespace {

// Code points, which is how long a name reads for the names this looks for.
std::size_t characterCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    }));
}

} // namespace

std::string nameList(const std::vector<std::string>& names) {
    std::string text = "[";
    for (std::size_t index = 0; index < names.size(); ++index) {
        text += (index == 0 ? "\"" : ", \"") + names[index] + "\"";
    }
    return text + "]";
}

std::string badgeMapping(const ProfileBadges& badges) {
    if (badges.empty()) {
        return "[:]";
    }
    std::string text = "[";
    bool first = true;
    for (const auto& [identity, badge] : badges) {
        text += (first ? "\"" : ", \"") + identity + "\": \"" + badge + "\"";
        first = false;
    }
    return text + "]";
}

std::vector<std::string> profileNames(const std::vector<BrowserProfile>& catalog) {
    std::vector<std::string> names;
    for (const auto& profile : catalog) {
        names.push_back(profile.name);
    }
    return names;
}

ProfileBadges markInitials(const std::map<std::string, BrowserProfileMark>& marks) {
    ProfileBadges initials;
    for (const auto& [identity, mark] : marks) {
        initials.emplace(identity, mark.initials);
    }
    return initials;
}

std::size_t distinctTexts(const ProfileBadges& badges) {
    std::set<std::string> texts;
    for (const auto& [identity, text] : badges) {
        texts.insert(text);
    }
    return texts.size();
}

std::vector<WindowInfo> fixtureWindows(const std::map<std::string, BrowserProfileMark>& marks,
                                       const std::string& browserID) {
    std::vector<WindowInfo> windows;
    for (const auto& [identity, mark] : marks) {
        WindowInfo window;
        window.identity = ItemIdentity{identity};
        window.ownerBundleID = browserID;
        window.title = "browser window " + std::to_string(windows.size());
        windows.push_back(std::move(window));
    }
    return windows;
}

Judgement catalogReads(const std::vector<BrowserProfile>& catalog) {
    const auto detail = "profiles=" + nameList(profileNames(catalog));
    if (catalog.size() == 1) {
        return {Judgement::Outcome::unmeasured,
                "the catalog holds a single profile this run, " + detail};
    }
    return {catalog.size() >= BrowserProfilePolicy::minimumProfilesForABadge
                ? Judgement::Outcome::held
                : Judgement::Outcome::failed,
            detail};
}

Judgement oneProfileDrawsNothing(const std::vector<BrowserProfile>& catalog) {
    if (catalog.empty()) {
        return {Judgement::Outcome::unmeasured, "the catalog read empty this run"};
    }
    if (catalog.size() == 1) {
        return {Judgement::Outcome::unmeasured,
                "the catalog holds a single profile this run, so no pair can be drawn"};
    }
    const std::string title = "a page - a browser - " + catalog.front().name;
    const auto single = BrowserProfilePolicy::mark(title, {catalog[0]});
    const auto pair = BrowserProfilePolicy::mark(title, {catalog[0], catalog[1]});
    const bool holds = !single && pair;
    return {holds ? Judgement::Outcome::held : Judgement::Outcome::failed,
            "single=" + (single ? "initials=" + single->initials : std::string("nil")) +
                " pair=" + (pair ? pair->initials : std::string("<nil>"))};
}

bool isUtf8(std::string_view bytes) {
    std::size_t index = 0;
    while (index < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[index]);
        std::size_t length = 0;
        std::uint32_t point = 0;
        if (lead < 0x80) {
            ++index;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            point = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            point = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            point = lead & 0x07;
        } else {
            return false;
        }
        if (index + length > bytes.size()) {
            return false;
        }
        for (std::size_t next = 1; next < length; ++next) {
            const auto byte = static_cast<unsigned char>(bytes[index + next]);
            if ((byte & 0xC0) != 0x80) {
                return false;
            }
            point = (point << 6) | (byte & 0x3F);
        }
        // Overlong forms, surrogates and points past the last plane are not UTF-8.
        const std::uint32_t smallest = length == 3 ? 0x800 : length == 4 ? 0x10000 : 0x80;
        if (point < smallest || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) {
            return false;
        }
        index += length;
    }
    return true;
}

StorageFinding findProfileNames(std::string_view text, const std::vector<BrowserProfile>& catalog) {
    StorageFinding finding;
    for (const auto& profile : catalog) {
        for (const auto& name : BrowserProfilePolicy::displayNames(profile)) {
            if (characterCount(name) <= 3) {
                continue;
            }
            ++finding.checked;
            if (!finding.leaked && text.find(name) != std::string_view::npos) {
                finding.leaked = name;
            }
        }
    }
    return finding;
}

std::optional<std::string> excerptAround(std::string_view text, std::string_view needle) {
    const auto at = text.find(needle);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const auto from = at >= 40 ? at - 40 : 0;
    const auto to = std::min(text.size(), at + needle.size() + 200);
    return std::string(text.substr(from, to - from));
}

} // namespace BrowserProfileBadgeChecks

std::vector<std::string> profileBadgeTexts(const BoxItemView& view) {
    std::vector<std::string> texts;
    for (const auto& badge : inspection::placedBadgesOf(view)) {
        if (badge.kind() != BrowserProfileBadgeDecoration::badgeKind) {
            continue;
        }
        if (const auto* text = badge.value().as<CodableBadge::Value::Text>()) {
            texts.push_back(text->text);
        }
    }
    return texts;
}

namespace {

void addFirstBadge(ProfileBadges& badges, const BoxItemView& view) {
    const auto texts = profileBadgeTexts(view);
    if (!texts.empty()) {
        badges.emplace(inspection::factsOf(view).identity.token, texts.front());
    }
}

} // namespace

ProfileBadges drawnProfileBadges(const BarController& controller) {
    ProfileBadges badges;
    inspection::readEachItemView(controller, [&badges](const BoxItemView& view) {
        addFirstBadge(badges, view);
        inspection::readChildItemViews(
            view, [&badges](const BoxItemView& member) { addFirstBadge(badges, member); });
    });
    return badges;
}

ProfileBadges towerProfileBadges(const BarController& controller) {
    ProfileBadges badges;
    (void)inspection::readTowerCells(
        controller, [&badges](const BoxItemView& cell) { addFirstBadge(badges, cell); });
    return badges;
}

namespace BrowserProfileBadgeChecks {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view profileBadgeFinalTag = "BROWSER-PROFILE-BADGE";
constexpr platform::Duration settle = 400ms;
constexpr platform::Duration towerPoll = 15ms;
constexpr platform::Duration towerLimit = 1500ms;
constexpr platform::Duration dismissSettle = 300ms;
// How long the storage leg waits for the save the settings writes scheduled.
constexpr platform::Duration saveLimit = 2s;
constexpr double evidenceMargin = 12;
constexpr std::string_view noWindows = "no browser window was open this run";

void judge(ProbeReport& report, std::string_view criterion, const Judgement& judgement) {
    if (judgement.outcome == Judgement::Outcome::unmeasured) {
        report.unmeasured(criterion, judgement.text);
    } else {
        report.criterion(criterion, judgement.outcome == Judgement::Outcome::held, judgement.text);
    }
}

std::optional<DeclaredSettingsPane> unitPane(const BarController& bar) {
    for (const auto& pane : inspection::settingsPanes(bar)) {
        if (pane.extensionID == builtin::browserProfile) {
            return pane;
        }
    }
    return std::nullopt;
}

struct Evidence {
    ProbeReport* report = nullptr;
    std::optional<std::filesystem::path> folder;

    void write(const std::string& name, const platform::Bitmap& bitmap) const {
        if (!folder || bitmap.isEmpty()) {
            return;
        }
        const auto bytes = platform::pngBytes(bitmap);
        if (!bytes) {
            return;
        }
        const auto file = "browser-profile-" + name + ".png";
        const auto written = writeProbeEvidence(*folder, file, *bytes);
        if (!written) {
            // A failed write is told as such, never as a written image.
            report->fact("PROBE evidence: could not write " + (*folder / file).string());
            return;
        }
        const auto size = bitmap.pointSize();
        report->fact("PROBE evidence: " + written->string() +
                     " size=" + std::to_string(static_cast<long>(std::trunc(size.width))) + "x" +
                     std::to_string(static_cast<long>(std::trunc(size.height))));
    }
};

void captureTowerEvidence(const BarController& controller, const Evidence& evidence,
                          const std::string& name) {
    if (!evidence.folder) {
        return;
    }
    if (const auto picture = inspection::towerPicture(controller)) {
        evidence.write(name, *picture);
    }
}

bool carriesProfileBadge(const BoxItemView& view) {
    bool carries = !profileBadgeTexts(view).empty();
    inspection::readChildItemViews(view, [&carries](const BoxItemView& member) {
        carries = carries || !profileBadgeTexts(member).empty();
    });
    return carries;
}

void captureBarItemEvidence(const BarController& controller, const Evidence& evidence,
                            const std::string& name) {
    if (!evidence.folder) {
        return;
    }
    std::optional<platform::Bitmap> badged;
    inspection::readEachItemView(controller, [&badged](const BoxItemView& view) {
        if (!badged && carriesProfileBadge(view)) {
            badged = inspection::drawingOf(view);
        }
    });
    if (!badged) {
        evidence.report->fact(
            "PROBE evidence: no item view carried a profile badge, so no image was written for " +
            name);
        return;
    }
    // The view's picture over a dark ground with a margin round it, as the user would see the
    // badge against a dark bar; the bar itself is left as it is.
    const auto size = badged->pointSize();
    auto picture = platform::Bitmap::blank(static_cast<int>(size.width + 2 * evidenceMargin),
                                           static_cast<int>(size.height + 2 * evidenceMargin), 1.0);
    std::fill(picture.pixels.begin(), picture.pixels.end(), 0xFF333333u);
    platform::Images::draw(platform::Image(*badged), picture,
                           platform::Rect{{evidenceMargin, evidenceMargin}, size});
    evidence.write(name, picture);
}

platform::Task<void> driveProfileBadge(ProbeRun run) {
    ProbeReport report(run.output);
    auto& executor = *run.executor;
    const auto browser = browserProfileSetup(run.launch.environment);

    // 1-2: the real catalogue and the real windows' marks.
    std::vector<BrowserProfile> catalog;
    if (browser.catalog) {
        catalog = BrowserProfileCatalog(*browser.catalog).profiles();
    }
    report.fact("PROBE catalog: " + std::to_string(catalog.size()) + " profiles " +
                nameList(profileNames(catalog)));
    const auto desktop = run.desktop;
    const std::string browserID = browser.browserID;
    BrowserWindowTitles titles = [desktop, browserID] {
        if (!desktop.windowServer || !desktop.workspace) {
            return std::map<std::string, std::string>{};
        }
        return browserWindowTitles(*desktop.windowServer, *desktop.workspace, browserID);
    };
    const LiveBrowserProfileStore liveStore(browser.catalog.value_or(std::filesystem::path()),
                                            executor, titles);
    const auto marks = liveStore.marks();
    const auto expected = markInitials(marks);
    report.fact("PROBE live-marks: " + badgeMapping(expected));

    Evidence evidence{&report, std::nullopt};
    if (run.launch.has(browserProfileDirVariable)) {
        evidence.folder =
            probeEvidenceFolder(run.launch, browserProfileDirVariable, "browser-profile").folder;
    }

    // 3: the fixture bar over the mirrored windows, grouping by application on.
    const auto records = fixtureWindows(marks, browserID);
    auto windows = probeWindowsOf(records);
    auto spaces = probeSpaceOf("probe.space", records);
    const auto bar = co_await makeProbeBarController(windows, spaces, false);
    if (!bar) {
        report.failEarly(profileBadgeFinalTag, "the fixture bar could not be built",
                         run.output.restoreStores);
        co_return;
    }
    driving::setGrouping(*bar, true);
    co_await probePause(executor, settle);
    co_await refreshProbeBarUnlessDragging(bar);

    const auto pane = unitPane(*bar);
    report.criterion("the-unit-registers-its-own-settings-destination", pane.has_value(),
                     "title=" + (pane ? pane->page.title : std::string("<none>")));
    std::vector<std::string> kinds;
    for (const auto& descriptor : inspection::badgeKinds(*bar)) {
        kinds.push_back(descriptor.kind);
    }
    report.criterion("the-badge-kind-reaches-the-shared-badges-surface",
                     std::find(kinds.begin(), kinds.end(),
                               BrowserProfileBadgeDecoration::badgeKind) != kinds.end(),
                     "kinds=" + nameList(kinds));
    judge(report, "the-real-profile-catalog-reads", catalogReads(catalog));
    judge(report, "one-profile-draws-nothing-and-two-draw", oneProfileDrawsNothing(catalog));

    const auto finish = [&report, bar, output = run.output](bool reportTeardown) {
        probeBarStopper(bar)();
        if (reportTeardown) {
            const auto survivor = unitPane(*bar);
            report.criterion("teardown-withdraws-the-unit", !survivor.has_value(),
                             "survivor=" +
                                 (survivor ? survivor->page.title : std::string("<none>")));
        }
        if (output.restoreStores) {
            output.restoreStores();
        }
        std::string tail;
        if (!report.unmeasuredCriteria().empty()) {
            tail = " unmeasured=";
            for (std::size_t index = 0; index < report.unmeasuredCriteria().size(); ++index) {
                tail += (index == 0 ? "" : ",") + report.unmeasuredCriteria()[index];
            }
        }
        const bool passed = report.passed();
        report.endWith(
            std::string(passed ? "OK " : "FAIL ") + std::string(profileBadgeFinalTag) + " " +
                (passed ? std::string("every driven criterion held") : report.verdictDetail()) +
                tail,
            passed ? 0 : 1);
    };

    if (records.empty()) {
        report.unmeasured("a-browser-window-carries-a-badge-naming-its-profile", noWindows);
        report.unmeasured("two-windows-on-two-profiles-carry-two-different-badges", noWindows);
        report.unmeasured("the-badge-reaches-a-window-under-the-developer-s-own-grouping",
                          noWindows);
        finish(false);
        co_return;
    }

    // 9: the grouped leg, in the hover tower of the browser's item.
    std::optional<std::string> browserItem;
    inspection::readEachItemView(*bar, [&browserItem, &browserID](const BoxItemView& view) {
        if (browserItem) {
            return;
        }
        const auto facts = inspection::factsOf(view);
        if (AppTrait::bundleID(facts.traits) == browserID) {
            browserItem = facts.identity.token;
        }
    });
    const bool towers = inspection::readTowerCells(*bar, [](const BoxItemView&) {});
    if (!browserItem || !towers) {
        report.unmeasured("the-badge-reaches-a-window-under-the-developer-s-own-grouping",
                          "the browser's windows resolved to no folded item this run");
    } else {
        driving::openItemTower(*bar, *browserItem);
        const std::weak_ptr<BarController> weakBar = bar;
        const std::function<bool()> towerEmpty = [weakBar] {
            const auto held = weakBar.lock();
            std::size_t cells = 0;
            if (held) {
                (void)inspection::readTowerCells(*held, [&cells](const BoxItemView&) { ++cells; });
            }
            return cells == 0;
        };
        (void)co_await waitWhileLoading(executor, towerEmpty, towerLimit, towerPoll);
        const auto children = towerProfileBadges(*bar);
        report.criterion(
            "the-badge-reaches-a-window-under-the-developer-s-own-grouping", children == expected,
            "children=" + badgeMapping(children) + " expected=" + badgeMapping(expected));
        captureTowerEvidence(*bar, evidence, "grouped");
        driving::dismissTower(*bar);
        co_await probePause(executor, dismissSettle);
    }

    // 10-11: the flat leg, every window on the bar on its own.
    driving::writeSetting(*bar, builtin::groupingSettings,
                          std::string(GroupingSettingsExtension::groupByAppSettingsKey), "false");
    co_await probePause(executor, settle);
    co_await refreshProbeBarUnlessDragging(bar);
    const auto drawn = drawnProfileBadges(*bar);
    report.criterion("a-browser-window-carries-a-badge-naming-its-profile", drawn == expected,
                     "drawn=" + badgeMapping(drawn) + " expected=" + badgeMapping(expected));
    captureBarItemEvidence(*bar, evidence, "flat");
    const auto profiles = distinctTexts(expected);
    if (expected.size() < 2 || profiles < 2) {
        report.unmeasured("two-windows-on-two-profiles-carry-two-different-badges",
                          "the open browser windows resolved to " + std::to_string(profiles) +
                              " distinct profile(s) this run");
    } else {
        report.criterion("two-windows-on-two-profiles-carry-two-different-badges",
                         distinctTexts(drawn) >= 2, "drawn=" + badgeMapping(drawn));
    }

    // 12: the badge turned off.
    driving::writeSetting(
        *bar, builtin::browserProfile,
        BadgeKindSettings::visibilityKey(BrowserProfileBadgeDecoration::badgeKind), "false");
    co_await probePause(executor, settle);
    co_await refreshProbeBarUnlessDragging(bar);
    const auto afterOff = drawnProfileBadges(*bar);
    report.criterion("turning-it-off-clears-every-badge", afterOff.empty(),
                     "drawn=" + badgeMapping(afterOff));

    // 13: what the two writes stored. The save they scheduled runs on a later turn; the file is
    // read once it has.
    const std::weak_ptr<const BarController> watched = bar;
    const std::function<bool()> saving = [watched] {
        const auto held = watched.lock();
        return held && inspection::saveScheduled(*held);
    };
    const bool saved = co_await waitWhileLoading(executor, saving, saveLimit);
    const auto bytes = ConfigStore::read(ConfigStore::url());
    const std::string text = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    if (!saved) {
        report.criterion("nothing-this-feature-stores-names-a-profile", false,
                         "the settings save had not run after 2 s");
    } else if (!bytes || !isUtf8(text)) {
        report.criterion("nothing-this-feature-stores-names-a-profile", false,
                         "the redirected configuration file could not be read back as text");
    } else {
        const auto finding = findProfileNames(text, catalog);
        report.criterion("nothing-this-feature-stores-names-a-profile", !finding.leaked,
                         finding.leaked ? "leaked=" + *finding.leaked
                                        : "checked=" + std::to_string(finding.checked) +
                                              " names, bytes=" + std::to_string(text.size()));
        const auto excerpt = excerptAround(text, builtin::browserProfile);
        report.fact(
            "PROBE config-excerpt: " +
            excerpt.value_or("the extension id never appears in the written config at all"));
    }

    // 15: teardown and verdict.
    finish(true);
}

} // namespace

} // namespace BrowserProfileBadgeChecks

void runBrowserProfileBadgeProbe(const ProbeRun& probe) {
    using namespace BrowserProfileBadgeChecks;
    platform::spawn(*probe.executor, &driveProfileBadge, probe).detach();
}

} // namespace vorlane::probes
