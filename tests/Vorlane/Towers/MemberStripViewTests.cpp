// The tower's list view: row widths and what each row shows, twelve rows before it scrolls, the
// rows' chips, identifiers and callbacks, and the list as the tower's primary column.
#include "Vorlane/Towers/MemberStripView.h"

#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Towers/HoverTower.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"
#include "tests/Vorlane/Towers/TowerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using platform::Rect;
using platform::Size;
using test_support::windowChild;

// Tokens count from 1, so child i ends in ":i", and a count of 0 gives an empty vector. No title
// is passed, so such a row is only as wide as its fixed parts, 36 + 34 = 70.
std::vector<TowerChild> windows(int count) {
    std::vector<TowerChild> children;
    for (int i = 1; i <= count; ++i) {
        children.push_back(windowChild("window:org.example.Notes:" + std::to_string(i)));
    }
    return children;
}

// A closable window child whose composed look carries `badges` badges.
TowerChild badged(int badges, bool closable) {
    // The empty title keeps text out of the width, so a row's width shows the effect of the chip
    // and the badges alone.
    TowerChild child = windowChild("window:org.example.Mail:1", "", closable);
    RenderAttributes attributes;
    for (int i = 0; i < badges; ++i) {
        // Default badges are enough, because the reserve is checked against how many there are.
        attributes.badges.push_back(CodableBadge{});
    }
    child.render = RenderSpec::composed(attributes);
    return child;
}

class MemberStripViewTest : public test_support::GuiTestSuite {
protected:
    // Each call builds a new strip, so rows and scroll state from one case cannot leak into the
    // next. The sizes expected below rest on the default geometry.
    std::shared_ptr<MemberStripView> strip() {
        return MemberStripView::make(std::make_shared<test_support::FixedTowerMeasurer>(),
                                     HoverTowerGeometry::defaults());
    }
};

// A strip is 10 points plus 30 a row, with 5 of the 10 above the first row. Twelve rows make 10 +
// 360 = 370, the tallest visible height; thirteen make 400 and have to scroll.
TEST_F(MemberStripViewTest, TwelveRowsFitIn370PointsAndAThirteenthScrollsFromTheTop) {
    struct Case {
        int children;
        bool scrolls;
        double visibleHeight;
    };
    const std::vector<Case> cases{{1, false, 40}, {12, false, 370}, {13, true, 370}};
    for (const Case& c : cases) {
        const auto list = strip();
        const Size visible = list->build(windows(c.children));
        // build returns the visible size, not the content's: thirteen rows report 370 although
        // they take up 400.
        EXPECT_EQ(visible.height, c.visibleHeight) << c.children;
        // This has to stop the test on failure, since front() on an empty vector is undefined.
        ASSERT_EQ(list->rows.size(), std::size_t(c.children));
        EXPECT_EQ(bool(list->scrollView), c.scrolls) << c.children;
        // The first child's row is the top one.
        const double contentHeight = 10 + 30.0 * c.children;
        // y grows upwards, so the first child has the largest y: 5 for one row, 335 for twelve and
        // 365 for thirteen.
        EXPECT_EQ(list->rows.front()->frame().origin.y, contentHeight - 5 - 30) << c.children;
        if (c.scrolls) {
            const auto& scroll = *list->scrollView;
            EXPECT_EQ(scroll.frame().size, visible);
            EXPECT_EQ(scroll.documentView()->frame().size.height, 400);
            // With y upwards, the top of the list is the far end of the scroll range. Origin 30
            // shows 30 to 400, which holds the first row at 365 to 395; origin 0 would end at 370
            // and cut it off.
            EXPECT_EQ(scroll.visibleOrigin(), (platform::Point{0, 400 - 370}));
            // Rows hang in the document view when the list scrolls and directly in the strip when
            // it does not, so code that walks up from a row must expect either parent.
            EXPECT_EQ(list->rows.front()->superview(), scroll.documentView().get());
            EXPECT_FALSE(scroll.drawsBackground());
            EXPECT_EQ(scroll.superview(), list.get());
        } else {
            EXPECT_EQ(list->rows.front()->superview(), list.get());
        }
    }
    // No children: a 1 by 1 strip without rows.
    const auto empty = strip();
    EXPECT_EQ(empty->build({}), (Size{1, 1}));
    EXPECT_TRUE(empty->rows.empty());
}

