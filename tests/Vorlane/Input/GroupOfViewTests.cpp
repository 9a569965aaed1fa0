// The group of a view: the item view it stands in when that one is a group container, by
// whichever footprint, as the reader reads the views; nothing for a view in a plain item, in a
// view that is no item, or in no view at all.
#include "Vorlane/Input/GroupOfView.h"

#include "Engine/Layout/LeafExtents.h"
#include "Vorlane/ItemViews/BoxItemView.h"

#include "tests/Vorlane/Input/InputTestSupport.h"

#include <QApplication>

// Brings Qt's keywords in, so it comes after the headers that use their words.
#include "tests/Support/TestApplication.h"

#include <gtest/gtest.h>

namespace vorlane::input {
namespace {

using test_support::FakeItemView;
using test_support::FakeViewReader;

class NoMeasure final : public LeafExtentResolving {
public:
    ExtentDeclaration extent(const Leaf&, Axis) const override {
        return ExtentDeclaration::constant({0, 0});
    }
};

std::shared_ptr<FakeItemView> fakeItem(const std::string& token, bool container) {
    ItemViewFacts facts;
    facts.identity = ItemIdentity{token};
    facts.isGroupContainer = container;
    return std::make_shared<FakeItemView>(facts, platform::Rect{{0, 0}, {44, 44}});
}

TEST(GroupOfView, OnlyAContainerItemViewAboveIsTheGroup) {
    const FakeViewReader reader;
    const auto group = fakeItem("group:a", true);
    const auto member = fakeItem("window:a", false);
    group->addSubview(member);
    EXPECT_EQ(groupContainerOf(reader, *member), group);
    // The group itself stands in nothing.
    EXPECT_EQ(groupContainerOf(reader, *group), nullptr);

    const auto plain = fakeItem("bundle:b", false);
    const auto inPlain = fakeItem("window:b", false);
    plain->addSubview(inPlain);
    EXPECT_EQ(groupContainerOf(reader, *inPlain), nullptr);

    // A view that is no item view, even holding items, is no group.
    const auto holder = std::make_shared<platform::View>(platform::Rect{{0, 0}, {100, 44}});
    const auto loose = fakeItem("window:c", false);
    holder->addSubview(loose);
    EXPECT_EQ(groupContainerOf(reader, *loose), nullptr);

    // Only the nearest item view counts: a member's own subview is in the member, not the group.
    const auto leaf = std::make_shared<platform::View>(platform::Rect{{0, 0}, {10, 10}});
    member->addSubview(leaf);
    EXPECT_EQ(groupContainerOf(reader, *leaf), nullptr);
}

class GroupOfBarItemView : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!QGuiApplication::instance()) {
            app = vorlane::test_support::makeTestApplication(argc, argv);
        }
    }
    static void TearDownTestSuite() { app.reset(); }

    static std::shared_ptr<BoxItemView> itemView(const std::string& token) {
        BoxItemView::Parameters parameters;
        parameters.identity = ItemIdentity{token};
        parameters.section = "primary";
        parameters.measurer = std::make_shared<NoMeasure>();
        return BoxItemView::make(std::move(parameters));
    }

    static inline int argc = 1;
    static inline char name[] = "VorlaneTests";
    static inline char* argv[] = {name, nullptr};
    static inline std::unique_ptr<QApplication> app;
};

TEST_F(GroupOfBarItemView, EachFootprintMakesItsViewAGroupAndNoneLeavesItPlain) {
    enum class Footprint { none, granted, foldHost, declared };
    struct Case {
        Footprint footprint;
        bool group;
    };
    const Case cases[] = {{Footprint::none, false},
                          {Footprint::granted, true},
                          {Footprint::foldHost, true},
                          {Footprint::declared, true}};
    for (const auto& c : cases) {
        const auto container = itemView("group:usergroup:g");
        const platform::Size size{132, 44};
        switch (c.footprint) {
        case Footprint::none:
            break;
        case Footprint::granted:
            container->grantedContainerBox = size;
            break;
        case Footprint::foldHost:
            container->foldHostFootprint = size;
            break;
        case Footprint::declared:
            container->declaredContainerFootprint = size;
            break;
        }
        const auto member = itemView("window:m");
        container->addSubview(member);
        EXPECT_EQ(isGroupContainerView(*container), c.group);
        EXPECT_EQ(groupIdentityOf(*member),
                  c.group ? std::optional(ItemIdentity{"group:usergroup:g"}) : std::nullopt);
        EXPECT_EQ(groupIdentityOf(*container), std::nullopt);
    }
}

} // namespace
} // namespace vorlane::input
