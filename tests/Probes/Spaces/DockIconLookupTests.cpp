// The dock icon lookup over a tree of our own: how deep and how far it looks, which element of
// several it answers, and what counts as the icon.
#include "Probes/Spaces/DockIconLookup.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

// One element of the made-up tree. A missing subrole or title stands for an attribute that cannot
// be had; for children, no value means an unreadable list, which is not the same as the empty list
// that is the default.
struct Node {
    std::optional<std::string> subrole;
    std::optional<std::string> title;
    std::optional<std::vector<int>> children = std::vector<int>{};
};

// Answers the lookup's questions from a map, with plain numbers as elements. Build it by calling
// add for each node and then adopt to link it, since an element that is added but not adopted
// cannot be reached from the root.
struct FakeTree {
    std::map<int, Node> nodes;
    // Mutable because children() is const and still has to note each element asked for; the depth
    // test reads these notes to see where the search stopped.
    mutable std::vector<int> childrenRead;

    std::optional<std::string> subrole(int element) const { return nodes.at(element).subrole; }
    std::optional<std::string> title(int element) const { return nodes.at(element).title; }
    std::optional<std::vector<int>> children(int element) const {
        childrenRead.push_back(element);
        return nodes.at(element).children;
    }

    int add(Node node) {
        // Ids count up from 0 in the order of adding, and nodes are not removed, so no id repeats.
        // The first node added is 0, which the tests below rely on when they pass 0 as the root.
        const int id = static_cast<int>(nodes.size());
        nodes[id] = std::move(node);
        return id;
    }
    // The order of calls is the order of the siblings. The parent must have been added with a
    // readable child list, because the optional is dereferenced unchecked.
    void adopt(int parent, int child) { nodes[parent].children->push_back(child); }
};

Node dockItem(std::string title) {
    return Node{std::string(dockItemSubrole), std::move(title)};
}

// A chain of plain elements from the root, the icon at the given depth.
FakeTree chainWithIconAt(int depth) {
    FakeTree tree;
    int parent = tree.add(Node{std::string("AXApplication"), std::string("Dock")});
    // For depth 1 the loop does not run and the icon hangs directly from the root. For depth 3 it
    // adds lists 1 and 2 and the icon becomes 3, so in this tree an element's id equals its depth.
    for (int level = 1; level < depth; ++level) {
        const int next = tree.add(Node{std::string("AXList"), std::nullopt});
        tree.adopt(parent, next);
        parent = next;
    }
    tree.adopt(parent, tree.add(dockItem("Fixture Editor")));
    return tree;
}

TEST(DockIconLookup, LooksDownToDepthSixAndNoFurther) {
    struct Case {
        int depth;
        bool found;
    };
    for (const auto& item : {Case{1, true}, Case{6, true}, Case{7, false}}) {
        SCOPED_TRACE(item.depth);
        const auto tree = chainWithIconAt(item.depth);
        const auto icon = findDockIcon(0, tree, "Fixture Editor");
        EXPECT_EQ(icon.has_value(), item.found);
        if (icon) {
            EXPECT_EQ(*icon, item.depth);
        }
        // Finding nothing at depth 7 is not enough: the lookup must not even ask element 6 for its
        // children. Reading ids 0 to 5 is allowed, as that reaches depth 6.
        for (const int read : tree.childrenRead) {
            EXPECT_LT(read, 6) << "the children of an element at depth 6 were read";
        }
    }
}

// The root's children in breadth-first order: filler items before the icon, so the icon is the
// n-th element examined (the root being the first).
FakeTree wideTreeWithIconExaminedAt(int position) {
    FakeTree tree;
    const int root = tree.add(Node{std::string("AXApplication"), std::string("Dock")});
    // For position 4000 this adds 3998 fillers, which with the root makes 3999 elements ahead of
    // the icon. The fillers are dock items too, so only their title rules them out.
    for (int filler = 2; filler < position; ++filler) {
        tree.adopt(root, tree.add(dockItem("Fixture Viewer")));
    }
    tree.adopt(root, tree.add(dockItem("Fixture Editor")));
    return tree;
}

TEST(DockIconLookup, ExaminesAtMostFourThousandElements) {
    EXPECT_TRUE(findDockIcon(0, wideTreeWithIconExaminedAt(4000), "Fixture Editor"));
    EXPECT_FALSE(findDockIcon(0, wideTreeWithIconExaminedAt(4001), "Fixture Editor"));
}

TEST(DockIconLookup, TheTitleMatchesExactlyAndOnlyOnADockItem) {
    FakeTree tree;
    const int root = tree.add(Node{std::string("AXApplication"), std::string("Dock")});
    // Four near misses: other letter case, another subrole, no subrole at all, and a trailing
    // space in the title.
    tree.adopt(root, tree.add(dockItem("fixture editor")));
    tree.adopt(root,
               tree.add(Node{std::string("AXFolderDockItem"), std::string("Fixture Editor")}));
    tree.adopt(root, tree.add(Node{std::nullopt, std::string("Fixture Editor")}));
    tree.adopt(root, tree.add(dockItem("Fixture Editor ")));
    EXPECT_FALSE(findDockIcon(root, tree, "Fixture Editor"));
    // The exact item joins the same tree last, so the near misses are shown to be passed over and
    // not to end the search.
    const int icon = tree.add(dockItem("Fixture Editor"));
    tree.adopt(root, icon);
    EXPECT_EQ(findDockIcon(root, tree, "Fixture Editor"), icon);
}

TEST(DockIconLookup, TheIconNearestTheRootThenTheEarlierSiblingWins) {
    FakeTree tree;
    const int root = tree.add(Node{std::string("AXApplication"), std::string("Dock")});
    const int list = tree.add(Node{std::string("AXList"), std::nullopt});
    // The list comes before the two direct icons, so a depth-first search would answer the deep
    // one. The deep icon also has a lower id than the expected one, so picking the lowest id would
    // fail as well.
    tree.adopt(root, list);
    const int deep = tree.add(dockItem("Fixture Editor"));
    tree.adopt(list, deep);
    const int first = tree.add(dockItem("Fixture Editor"));
    const int second = tree.add(dockItem("Fixture Editor"));
    tree.adopt(root, first);
    tree.adopt(root, second);
    EXPECT_EQ(findDockIcon(root, tree, "Fixture Editor"), first);
}

TEST(DockIconLookup, AnUnreadableChildListEndsThatBranchOnly) {
    FakeTree tree;
    const int root = tree.add(Node{std::string("AXApplication"), std::string("Dock")});
    // The third value makes the child list unreadable. This branch is adopted first, so the search
    // meets it before the open one and has to carry on past it.
    const int closed = tree.add(Node{std::string("AXList"), std::nullopt, std::nullopt});
    const int open = tree.add(Node{std::string("AXList"), std::nullopt});
    tree.adopt(root, closed);
    tree.adopt(root, open);
    const int icon = tree.add(dockItem("Fixture Editor"));
    tree.adopt(open, icon);
    EXPECT_EQ(findDockIcon(root, tree, "Fixture Editor"), icon);
}

} // namespace
} // namespace vorlane::probes