// A row without a chip keeps 10 points at its end, and a closable one 34. Three badges add 60
// more, but only beside a chip: the same badges on a row that cannot be closed leave the reserve
// at 10.
TEST_F(MemberStripViewTest, ARowWantsItsTextAndTheRoomItsChipAndBadgesNeedAtItsEnd) {
    struct Case {
        const char* name;
        TowerChild child;
        double reserve;
    };
    const std::vector<Case> cases{
        {"plain", badged(0, false), 10},
        {"closable", badged(0, true), 34},
        {"closable with three badges", badged(3, true), 94},
        {"three badges, not closable", badged(3, false), 10},
    };
    const auto list = strip();
    for (const Case& c : cases) {
        EXPECT_EQ(MemberStripView::trailingReserve(c.child), c.reserve) << c.name;
        // The 36 is the leading padding of 10, the icon of 18 and the gap of 8. It is counted even
        // when there is no title after the gap, so a plain row is 46 wide.
        EXPECT_EQ(list->rowPlan(c.child, 520).width, 36 + c.reserve) << c.name;
    }
    // A title adds its width; the row never passes the maximum.
    const TowerChild titled = windowChild("window:org.example.Notes:1", "Notes", false);
    // The title is measured with the same label and font as the row's, so the expected width
    // follows the font instead of a fixed number.
    const double title =
        BoxItemView::makeSingleLineLabel("Notes", BoxItemView::labelFont())->fittingSize().width;
    EXPECT_EQ(list->rowPlan(titled, 520).width, 36 + title + 10);
    // The limit wins even over the fixed parts: an untitled row of this kind would want 46, yet
    // the plan is cut to 40.
    EXPECT_EQ(list->rowPlan(titled, 40).width, 40);
}

TEST_F(MemberStripViewTest, EveryRowTakesTheWidestRowsWidthAndNeverMoreThan520) {
    const auto list = strip();
    std::vector<TowerChild> children = windows(2);
    // Eighty wide letters push this row past the limit, so the two untitled rows, which would want
    // 70 each, must stretch to 520 with it.
    children.push_back(windowChild("window:org.example.Notes:3", std::string(80, 'w')));
    const Size visible = list->build(children);
    EXPECT_EQ(visible.width, 520);
    for (const auto& row : list->rows) {
        EXPECT_EQ(row->frame().size, (Size{520, 30}));
    }
    const auto narrow = strip();
    narrow->build(windows(3));
    for (const auto& row : narrow->rows) {
        // With no long title the widest row is itself only 36 + 34 wide, so the strip stays narrow
        // and does not fill up to the maximum.
        EXPECT_EQ(row->frame().size.width, 70);
    }
}

