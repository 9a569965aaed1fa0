// The view-tree searches of the probe kit over a small tree of plain nodes: a button found by its
// exact title depth first and in subview order, and a text field found among a view's own
// subviews only.
#include "Probes/Kit/ViewTreeSearch.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

struct Node {
    std::optional<std::string> buttonTitle;
    bool textField = false;
    std::vector<std::string> children;
};

// Nodes by name; the walk hands names around.
class Tree {
public:
    Tree& add(const std::string& name, Node node) {
        nodes_[name] = std::move(node);
        return *this;
    }
    ViewTreeWalk<std::string> walk() const {
        return {[this](const std::string& name) { return nodes_.at(name).buttonTitle; },
                [this](const std::string& name) { return nodes_.at(name).textField; },
                [this](const std::string& name) { return nodes_.at(name).children; }};
    }

private:
    std::map<std::string, Node> nodes_;
};

Node button(std::string title) {
    return Node{std::move(title), false, {}};
}
Node view(std::vector<std::string> children) {
    return Node{std::nullopt, false, std::move(children)};
}
Node label() {
    return Node{std::nullopt, true, {}};
}

// root ─ a ─ a1 (button "Other")
//      │    └ a2 ─ deep (button "Choose…")
//      ├ b (button "Choose…")
//      └ c (button "Choose...")
Tree sampleTree() {
    Tree tree;
    tree.add("root", view({"a", "b", "c"}))
        .add("a", view({"a1", "a2"}))
        .add("a1", button("Other"))
        .add("a2", view({"deep"}))
        .add("deep", button("Choose\u2026"))
        .add("b", button("Choose\u2026"))
        .add("c", button("Choose..."));
    return tree;
}

TEST(ViewTreeSearch, FindsTheFirstButtonOfThatExactTitleDepthFirst) {
    const auto tree = sampleTree();
    struct Case {
        std::string title;
        std::string from;
        std::optional<std::string> found;
    };
    const std::vector<Case> cases{
        // The deep button comes first in pre-order, before its parent's later sibling.
        {"Choose\u2026", "root", "deep"},
        // Three full stops are another title.
        {"Choose...", "root", "c"},
        {"choose\u2026", "root", std::nullopt},
        {"Choose\u2026 ", "root", std::nullopt},
        {"Other", "root", "a1"},
        // The view itself answers when it is the button.
        {"Choose\u2026", "b", "b"},
        {"Missing", "root", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title + " from " + c.from);
        EXPECT_EQ(findButtonTitled<std::string>(c.title, c.from, tree.walk()), c.found);
    }
}

TEST(ViewTreeSearch, FindsATextFieldOnlyAmongTheViewsOwnSubviews) {
    Tree tree;
    tree.add("row", view({"button", "label", "later"}))
        .add("button", button("Choose\u2026"))
        .add("label", label())
        .add("later", label())
        .add("nested", view({"wrapper", "button2"}))
        .add("wrapper", view({"deepLabel"}))
        .add("deepLabel", label())
        .add("button2", button("Choose\u2026"));
    EXPECT_EQ(firstTextFieldAmongSubviews<std::string>("row", tree.walk()), "label");
    // A label one view deeper than the row is not beside the button.
    EXPECT_EQ(firstTextFieldAmongSubviews<std::string>("nested", tree.walk()), std::nullopt);
    EXPECT_EQ(firstTextFieldAmongSubviews<std::string>("label", tree.walk()), std::nullopt);
}

} // namespace
} // namespace vorlane::probes
