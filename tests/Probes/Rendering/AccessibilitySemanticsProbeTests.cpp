// The accessibility semantics judgement over served trees built by hand: each criterion's
// verdict and detail, the search depths, the criteria with nothing to look at (no element below
// the bar, no image, no direct child) reading unmeasured, and the three ends (OK, FAIL naming the
// criteria, UNMEASURED when no item or no selected state gives the item criteria a subject).
#include "Probes/Rendering/AccessibilitySemanticsProbe.h"

#include "tests/Probes/ProbeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using test_support::RecordedOutput;
using Lines = std::vector<std::string>;

AccessibleElement axItem(std::string identifier, double x, double width = 40, double height = 40,
                         std::optional<bool> selected = false) {
    AccessibleElement element;
    element.role = "AXButton";
    element.title = "Item " + identifier;
    element.identifier = std::move(identifier);
    element.actions = {"AXPress"};
    element.frame = {{x, 0}, {width, height}};
    element.selected = selected;
    return element;
}

AccessibleElement barWith(std::vector<AccessibleElement> children) {
    AccessibleElement bar;
    bar.role = "AXGroup";
    bar.title = "Bar";
    bar.identifier = std::string(barAccessibilityIdentifier);
    bar.frame = {{0, 0}, {400, 50}};
    bar.children = std::move(children);
    return bar;
}

AccessibleElement windowWith(AccessibleElement bar) {
    AccessibleElement window;
    window.role = "AXWindow";
    window.children.push_back(std::move(bar));
    return window;
}

// A sound bar: a group item and a child item, the second one active, and no separate image.
AccessibleElement soundBar() {
    auto group = axItem("vorlane.group.app.vorlane.fixture.editor", 0, 40, 40, false);
    group.role = "AXGroup";
    return barWith({group, axItem("vorlane.child.window:1", 50, 40, 40, true)});
}

struct Judged {
    Lines lines;
    std::vector<int> exits;
};

Judged judge(const std::vector<AccessibleElement>& windows) {
    RecordedOutput recorded;
    ProbeReport report(recorded.output());
    judgeAccessibilitySemantics(barWindows(windows), report);
    return {recorded.lines(), recorded.exits};
}