TEST_F(MemberStripViewTest, ARowShowsItsIconTitleAndChipCentredAtItsEnd) {
    const auto list = strip();
    list->build({windowChild("window:org.example.Notes:1", "Notes"),
                 windowChild("window:org.example.Notes:2", "Other", false)});
    const auto& closable = list->rows[0];
    const auto& fixed = list->rows[1];
    EXPECT_EQ(closable->accessibilityIdentifier(), "vorlane.child.window:org.example.Notes:1");
    EXPECT_EQ(closable->parameters().hoverEffect, HoverEffect::washOnly);
    // Hover is driven from outside the row; in a tower each row is a target of the hover poll, as
    // the last test counts.
    EXPECT_TRUE(closable->parameters().hoverDrivenExternally);
    EXPECT_EQ(closable->parameters().fillCornerRadius, 4);
    ASSERT_TRUE(closable->closeButton());
    EXPECT_FALSE(fixed->closeButton());
    // A row that cannot be closed lacks the handler as well as the chip, so nothing can ask to
    // close it by another path.
    EXPECT_FALSE(fixed->parameters().onClose);

    const FlexBox& box = closable->resolvedBox()->box;
    // The end padding of 34 is the closable row's trailing reserve, which keeps the title clear of
    // the chip. The 6 above and below leave 30 - 12 = 18, just the icon's height.
    EXPECT_EQ(box.padding, (FlexPadding{10, 34, 6, 6}));
    EXPECT_EQ(box.gap, 8);
    ASSERT_EQ(box.children.size(), 2u);
    EXPECT_EQ(*box.children[0].content.as<Leaf>()->as<Leaf::Image>(),
              (Leaf::Image{ImageRef::hostImage("window:org.example.Notes:1"), 18}));
    EXPECT_EQ(*box.children[1].content.as<Leaf>()->as<Leaf::Label>(), Leaf::Label{"Notes"});
    EXPECT_FALSE(closable->resolvedBox()->decoration.restFill);

    // Centred in the row, 10 points from its end.
    closable->setFrame({{0, 0}, {200, 30}});
    // The chip gets its frame during layout, so the pass must run after the row's new size is set.
    // For a row of 200 × 30, x is 200 - 10 - 16 = 174 and y is (30 - 16) / 2 = 7.
    closable->layoutSubtreeIfNeeded();
    EXPECT_EQ(closable->closeButton()->frame(), (Rect{{174, 7}, {16, 16}}));
}

TEST_F(MemberStripViewTest, TheRowsIconIsTheApplicationIconTheWindowOrTheLooksOwnImage) {
    const auto list = strip();
    TowerChild child = windowChild("window:org.example.Notes:1", "Notes");
    const ImageRef header = ImageRef::hostImage("tower-header-icon:window:org.example.Notes:1");
    EXPECT_EQ(list->rowPlan(child, 520).bodyRef, ImageRef::hostImage(child.identity.token));
    // A child whose picture is its application icon has no window picture to show, so the row
    // switches from the window's own reference to the header icon's.
    child.image = child.appIcon;
    EXPECT_EQ(list->rowPlan(child, 520).bodyRef, header);

    // A look that is not composed shows the application icon and no title.
    TowerChild icon = windowChild("window:org.example.Notes:1");
    icon.render = RenderSpec::icon(ImageRef::asset("editor"), std::string("Editor"));
    // The look's name "Editor" is left out of the title and adds no width: 46 + 24 is the same 70
    // as an untitled closable row.
    EXPECT_EQ(list->rowPlan(icon, 520), (MemberStripView::RowPlan{header, "", 46 + 24}));

    // A look naming its own image shows it through the resolver: the reshaped picture first.
    TowerChild shaped = windowChild("window:org.example.Notes:1", "Notes");
    RenderAttributes attributes;
    attributes.image = ImageRef::asset("shaped");
    shaped.render = RenderSpec::composed(attributes);
    EXPECT_EQ(list->rowPlan(shaped, 520).bodyRef, ImageRef::asset("shaped"));
    const platform::Image reshaped = test_support::solidImage(8, 0xFF101010u);
    // The plan still names the asset; the reshaped picture comes in only when the row's resolver
    // looks that reference up. A row must therefore be made from the child, not just planned.
    shaped.reshapedImage = reshaped;
    const auto row = list->makeRow(shaped, list->rowPlan(shaped, 520));
    EXPECT_EQ(row->parameters().resolveImage(ImageRef::asset("shaped"))->image, reshaped);
}

