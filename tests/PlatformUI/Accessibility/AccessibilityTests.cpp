/*
 * Builds one small bar of views and checks how it describes itself in three ways: as the tree read
 * straight from the views, as Qt's accessible interfaces on a panel's window, and as the served
 * elements read back in process. The same labels, identifiers and values are expected each time,
 * so a difference points at the path and not at the bar. The two export tests install the export
 * first, then fill the panel and order it front, and only then look for its window.
 */
#include "Platform/UI/Accessibility.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/ServedAccessibility.h"
#include "tests/Support/ExecutorFixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QGuiApplication>
#include <QWindow>

#include <gtest/gtest.h>

namespace vorlane::platform {
namespace {

// An item of the bar as it describes itself.
class ItemView : public Button {
public:
    // The label and identifier go through the base class's setters, while the value and selection
    // are answered by the overrides below, so both ways of describing a view are exercised.
    ItemView(Rect frame, std::string label, std::string id, std::string value, bool active)
        : Button(frame), value_(std::move(value)), active_(active) {
        setAccessibilityLabel(std::move(label));
        setAccessibilityIdentifier(std::move(id));
    }
    // The optional is engaged even for an empty string: "Files" reports an empty value here, not
    // an absent one.
    std::optional<std::string> accessibilityValue() const override { return value_; }
    bool isAccessibilitySelected() const override { return active_; }

private:
    std::string value_;
    bool active_;
};

// The views and the press counter one test works on. The editor's action captures `this`, so a Bar
// must stay where it was built and outlive the last press.
struct Bar {
    std::shared_ptr<View> group;
    std::shared_ptr<ItemView> editor;
    std::shared_ptr<ItemView> files;
    std::shared_ptr<Label> clock;
    int pressed = 0;

    void build(View& root) {
        group = std::make_shared<View>(Rect{{0, 0}, {100, 40}});
        group->setAccessibilityRole(AccessibilityRole::group);
        group->setAccessibilityLabel("Pinned");
        group->setAccessibilityIdentifier("pins");
        // A plain view between the group and its items speaks through them.
        auto plain = std::make_shared<View>(Rect{{0, 0}, {100, 40}});
        editor = std::make_shared<ItemView>(Rect{{0, 0}, {40, 40}}, "Editor", "app.editor",
                                            "2 windows", true);
        files =
            std::make_shared<ItemView>(Rect{{50, 0}, {40, 40}}, "Files", "app.files", "", false);
        // Counts presses, so a test can tell that pressing through an accessibility interface
        // reached the real action, and how often.
        editor->setAction([this] { ++pressed; });
        // Sits between the two visible items on purpose: if hidden views were listed, "Files"
        // would no longer be child 1 and the counts of two would fail.
        auto hidden = std::make_shared<ItemView>(Rect{{0, 0}, {1, 1}}, "Hidden", "h", "", false);
        hidden->setHidden(true);
        group->addSubview(plain);
        plain->addSubview(editor);
        plain->addSubview(hidden);
        plain->addSubview(files);
        root.addSubview(group);
        // Text and accessibility label differ so that they can be told apart: the tests expect
        // "10:00" as the value, not "Clock".
        clock = std::make_shared<Label>(Rect{{120, 0}, {60, 40}});
        clock->setText("10:00");
        clock->setAccessibilityLabel("Clock");
        root.addSubview(clock);
    }
};

TEST(AccessibilityTreeTest, ListsRolesLabelsIdentifiersAndValuesInOrder) {
    View root(Rect{{0, 0}, {200, 40}});
    Bar bar;
    bar.build(root);
    const auto tree = readAccessibilityTree(root);
    // The group and the clock. The root itself is no entry, and the size is asserted before
    // indexing because reading past the end of the vector would be undefined.
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0].role, AccessibilityRole::group);
    EXPECT_EQ(tree[0].label, "Pinned");
    EXPECT_EQ(tree[0].identifier, "pins");
    // The plain view takes no level of its own, so its two visible items appear directly under the
    // group.
    ASSERT_EQ(tree[0].children.size(), 2u) << "the hidden item is left out";
    const auto& editor = tree[0].children[0];
    EXPECT_EQ(std::string(toString(editor.role)), "button");
    EXPECT_EQ(editor.label, "Editor");
    EXPECT_EQ(editor.identifier, "app.editor");
    EXPECT_EQ(editor.value, "2 windows");
    EXPECT_TRUE(editor.selected);
    EXPECT_EQ(tree[0].children[1].label, "Files");
    EXPECT_FALSE(tree[0].children[1].selected);
    EXPECT_EQ(tree[1].role, AccessibilityRole::staticText);
    EXPECT_EQ(tree[1].value, "10:00");
}

class AccessibilityExportTest : public test_support::ExecutorFixture {};