bool axLinesHold(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(AccessibilitySemanticsProbe, ASoundBarPassesEveryCriterion) {
    const auto judged = judge({windowWith(soundBar())});
    EXPECT_EQ(judged.lines,
              (Lines{"PROBE ax-semantics-one-bar-window: OK (count=1)",
                     "PROBE ax-semantics-panel-name: OK (title=Bar desc=-)",
                     "PROBE ax-semantics-no-unknown-role: OK (count=0)",
                     "PROBE ax-semantics-items-named: OK (identified=2 unnamed=0)",
                     "PROBE ax-semantics-items-actionable: OK (identified=2 missingPress=0)",
                     "PROBE ax-semantics-images-decorative: UNMEASURED (no element below the "
                     "bar had the image role)",
                     "PROBE ax-semantics-child-order: OK (children=2 mains=[0, 50])",
                     "PROBE ax-semantics-active-state: OK (trueCount=1 falseCount=1)",
                     "PROBE ax-semantics-target-size: OK (identified=2 undersized=0)",
                     "AX-SEMANTICS PROBE: OK"}));
    EXPECT_EQ(judged.exits, std::vector<int>{0});
}

TEST(AccessibilitySemanticsProbe, ItemsOfferingNoPressFailActionableAndEscapeTheSizeRule) {
    auto bar = soundBar();
    for (auto& child : bar.children) {
        child.actions.clear();
        child.frame.size = {10, 10};
    }
    const auto judged = judge({windowWith(bar)});
    EXPECT_TRUE(axLinesHold(
        judged.lines, "PROBE ax-semantics-items-actionable: FAIL (identified=2 missingPress=2)"));
    EXPECT_TRUE(axLinesHold(judged.lines,
                            "PROBE ax-semantics-target-size: OK (identified=2 undersized=0)"));
    EXPECT_EQ(judged.lines.back(), "AX-SEMANTICS PROBE: FAIL ax-semantics-items-actionable");
    EXPECT_EQ(judged.exits, std::vector<int>{1});
}

// A bar exposing no item would pass every item criterion, and the role, image and order
// criteria, on an empty list.
TEST(AccessibilitySemanticsProbe, AnEmptyBarLeavesEveryListCriterionUnmeasured) {
    auto bar = barWith({});
    const auto judged = judge({windowWith(bar)});
    const std::string reason = " (no item carried an item identifier)";
    EXPECT_TRUE(axLinesHold(judged.lines, "PROBE ax-semantics-items-named: UNMEASURED" + reason));
    EXPECT_TRUE(
        axLinesHold(judged.lines, "PROBE ax-semantics-items-actionable: UNMEASURED" + reason));
    EXPECT_TRUE(axLinesHold(judged.lines, "PROBE ax-semantics-target-size: UNMEASURED" + reason));
    EXPECT_TRUE(axLinesHold(judged.lines, "PROBE ax-semantics-active-state: UNMEASURED" + reason));
    EXPECT_TRUE(axLinesHold(judged.lines, "PROBE ax-semantics-no-unknown-role: UNMEASURED (the "
                                          "bar exposed no element below it)"));
    EXPECT_TRUE(axLinesHold(judged.lines, "PROBE ax-semantics-images-decorative: UNMEASURED (no "
                                          "element below the bar had the image role)"));
    EXPECT_TRUE(axLinesHold(judged.lines,
                            "PROBE ax-semantics-child-order: UNMEASURED (the bar exposed no "
                            "direct child)"));
    EXPECT_EQ(judged.lines.back(),
              "UNMEASURED AX-SEMANTICS unmeasured=ax-semantics-no-unknown-role,"
              "ax-semantics-items-named,ax-semantics-items-actionable,"
              "ax-semantics-images-decorative,ax-semantics-child-order,"
              "ax-semantics-active-state,ax-semantics-target-size reason=no item carried an "
              "item identifier");
    EXPECT_EQ(judged.exits, std::vector<int>{2});
}

TEST(AccessibilitySemanticsProbe, ActiveStateNeedsBothStatesAndSomeoneReporting) {
    struct Case {
        std::string name;
        std::optional<bool> first;
        std::optional<bool> second;
        std::string line;
        int exit;
    };
    const std::vector<Case> cases{
        {"all unselected", false, false,
         "PROBE ax-semantics-active-state: FAIL (trueCount=0 falseCount=2)", 1},
        {"all selected", true, true,
         "PROBE ax-semantics-active-state: FAIL (trueCount=2 falseCount=0)", 1},
        {"none reporting", std::nullopt, std::nullopt,
         "PROBE ax-semantics-active-state: UNMEASURED (no element reported a selected state)", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bar = soundBar();
        bar.children[0].selected = c.first;
        bar.children[1].selected = c.second;
        const auto judged = judge({windowWith(bar)});
        EXPECT_TRUE(axLinesHold(judged.lines, c.line));
        EXPECT_EQ(judged.exits, std::vector<int>{c.exit});
    }
}

TEST(AccessibilitySemanticsProbe, ChildOrderAndTargetSizeFollowTheBarsAxisAndBothSides) {
    struct Case {
        std::string name;
        platform::Size barSize;
        std::vector<platform::Rect> frames;
        std::string line;
    };
    const std::vector<Case> cases{
        {"equal neighbours",
         {400, 50},
         {{{10, 0}, {40, 40}}, {{10, 0}, {40, 40}}},
         "PROBE ax-semantics-child-order: OK (children=2 mains=[10, 10])"},
        {"one placed before",
         {400, 50},
         {{{60.9, 0}, {40, 40}}, {{10, 0}, {40, 40}}},
         "PROBE ax-semantics-child-order: FAIL (children=2 mains=[60, 10])"},
        {"square is horizontal",
         {50, 50},
         {{{0, 90}, {40, 40}}, {{50, 0}, {40, 40}}},
         "PROBE ax-semantics-child-order: OK (children=2 mains=[0, 50])"},
        {"vertical by y",
         {50, 400},
         {{{50, 0}, {40, 40}}, {{0, 60}, {40, 40}}},
         "PROBE ax-semantics-child-order: OK (children=2 mains=[0, 60])"},
        {"wide but short is no tiny target",
         {400, 50},
         {{{0, 0}, {30, 10}}, {{40, 0}, {40, 40}}},
         "PROBE ax-semantics-target-size: OK (identified=2 undersized=0)"},
        {"small on both sides",
         {400, 50},
         {{{0, 0}, {20, 20}}, {{40, 0}, {40, 40}}},
         "PROBE ax-semantics-target-size: FAIL (identified=2 undersized=1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bar = soundBar();
        bar.frame.size = c.barSize;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            bar.children[i].frame = c.frames[i];
        }
        EXPECT_TRUE(axLinesHold(judge({windowWith(bar)}).lines, c.line));
    }
}

TEST(AccessibilitySemanticsProbe, NamesImagesAndRolesAreJudgedOverEveryDescendant) {
    auto bar = soundBar();
    bar.title.reset();
    bar.description = "";
    bar.children[0].title = "";
    AccessibleElement image;
    image.role = "AXImage";
    AccessibleElement unknown;
    unknown.role = "AXUnknown";
    bar.children[1].children = {image, unknown};
    const auto judged = judge({windowWith(bar)});
    EXPECT_TRUE(axLinesHold(judged.lines, "PROBE ax-semantics-panel-name: FAIL (title=- desc=)"));
    EXPECT_TRUE(
        axLinesHold(judged.lines, "PROBE ax-semantics-items-named: FAIL (identified=2 unnamed=1)"));
    EXPECT_TRUE(axLinesHold(judged.lines,
                            "PROBE ax-semantics-images-decorative: FAIL (images=1 undescribed=1)"));
    EXPECT_TRUE(axLinesHold(judged.lines, "PROBE ax-semantics-no-unknown-role: FAIL (count=1)"));
    EXPECT_EQ(judged.lines.back(),
              "AX-SEMANTICS PROBE: FAIL ax-semantics-panel-name,ax-semantics-no-unknown-role,"
              "ax-semantics-items-named,ax-semantics-images-decorative");
}

// Once the bar shows an image the image criterion measures it, and the run passes on its
// description alone.
TEST(AccessibilitySemanticsProbe, ADescribedImageIsMeasuredAndPasses) {
    auto bar = soundBar();
    AccessibleElement image;
    image.role = "AXImage";
    image.description = "Fixture Editor";
    bar.children[0].children = {image};
    const auto judged = judge({windowWith(bar)});
    EXPECT_TRUE(axLinesHold(judged.lines,
                            "PROBE ax-semantics-images-decorative: OK (images=1 undescribed=0)"));
    EXPECT_TRUE(axLinesHold(judged.lines, "PROBE ax-semantics-no-unknown-role: OK (count=0)"));
    EXPECT_EQ(judged.lines.back(), "AX-SEMANTICS PROBE: OK");
    EXPECT_EQ(judged.exits, std::vector<int>{0});
}

TEST(AccessibilitySemanticsProbe, TwoBarWindowsFailAndTheFirstIsStillJudged) {
    const auto judged = judge({windowWith(soundBar()), windowWith(barWith({}))});
    EXPECT_EQ(judged.lines.front(), "PROBE ax-semantics-one-bar-window: FAIL (count=2)");
    EXPECT_TRUE(
        axLinesHold(judged.lines, "PROBE ax-semantics-items-named: OK (identified=2 unnamed=0)"));
    EXPECT_EQ(judged.lines.back(), "AX-SEMANTICS PROBE: FAIL ax-semantics-one-bar-window");
}

TEST(AccessibilitySemanticsProbe, NoBarWindowEndsWithBarNotFound) {
    AccessibleElement window;
    window.role = "AXWindow";
    const auto judged = judge({window});
    EXPECT_EQ(judged.lines, (Lines{"PROBE ax-semantics-one-bar-window: FAIL (count=0)",
                                   "AX-SEMANTICS PROBE: FAIL ax-semantics-one-bar-window,"
                                   "ax-semantics-bar-not-found"}));
    EXPECT_EQ(judged.exits, std::vector<int>{1});
}

// The search examines the eighth level below its start but does not go under it; the collection
// reaches eight levels below the bar.
TEST(AccessibilitySemanticsProbe, SearchAndCollectionStopEightLevelsDown) {
    const auto chain = [](int levels, std::optional<std::string> deepest) {
        AccessibleElement bottom;
        bottom.role = "AXGroup";
        bottom.identifier = std::move(deepest);
        for (int level = 0; level < levels; ++level) {
            AccessibleElement up;
            up.role = "AXGroup";
            up.children.push_back(std::move(bottom));
            bottom = std::move(up);
        }
        return bottom;
    };
    EXPECT_NE(findAXElementWithIdentifier(chain(8, "x"), "x", 0), nullptr);
    EXPECT_EQ(findAXElementWithIdentifier(chain(9, "x"), "x", 0), nullptr);
    EXPECT_EQ(collectAXDescendants(chain(8, std::nullopt), 0).size(), 8u);
    EXPECT_EQ(collectAXDescendants(chain(12, std::nullopt), 0).size(), 8u);

    AccessibleElement root;
    root.children = {axItem("a", 0), axItem("b", 0)};
    root.children[0].children = {axItem("a1", 0)};
    std::vector<std::string> order;
    for (const auto* element : collectAXDescendants(root, 0)) {
        order.push_back(*element->identifier);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a1"}));
}

} // namespace
} // namespace vorlane::probes