TEST_F(MemberStripViewTest, RowCallbacksReachTheStripsOwnAndNothingOnceItIsGone) {
    std::vector<std::string> activated;
    std::vector<std::string> closed;
    auto list = strip();
    list->onActivate = [&](const ItemIdentity& identity) { activated.push_back(identity.token); };
    list->onClose = [&](const ItemIdentity& identity) { closed.push_back(identity.token); };
    list->build(windows(2));
    // The row is held apart from the strip, so it can still be clicked after the strip has been
    // released.
    const auto row = list->rows[1];
    row->parameters().onClick(row->identity());
    // Pressing the chip must reach onClose alone. Had it also counted as a click, activated would
    // hold two entries below.
    EXPECT_TRUE(row->closeButton()->accessibilityPerformPress());
    EXPECT_EQ(activated, std::vector<std::string>{"window:org.example.Notes:2"});
    EXPECT_EQ(closed, std::vector<std::string>{"window:org.example.Notes:2"});
    // This drops the test's reference to the strip. The row's callbacks must not keep the strip
    // alive or use it once it is gone: the late click does nothing and the count stays at 1.
    list.reset();
    row->removeFromSuperview();
    row->parameters().onClick(row->identity());
    EXPECT_EQ(activated.size(), 1u);
}

TEST_F(MemberStripViewTest, AListIsTheTowersPrimaryColumnWithoutPictureUpdates) {
    auto screens = std::make_shared<platform::SimulatedScreens>(std::vector<platform::Screen>{
        {Rect{{0, 0}, {1440, 900}}, Rect{{0, 0}, {1440, 900}}, 1, "primary"}});
    auto tower = HoverTower::make(std::make_shared<test_support::FixedTowerMeasurer>(),
                                  HoverTowerGeometry::defaults(), screens, executor);
    tower->anchorScreenRect = Rect{{700, 0}, {40, 40}};
    std::vector<std::string> activated;
    // The callback has to be set before presentList, because the strip takes the one in place when
    // it is made.
    tower->onChildActivate = [&](const ItemIdentity& identity) {
        activated.push_back(identity.token);
    };
    tower->provisionSubSurface();
    EXPECT_EQ(tower->presentList(windows(3)), 1);
    // List rows are not grid cells, so childViews stays empty while the rendered identities still
    // name all three children. Code that looks for rows must ask primaryRowViews.
    EXPECT_TRUE(tower->childViews().empty());
    EXPECT_EQ(tower->renderedChildIdentities().size(), 3u);
    // 70 is the untitled closable row's 36 + 34, and 100 is 10 + 3 × 30.
    EXPECT_EQ(tower->primaryColumnSize(), (Size{70, 100}));
    // The item's middle is 700 + 20 = 720, and half of 70 is taken off to centre the panel on it.
    // Its y of 44 is 4 points past the item's far side at 40.
    EXPECT_EQ(tower->panel().frame(), (Rect{{720 - 35, 44}, {70, 100}}));
    EXPECT_EQ(tower->hoverPoll().targets().size(), 3u);
    EXPECT_EQ(tower->primaryRowViews().size(), 3u);
    EXPECT_FALSE(tower->firstColumnCenter());

    // The strip keeps the callbacks the tower had when it was made.
    tower->onChildActivate = [](const ItemIdentity&) {};
    const auto& row = tower->primaryRowViews()[0];
    row->parameters().onClick(row->identity());
    // The entry comes from the first callback. Had the row looked up the tower's current one, the
    // empty replacement would have run and the list would be empty.
    EXPECT_EQ(activated, std::vector<std::string>{"window:org.example.Notes:1"});

    // A picture for a list row is dropped: rows take no updates.
    tower->updateChildImage(test_support::solidImage(8, 0xFF30C030u), row->identity());
    EXPECT_FALSE(tower->hasContentArrived(row->identity()));
    tower->retractSubSurface();
    // The tower's callbacks refer to activated, which is declared after the tower and would be
    // destroyed before it. Releasing the tower here, then running what is still queued, leaves
    // nothing to call into dead locals.
    tower.reset();
    executor.runUntilIdle();
}

} // namespace
} // namespace vorlane
