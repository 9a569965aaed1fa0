#include "Probes/SettingsWindow/SettingsSubpageProbe.h"

#include "Engine/Configuration/DeclaredSettingsPaneRegistry.h"
#include "Engine/Contributions/BadgeKindUnionRegistry.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Loading/ExtensionLoader.h"
#include "Hosting/Extensions/BundledExtensionCandidates.h"
#include "Hosting/Settings/OwnedSettingsSection.h"
#include "Hosting/Settings/SettingsFormLayout.h"
#include "Hosting/Settings/SettingsHostModel.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Rendering/BadgeDestinationsProbe.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/SettingsWindow/ProbeSettingsHost.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

namespace vorlane::probes {

namespace {

using Chrome = BundledChromeStrategyExtension;
constexpr int sidebarWidth = 240;
constexpr int sidebarHeight = 560;
constexpr int partWidth = 700;
constexpr int partHeight = 900;

const std::vector<std::string>& expectedParts() {
    static const std::vector<std::string> parts{"Placement", "Size and spacing", "Content",
                                                "Reveal",    "Desktops",         "Behavior"};
    return parts;
}

const std::set<std::string>& calibrationKeys() {
    static const std::set<std::string> keys{std::string(Chrome::iconSizeConfigKey),
                                            std::string(Chrome::itemGapModifierConfigKey),
                                            std::string(Chrome::crossPadConfigKey),
                                            std::string(Chrome::endPadConfigKey),
                                            std::string(Chrome::wallMinimumConfigKey),
                                            std::string(Chrome::containerPadMinimumConfigKey)};
    return keys;
}

const std::set<std::string>& kindWords() {
    static const std::set<std::string> words{"appearance", "behavior", "behaviour", "looks"};
    return words;
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string truth(bool value) {
    return value ? "true" : "false";
}

std::vector<SettingsSection> ownedSections(const std::vector<OwnedSettingsSection>& owned) {
    std::vector<SettingsSection> sections;
    for (const auto& section : owned) {
        sections.push_back(section.section);
    }
    return sections;
}

// The bar's own built-ins that declare settings pages, loaded into registries of the probe's
// own; only their panes are kept.
ProbeSettingsHost loadSubpageFixture() {
    auto fixture = makeProbeSettingsHost();
    // Whatever a load answers, the panes that did register are what the probe judges.
    (void)fixture.loader->load(BundledExtensionCandidates::chrome(builtin::chrome, ChromeConfig{}));
    (void)fixture.loader->load(BundledExtensionCandidates::tower(builtin::hoverTower));
    (void)fixture.loader->load(BundledExtensionCandidates::flexLayout(builtin::flexLayout));
    return fixture;
}

std::vector<SettingsRenderedDestination> partsOf(const SettingsHostModel& model,
                                                 const std::string& pageTitle) {
    std::vector<SettingsRenderedDestination> parts;
    for (const auto& destination : model.destinations()) {
        if (destination.parentTitle && *destination.parentTitle == pageTitle) {
            parts.push_back(destination);
        }
    }
    return parts;
}

std::vector<std::string> titlesOf(const std::vector<SettingsRenderedDestination>& parts) {
    std::vector<std::string> titles;
    for (const auto& part : parts) {
        titles.push_back(part.title);
    }
    return titles;
}

bool contains(const std::vector<std::string>& items, const std::string& item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

std::optional<std::string> crumbOf(const SettingsRenderedDestination& part,
                                   const SettingsHostModel& model) {
    for (const auto& owned : part.sections) {
        if (owned.section.rows.empty()) {
            continue;
        }
        const auto& label = owned.section.rows.front().searchLabel();
        for (const auto& result : model.searchResults(label)) {
            if (result.destinationID == part.id) {
                return result.path();
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

void kindNamedGroups(const SettingsHostModel::SidebarNodes& nodes,
                     std::vector<std::string>& titles) {
    for (const auto& node : nodes) {
        if (!node->children().empty() && kindWords().contains(lowered(node->entry().title))) {
            titles.push_back(node->entry().title);
        }
        kindNamedGroups(node->children(), titles);
    }
}

bool writePicture(const std::optional<std::filesystem::path>& folder, const std::string& name,
                  const std::optional<std::vector<std::uint8_t>>& png) {
    if (!folder || !png) {
        return false;
    }
    return writeProbeEvidence(*folder, name, *png).has_value();
}

} // namespace

std::vector<std::string> subpageSectionKeys(const std::vector<SettingsSection>& sections) {
    return settingsSectionRowKeys(sections);
}

bool crumbsLieUnder(const std::vector<std::string>& crumbs, const std::string& pageTitle) {
    const std::string prefix = pageTitle + " > ";
    return std::all_of(crumbs.begin(), crumbs.end(),
                       [&](const std::string& crumb) { return crumb.starts_with(prefix); });
}

std::string subpagePartFileName(const std::string& title) {
    std::string slug = lowered(title);
    std::replace(slug.begin(), slug.end(), ' ', '-');
    std::replace(slug.begin(), slug.end(), '/', '-');
    return "subpages-part-" + slug + ".png";
}

void runSettingsSubpageProbe(const ProbeRun& run) {
    platform::assertMainThread("runSettingsSubpageProbe");
    ProbeReport report(run.output);
    const auto stored = readStoredChromeValues(report, "SUBPAGES", "controls render");
    const auto fixture = loadSubpageFixture();

    std::optional<DeclaredSettingsPane> chromePane;
    for (const auto& pane : fixture.panes->allPanes()) {
        if (pane.extensionID == builtin::chrome) {
            chromePane = pane;
            break;
        }
    }
    if (!chromePane) {
        report.endWith("SUBPAGES: FAIL the bar extension registered no page", 1);
        return;
    }
    const SettingsPage& page = chromePane->page;

    const auto storedValue = [stored](const std::string& extensionID,
                                      const std::string& key) -> std::optional<std::string> {
        if (!stored || extensionID != builtin::chrome) {
            return std::nullopt;
        }
        const auto found = stored->find(key);
        return found == stored->end() ? std::nullopt : std::optional<std::string>(found->second);
    };
    const auto autoHideValue = [storedValue](const std::string& extensionID,
                                             const std::string& key) -> std::optional<std::string> {
        if (key == Chrome::normalPresenceConfigKey) {
            return std::string("autoHide");
        }
        return storedValue(extensionID, key);
    };
    const auto currentValue = [&](const std::string& key) -> std::optional<std::string> {
        if (auto value = storedValue(builtin::chrome, key)) {
            return value;
        }
        return SettingsFormLayout::declaredDefault(key, page);
    };

    const auto model =
        probeSettingsModel(fixture.panes, inspection::settingsHostPages({}), storedValue);

    std::vector<std::string> tree;
    for (const auto& node : model->sidebarNodes()) {
        tree.push_back(describeSidebarNode(*node));
    }
    report.fact("SUBPAGES: tree=" + quotedBadgeList(tree));

    const auto parts = partsOf(*model, page.title);
    std::vector<std::string> declared;
    for (const auto& subpage : page.subpages) {
        declared.push_back(subpage.title);
    }
    const bool ruled = declared == expectedParts();
    const auto partTitles = titlesOf(parts);
    std::vector<std::string> withheld;
    for (const auto& title : declared) {
        if (!contains(partTitles, title)) {
            withheld.push_back(title);
        }
    }
    std::vector<std::string> expectedPresentation;
    for (const auto& title : expectedParts()) {
        if (!contains(withheld, title)) {
            expectedPresentation.push_back(title);
        }
    }
    const bool partsPresented = partTitles == expectedPresentation;
    const auto firstChild = model->firstChild(builtin::chrome);
    const bool defers = !firstChild && parts.empty() ? true
                                                     : (firstChild && !parts.empty() &&
                                                        firstChild->title == parts.front().title);

    auto declaredKeys = subpageSectionKeys(page.allSections());
    std::vector<std::string> renderedKeys;
    for (const auto& subpage : page.subpages) {
        const auto keys = subpageSectionKeys(subpage.sections);
        renderedKeys.insert(renderedKeys.end(), keys.begin(), keys.end());
    }
    std::sort(declaredKeys.begin(), declaredKeys.end());
    std::sort(renderedKeys.begin(), renderedKeys.end());
    const bool conserved = declaredKeys == renderedKeys;
    const bool unique = std::set<std::string>(renderedKeys.begin(), renderedKeys.end()).size() ==
                        renderedKeys.size();

    report.fact("SUBPAGES: declared=" + quotedBadgeList(declared) + " ruled=" + truth(ruled));
    report.fact("SUBPAGES: parts=" + quotedBadgeList(partTitles) +
                " withheld=" + quotedBadgeList(withheld));
    report.fact("SUBPAGES: partsPresented=" + truth(partsPresented) +
                " pageDefersToFirstPart=" + truth(defers));
    std::vector<std::string> sectionCounts;
    for (const auto& part : parts) {
        sectionCounts.push_back(part.title + ":" + std::to_string(part.sections.size()));
    }
    report.fact("SUBPAGES: sections=" + quotedBadgeList(sectionCounts));
    report.fact("SUBPAGES: keysDeclared=" + std::to_string(declaredKeys.size()) +
                " keysRendered=" + std::to_string(renderedKeys.size()) +
                " conserved=" + truth(conserved) + " unique=" + truth(unique));

    std::vector<std::string> calibrationOn;
    for (const auto& part : parts) {
        const auto keys = subpageSectionKeys(ownedSections(part.sections));
        if (std::any_of(keys.begin(), keys.end(),
                        [](const std::string& key) { return calibrationKeys().contains(key); })) {
            calibrationOn.push_back(part.title);
        }
    }
    const bool shared = calibrationOn == std::vector<std::string>{"Size and spacing"};
    report.fact("SUBPAGES: calibrationOn=" + quotedBadgeList(calibrationOn) +
                " shared=" + truth(shared) + " values=" + std::to_string(calibrationKeys().size()));

    std::vector<std::string> kindNamed;
    kindNamedGroups(model->sidebarNodes(), kindNamed);
    std::vector<std::string> elsewhere;
    for (const auto& destination : model->destinations()) {
        const bool isPart = destination.parentTitle && *destination.parentTitle == page.title;
        if (isPart || destination.id == builtin::chrome) {
            continue;
        }
        if (std::any_of(destination.sections.begin(), destination.sections.end(),
                        [](const OwnedSettingsSection& owned) {
                            return owned.extensionID == builtin::chrome;
                        })) {
            elsewhere.push_back(destination.title);
        }
    }
    report.fact("SUBPAGES: kindNamedRows=" + quotedBadgeList(kindNamed) +
                " barSectionsComposedElsewhere=" + quotedBadgeList(elsewhere));

    std::vector<std::string> crumbs;
    for (const auto& part : parts) {
        if (auto crumb = crumbOf(part, *model)) {
            report.fact("SUBPAGES: crumb=" + *crumb);
            crumbs.push_back(*crumb);
        }
    }
    const bool crumbsOk = crumbs.size() == parts.size() && crumbsLieUnder(crumbs, page.title);

    std::vector<std::string> visibleCounts;
    bool noEmptyPart = true;
    for (const auto& part : parts) {
        int visible = 0;
        for (const auto& owned : part.sections) {
            for (const auto& row : owned.section.rows) {
                if (!row.visibility() || row.visibility()->isSatisfied(currentValue)) {
                    ++visible;
                }
            }
        }
        noEmptyPart = noEmptyPart && visible >= 1;
        visibleCounts.push_back(part.title + ":" + std::to_string(visible));
    }
    report.fact("SUBPAGES: visibleRows=" + quotedBadgeList(visibleCounts) +
                " noEmptyPart=" + truth(noEmptyPart));

    const auto autoHideModel = std::make_shared<const SettingsHostModel>(
        fixture.panes, std::vector<std::string>{}, std::vector<std::string>{},
        inspection::settingsHostPages({}), autoHideValue);
    const auto autoHideTitles = titlesOf(partsOf(*autoHideModel, page.title));
    bool withheldReturns = true;
    for (const auto& title : withheld) {
        if (!contains(autoHideTitles, title)) {
            withheldReturns = false;
            report.fact("SUBPAGES: NO DESTINATION: " + title);
        }
    }
    report.fact("SUBPAGES: withAutoHideOn parts=" + quotedBadgeList(autoHideTitles) +
                " withheldReturns=" + truth(withheldReturns));

    // The pictures go only where the entry names a folder: without one the run cannot show
    // what it judged, and fails.
    std::optional<std::filesystem::path> folder;
    if (run.launch.variable(subpagesFolderVariable)) {
        const auto evidence = probeEvidenceFolder(run.launch, subpagesFolderVariable, "subpages");
        folder = evidence.folder;
    }
    bool picturesOk =
        writePicture(folder, "subpages-sidebar.png",
                     inspection::settingsSidebarPNG(model, sidebarWidth, sidebarHeight));
    for (const auto& part : parts) {
        const auto drawing = inspection::settingsPageDrawing(part.id, part.title, part.sections,
                                                             storedValue, partWidth, partHeight);
        picturesOk =
            writePicture(folder, subpagePartFileName(part.title), drawing.png) && picturesOk;
    }

    const bool pass = ruled && partsPresented && defers && conserved && unique && shared &&
                      kindNamed.empty() && elsewhere.empty() && crumbsOk && noEmptyPart &&
                      withheldReturns && picturesOk;
    report.endWith(pass ? "SUBPAGES: PASS" : "SUBPAGES: FAIL", pass ? 0 : 1);
}

} // namespace vorlane::probes
