// The pane sweep probe.
#include "Probes/SettingsWindow/PaneSweepProbe.h"

#include "Engine/Configuration/SettingsPage.h"
#include "Engine/Configuration/SettingsRow.h"
#include "Engine/Loading/ActivationStatus.h"
#include "Hosting/Settings/SettingsFormLayout.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/BarMedia/BackgroundPageProbeSupport.h"
#include "Probes/Kit/InertProbeBar.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Support/SystemFontTextWidth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <optional>
#include <span>

namespace vorlane::probes {

namespace {

constexpr std::string_view verdictName = "PANE SWEEP PROBE: ";

// Only the failed load carries a message of its own; the other cases give fixed text. The last
// branch takes every case not named above it, so a case added to ActivationStatus would read
// "awaiting consent" until it gets its own branch.
std::string statusText(const ActivationStatus& status) {
    return status.visit([](const auto& value) -> std::string {
        using Case = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<Case, ActivationStatus::FailedToLoad>) {
            return "failed to load: " + value.message;
        } else if constexpr (std::is_same_v<Case, ActivationStatus::Active>) {
            return "active";
        } else if constexpr (std::is_same_v<Case, ActivationStatus::Inactive>) {
            return "inactive";
        } else if constexpr (std::is_same_v<Case, ActivationStatus::CrashedOnActivate>) {
            return "crashed on activation";
        } else if constexpr (std::is_same_v<Case, ActivationStatus::MissingLocalization>) {
            return "no English strings";
        } else if constexpr (std::is_same_v<Case, ActivationStatus::Quarantined>) {
            return "quarantined";
        } else {
            return "awaiting consent";
        }
    });
}

// Keeps the destination's section order and drops whatever else each entry holds beside its
// section, which is the form the renderer and SettingsPage take.
std::vector<SettingsSection> paneSections(const SettingsRenderedDestination& destination) {
    std::vector<SettingsSection> sections;
    for (const auto& owned : destination.sections) {
        sections.push_back(owned.section);
    }
    return sections;
}

// The width of the widest label drawn in the application's font, truncated toward zero.
long widestLabelWidth(const std::vector<std::string>& labels) {
    // Starting from zero makes a pane without labels report 0. Widths of 80.2 and 131.9 report
    // 131.
    double widest = 0;
    for (const auto& label : labels) {
        widest = std::max(widest, systemFontTextWidth(label));
    }
    return static_cast<long>(std::trunc(widest));
}

// Whether the destination drew; its picture written into the folder when one is given.
bool capturePaneImage(ProbeReport& report, const SettingsRenderedDestination& destination,
                      const std::optional<std::filesystem::path>& folder) {
    std::optional<std::vector<std::uint8_t>> png;
    // The page is only lent for the length of the callback, so the picture is taken out into png
    // there. If the callback is not called, png stays unset and the pane counts as not drawn.
    renderSettingsPaneForProbe(
        destination.title, paneSections(destination), std::nullopt,
        [&png](const inspection::LentSettingsPage& page) { png = page.picturePNG(); });
    if (!png || png->empty()) {
        return false;
    }
    // The result tells about drawing alone. A picture that cannot be written is reported as a fact
    // and the pane still counts as rendered, so a full disk does not fail the rendering criterion.
    if (folder) {
        const auto name = paneSweepImageName(destination.id);
        if (writeProbeEvidence(*folder, name, std::span<const std::uint8_t>(*png))) {
            report.fact("IMAGE: " + (*folder / name).string());
        } else {
            report.fact("IMAGE WRITE FAILED: " + destination.id +
                        " | the file could not be written");
        }
    }
    return true;
}

} // namespace

// Turns an ID into a file name: "Bar/Side Panel" becomes "pane-bar-side-panel.png". The slash has
// to go because it would otherwise be read as a folder separator.
std::string paneSweepImageName(const std::string& destinationID) {
    std::string name = destinationID;
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF, which bytes of non-ASCII text can be where char is signed.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::replace(name.begin(), name.end(), ' ', '-');
    std::replace(name.begin(), name.end(), '/', '-');
    return "pane-" + name + ".png";
}

// Names one level of parent: "Clock" under "Widgets" gives "Widgets > Clock", and a destination
// without a parent gives its bare title.
std::string paneSweepLabel(const SettingsRenderedDestination& destination) {
    return destination.parentTitle ? *destination.parentTitle + " > " + destination.title
                                   : destination.title;
}

// Calls itself for each child, so the brackets nest as deep as the sidebar does. A parent "Bar"
// whose only child is the leaf "Look" becomes "Bar[Look]".
std::string describePaneSweepNode(const SettingsSidebarNode& node) {
    if (node.children().empty()) {
        return node.entry().title;
    }
    std::vector<std::string> children;
    for (const auto& child : node.children()) {
        children.push_back(describePaneSweepNode(*child));
    }
    return node.entry().title + "[" + joinedTexts(children) + "]";
}

// Walks the tree depth first and returns titles in sidebar order. Only leaves are tested: a node
// with children is passed over even if the model has no destination for it, and its children are
// looked at instead.
std::vector<std::string> sidebarLeavesOpeningNothing(const SettingsHostModel::SidebarNodes& nodes,
                                                     const SettingsHostModel& model) {
    std::vector<std::string> titles;
    for (const auto& node : nodes) {
        if (!node->children().empty()) {
            const auto below = sidebarLeavesOpeningNothing(node->children(), model);
            titles.insert(titles.end(), below.begin(), below.end());
        } else if (!model.destination(node->entry())) {
            titles.push_back(node->entry().title);
        }
    }
    return titles;
}

