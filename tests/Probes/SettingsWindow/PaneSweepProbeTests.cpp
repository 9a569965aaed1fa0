// The pane sweep's own rules: picture names, pane labels, the sidebar outline and its leaves that
// open nothing, and which rows count as uncaptioned.
#include "Probes/SettingsWindow/PaneSweepProbe.h"

#include "Engine/Configuration/DeclaredSettingsPaneRegistry.h"
#include "Engine/Configuration/SettingsControls.h"
#include "Engine/Configuration/SettingsRow.h"
#include "Hosting/Settings/SettingsHostModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

// The label also goes into the binding, so rows with different labels have different bindings. The
// caption stays optional because an absent one and an empty one are counted differently below.
SettingsRow toggle(const std::string& label, std::optional<std::string> caption) {
    SettingsToggle control;
    control.label = label;
    control.caption = std::move(caption);
    control.binding = SettingsBinding{label, std::nullopt};
    return SettingsRow::toggle(std::move(control));
}

// Without children the node is a leaf. The id is used both for the entry and for its host-owned
// kind, so the two can't disagree.
std::shared_ptr<const SettingsSidebarNode> node(const std::string& id, const std::string& title,
                                                SettingsHostModel::SidebarNodes children = {}) {
    return std::make_shared<const SettingsSidebarNode>(
        SettingsHostModel::Entry{id, title, SettingsHostModel::EntryKind::hostOwned(id)},
        std::move(children));
}

TEST(PaneSweepProbe, ImageNamesLowercaseAndMakeSpacesAndSlashesDashes) {
    struct Case {
        std::string id;
        std::string name;
    };
    // Dots stay, letters are lowered, and each space or slash becomes one dash: "Chrome/Bar Edge"
    // ends as "chrome-bar-edge".
    const std::vector<Case> cases = {
        {"host.general", "pane-host.general.png"},
        {"App.Vorlane.Chrome/Bar Edge", "pane-app.vorlane.chrome-bar-edge.png"},
        {"a b/c", "pane-a-b-c.png"},
    };
    for (const auto& one : cases) {
        EXPECT_EQ(paneSweepImageName(one.id), one.name) << one.id;
    }
}

// The label is made of titles; the ids "x" and "x/y" don't appear in it. The third field holds the
// parent's title, and without it the pane's own title stands alone.
TEST(PaneSweepProbe, ASubpageIsLabelledUnderItsParent) {
    SettingsRenderedDestination pane{"x", "Bar", std::nullopt, {}, std::nullopt};
    SettingsRenderedDestination subpage{"x/y", "Edge", std::string("Bar"), {}, std::nullopt};
    EXPECT_EQ(paneSweepLabel(pane), "Bar");
    EXPECT_EQ(paneSweepLabel(subpage), "Bar > Edge");
}

// Children follow their parent in brackets, in their given order and separated by commas. A leaf
// has no brackets, so an empty pair never shows up for "Leaf".
TEST(PaneSweepProbe, NodesAreDescribedDepthFirst) {
    const auto appearance =
        node("appearance", "Appearance", {node("bar", "Bar"), node("media", "Media")});
    const auto nested = node("a", "A", {node("b", "B", {node("c", "C")})});
    EXPECT_EQ(describePaneSweepNode(*appearance), "Appearance[Bar, Media]");
    EXPECT_EQ(describePaneSweepNode(*nested), "A[B[C]]");
    EXPECT_EQ(describePaneSweepNode(*node("leaf", "Leaf")), "Leaf");
}

TEST(PaneSweepProbe, OnlyLeavesWithoutADestinationAreListed) {
    // Host pages the model builds: General only; any other host id opens nothing.
    SettingsHostPages pages;
    // The builder below ignores the id it is handed and returns a section for any of them, so this
    // list is what sets General apart from the other ids.
    pages.ids = {std::string(SettingsHostModel::generalID)};
    pages.build = [](const std::string&) -> std::optional<std::vector<OwnedSettingsSection>> {
        return std::vector<OwnedSettingsSection>{
            {"host", SettingsSection{"Section", {toggle("Row", "Caption")}}}};
    };
    // The registry is new and nothing is added to it here, which leaves the host pages as the
    // source of destinations.
    const SettingsHostModel model(std::make_shared<DeclaredSettingsPaneRegistry>(), {}, {}, pages,
                                  {});
    const std::string general(SettingsHostModel::generalID);
    // "Parent" has an id that opens nothing either, but it has children and so isn't listed. Its
    // child "Missing" is, while General is passed over at both depths. The walk goes depth first,
    // so "Missing" comes before "Gone", and the answer holds titles rather than ids.
    const SettingsHostModel::SidebarNodes nodes = {
        node(general, "General"),
        node("host.none", "Parent", {node("host.missing", "Missing"), node(general, "General")}),
        node("host.gone", "Gone"),
    };
    EXPECT_EQ(sidebarLeavesOpeningNothing(nodes, model),
              (std::vector<std::string>{"Missing", "Gone"}));
}

// An empty caption counts as a caption here, so "Empty" is left out and the two rows with no
// caption at all are reported.
TEST(PaneSweepProbe, ARowWithoutACaptionIsUncaptionedAndAnEmptyCaptionCounts) {
    SettingsRenderedDestination pane{
        "x",
        "Bar",
        std::string("Appearance"),
        {{"one",
          SettingsSection{"First", {toggle("Kept", "Says why"), toggle("Bare", std::nullopt)}}},
         {"two",
          SettingsSection{"Second", {toggle("Empty", ""), toggle("Also bare", std::nullopt)}}}},
        std::nullopt};
    // The lines run through the sections in order but don't name them; a row is found by the
    // pane's label and its own.
    EXPECT_EQ(uncaptionedRowLines(pane),
              (std::vector<std::string>{"UNCAPTIONED: Appearance > Bar | Bare",
                                        "UNCAPTIONED: Appearance > Bar | Also bare"}));
}

} // namespace
} // namespace vorlane::probes
