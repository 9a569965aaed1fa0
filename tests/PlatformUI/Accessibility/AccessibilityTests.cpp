#include "Platform/UI/Accessibility.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Panel.h"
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
    ItemView(Rect frame, std::string label, std::string id, std::string value, bool active)
        : Button(frame), value_(std::move(value)), active_(active) {
        setAccessibilityLabel(std::move(label));
        setAccessibilityIdentifier(std::move(id));
    }
    std::optional<std::string> accessibilityValue() const override { return value_; }
    bool isAccessibilitySelected() const override { return active_; }

private:
    std::string value_;
    bool active_;
};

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
        editor->setAction([this] { ++pressed; });
        auto hidden = std::make_shared<ItemView>(Rect{{0, 0}, {1, 1}}, "Hidden", "h", "", false);
        hidden->setHidden(true);
        group->addSubview(plain);
        plain->addSubview(editor);
        plain->addSubview(hidden);
        plain->addSubview(files);
        root.addSubview(group);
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
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0].role, AccessibilityRole::group);
    EXPECT_EQ(tree[0].label, "Pinned");
    EXPECT_EQ(tree[0].identifier, "pins");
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
    EXPECT_EQ(editor->parent(), group);
    EXPECT_EQ(group->child(0), editor) << "one interface per view";
    EXPECT_EQ(top->child(1)->role(), QAccessible::StaticText);
    EXPECT_EQ(top->child(1)->text(QAccessible::Value), "10:00");
    // The button's place on the screen: 40 points from the bottom of a 700-point screen.
    EXPECT_EQ(editor->rect(), QRect(0, 660, 40, 40));

    ASSERT_NE(editor->actionInterface(), nullptr);
    editor->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(bar.pressed, 1);

    // A view that goes leaves an interface that says so.
    bar.files->removeFromSuperview();
    QAccessibleInterface* files = group->child(1);
    EXPECT_EQ(group->childCount(), 1);
    EXPECT_EQ(files, nullptr);
}

} // namespace
} // namespace vorlane::platform