// Gives one line per row without a caption, so the number of lines is also the number of such
// rows, which the run relies on for its count.
std::vector<std::string> uncaptionedRowLines(const SettingsRenderedDestination& destination) {
    std::vector<std::string> lines;
    const auto label = paneSweepLabel(destination);
    for (const auto& owned : destination.sections) {
        for (const auto& row : owned.section.rows) {
            if (!row.searchCaption()) {
                lines.push_back("UNCAPTIONED: " + label + " | " + row.searchLabel());
            }
        }
    }
    return lines;
}

void runPaneSweepProbe(const ProbeRun& run) {
    platform::assertMainThread("PaneSweepProbe.run");
    ProbeReport report(run.output);
    std::optional<std::filesystem::path> folder;
    // The folder only decides whether pictures are kept. Without the variable every pane is still
    // drawn, so the rendering criterion means the same in both kinds of run.
    if (run.launch.has(paneSweepDirVariable)) {
        const auto evidence =
            probeEvidenceFolder(run.launch, paneSweepDirVariable, "vorlane-panes-");
        if (!evidence.folder) {
            report.endWith(
                std::string(verdictName) + "UNMEASURED (" + evidence.missingReason() + ")", 2);
            return;
        }
        folder = evidence.folder;
    }
    const auto bar = makeBackgroundPageProbeBar(ProbeBarStage::program());
    if (!bar) {
        report.criterion("fixture-bar-built", false, "the inert fixture bar could not be built");
        report.endWith(std::string(verdictName) + "FAIL", 1);
        return;
    }

    std::size_t active = 0;
    std::vector<std::string> notActive;
    // Any status other than Active counts against the run, inactive and awaiting consent included,
    // and each is named with its reason.
    for (const auto& [id, status] : inspection::extensionStatuses(*bar)) {
        if (status.is<ActivationStatus::Active>()) {
            ++active;
        } else {
            notActive.push_back(id);
            report.fact("NOT ACTIVATED: " + id + " | " + statusText(status));
        }
    }
    // The test for active > 0 matters when the bar reports no extensions at all: notActive is then
    // empty too, and would pass by itself.
    report.criterion("every-built-in-activated", active > 0 && notActive.empty(),
                     "active=" + std::to_string(active) +
                         " notActivated=" + std::to_string(notActive.size()));

    // The model is made from the bar, which is kept running until the model has been read for the
    // last time.
    const auto model = makeProbeSettingsModel(*bar);
    for (const auto& node : model->sidebarNodes()) {
        report.fact("TREE: " + describePaneSweepNode(*node));
    }

    std::vector<std::string> paneLines;
    std::vector<std::string> unrendered;
    std::size_t uncaptioned = 0;
    // One pass gathers the figures, draws the pane and checks the captions. A pane that fails is
    // noted and the sweep goes on, so a single run tells about all of them.
    for (const auto& destination : model->destinations()) {
        const auto label = paneSweepLabel(destination);
        const auto sections = paneSections(destination);
        std::size_t controls = 0;
        for (const auto& section : sections) {
            controls += section.rows.size();
        }
        // This count may differ from controls: controls adds up the rows of each section, so
        // sections of 3 and 2 rows give 5, while this asks the form layout which labels belong in
        // its label column.
        const auto labels = SettingsFormLayout::labelColumnLabels(
            SettingsPage{destination.id, destination.title, sections, {}});
        // These lines are held back for sorting, while image and caption facts go out at once in
        // the model's order.
        paneLines.push_back("SWEEP: " + label + " sections=" + std::to_string(sections.size()) +
                            " controls=" + std::to_string(controls) +
                            " labelled=" + std::to_string(labels.size()) +
                            " widestLabel=" + std::to_string(widestLabelWidth(labels)));
        if (!capturePaneImage(report, destination, folder)) {
            unrendered.push_back(label);
        }
        // Counted across all panes, since the criterion further down is judged on the total.
        for (const auto& line : uncaptionedRowLines(destination)) {
            report.fact(line);
            ++uncaptioned;
        }
    }
    // Looks from the sidebar's side: the loop above visits destinations the model has, so it could
    // not notice a leaf that leads to none.
    const auto openingNothing = sidebarLeavesOpeningNothing(model->sidebarNodes(), *model);
    for (const auto& title : openingNothing) {
        report.fact("NO DESTINATION: " + title);
    }
    for (const auto& label : unrendered) {
        report.fact("UNRENDERED: " + label);
    }
    // Byte order of UTF-8 text is the order of its code points.
    std::sort(paneLines.begin(), paneLines.end());
    for (const auto& line : paneLines) {
        report.fact(line);
    }
    const auto panes = model->destinations().size();
    report.fact("SWEEP: panes=" + std::to_string(panes) + " uncaptioned=" +
                std::to_string(uncaptioned) + " unrendered=" + std::to_string(unrendered.size()) +
                " openingNothing=" + std::to_string(openingNothing.size()));
    // Without this criterion a model with no destinations would pass the caption and rendering
    // checks, as both only ask for a count of zero.
    report.criterion("the-settings-window-has-panes", panes > 0, "panes=" + std::to_string(panes));
    report.criterion("every-control-row-captioned", uncaptioned == 0,
                     "uncaptioned=" + std::to_string(uncaptioned));
    report.criterion("every-pane-rendered", unrendered.empty(),
                     "unrendered=" + std::to_string(unrendered.size()));
    report.criterion("every-sidebar-leaf-opens-a-destination", openingNothing.empty(),
                     "openingNothing=" + std::to_string(openingNothing.size()));
    // Comes after the last use of the model and before endWith, which closes the run.
    driving::stopBar(*bar);
    const bool passed = report.passed();
    // One failed criterion is enough for FAIL and status 1; status 2 is used only for the refused
    // folder near the start.
    report.endWith(std::string(verdictName) + (passed ? "OK" : "FAIL"), passed ? 0 : 1);
}

} // namespace vorlane::probes