TEST_F(AccessibilityExportTest, QtSeesThePanelsElementsAndAPressRunsTheAction) {
    installAccessibilityExport();
    Panel panel(PanelStyle{}, Rect{{0, 0}, {200, 40}});
    Bar bar;
    bar.build(*panel.contentView());
    panel.orderFront();
    // Other top-level windows may exist in the process, so the panel's is picked by its native id,
    // which the panel reports as its window number.
    QWindow* window = nullptr;
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        if (std::uint64_t(w->winId()) == panel.windowNumber()) {
            window = w;
        }
    }
    ASSERT_NE(window, nullptr);
    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(window);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->role(), QAccessible::Window);
    // The content view does not show up as a level either: the group and the clock hang directly
    // under the window.
    ASSERT_EQ(top->childCount(), 2);
    QAccessibleInterface* group = top->child(0);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->text(QAccessible::Name), "Pinned");
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    ASSERT_EQ(group->childCount(), 2);
    QAccessibleInterface* editor = group->child(0);
    EXPECT_EQ(editor->role(), QAccessible::Button);
    EXPECT_EQ(editor->text(QAccessible::Name), "Editor");
    EXPECT_EQ(editor->text(QAccessible::Value), "2 windows");
    EXPECT_TRUE(editor->state().selected);
    // Parent and child must lead back to the very same pointers, so asking again may not create a
    // second interface for a view that already has one.
    EXPECT_EQ(editor->parent(), group);
    EXPECT_EQ(group->child(0), editor) << "one interface per view";
    EXPECT_EQ(top->child(1)->role(), QAccessible::StaticText);
    EXPECT_EQ(top->child(1)->text(QAccessible::Value), "10:00");
    // The button's place on the screen: 40 points from the bottom of a 700-point screen.
    EXPECT_EQ(editor->rect(), QRect(0, 660, 40, 40));

    // Asserted before use, since a null action interface would crash the test. The press then runs
    // the editor's action, taking `pressed` from 0 to 1.
    ASSERT_NE(editor->actionInterface(), nullptr);
    editor->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(bar.pressed, 1);

    // A view that goes leaves an interface that says so.
    bar.files->removeFromSuperview();
    // With "Files" gone the editor is the one child left, so index 1 is past the end and must give
    // null rather than a stale interface.
    QAccessibleInterface* files = group->child(1);
    EXPECT_EQ(group->childCount(), 1);
    EXPECT_EQ(files, nullptr);
}

// What the export serves, read back in process: the identifiers Qt's interfaces cannot carry,
// roles and press in the bar's words, selection, and texts the interface does not give absent.
TEST_F(AccessibilityExportTest, TheServedTreeCarriesIdentifiersRolesPressAndSelection) {
    installAccessibilityExport();
    Panel panel(PanelStyle{}, Rect{{0, 0}, {200, 40}});
    Bar bar;
    bar.build(*panel.contentView());
    panel.orderFront();
    const ServedAccessibleElement* top = nullptr;
    // Kept in a local because `top` points into this vector and is read until the end of the test.
    const auto windows = readServedAccessibleWindows();
    for (const auto& window : windows) {
        // The window is recognised by its content: two children, the first identified as "pins".
        if (window.children.size() == 2 && window.children[0].identifier == "pins") {
            top = &window;
        }
    }
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->role, "AXWindow");
    const auto& group = top->children[0];
    EXPECT_EQ(group.role, "AXGroup");
    EXPECT_EQ(group.title, "Pinned");
    // The label is served as the title alone; the description is absent, which is not the same as
    // an empty string.
    EXPECT_EQ(group.description, std::nullopt);
    ASSERT_EQ(group.children.size(), 2u);
    const auto& editor = group.children[0];
    EXPECT_EQ(editor.role, "AXButton");
    EXPECT_EQ(editor.identifier, "app.editor");
    EXPECT_EQ(editor.actions, std::vector<std::string>{"AXPress"});
    EXPECT_EQ(editor.selected, true);
    EXPECT_EQ(group.children[1].selected, false);
    // The y counts down from the top of the screen: a 40-point panel at the bottom of 700 points
    // has its top edge at 700 - 40 = 660.
    EXPECT_EQ(editor.frame, (Rect{{0, 660}, {40, 40}}));
    EXPECT_EQ(top->children[1].role, "AXStaticText");
    // The clock was never given an identifier, so none is served.
    EXPECT_EQ(top->children[1].identifier, std::nullopt);
    // Read no deeper than asked.
    for (const auto& window : readServedAccessibleWindows(1)) {
        // Depth 1 still lists a window's direct children but cuts below them: the group, which had
        // two children above, must come back with none.
        for (const auto& child : window.children) {
            EXPECT_TRUE(child.children.empty());
        }
    }
}

} // namespace
} // namespace vorlane::platform
