// The active mark: which item and member views are active as the focus order moves, the
// window-set ordinals of items that stand for several windows, and the window sets fetched for
// them before a render.
#include "Vorlane/Render/ActiveItemMark.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Common/SourceItemList.h"
#include "Vorlane/ItemViews/IndicatorBandView.h"
#include "Vorlane/Render/BarRenderStages.h"
#include "tests/Vorlane/Render/RenderTestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <stdexcept>

namespace vorlane {
namespace {

using namespace test_support;

// The window list and focus order the tests script.
class MarksWindows final : public WindowService {
public:
    // Handed out by value from the fields below, so a test scripts the desktop by assigning
    // `windows` and `focus` between two marks.
    std::vector<WindowInfo> currentWindows() const override { return windows; }
    std::vector<ItemIdentity> focusOrder() const override { return focus; }
    platform::Task<std::optional<std::string>> captureToken(ItemIdentity) override {
        co_return std::nullopt;
    }
    // This and the other window commands finish without touching `windows` or `focus`, so the
    // script changes when a test assigns it and at no other time.
    platform::Task<void> minimize(ItemIdentity) override { co_return; }
    platform::Task<void> close(ItemIdentity) override { co_return; }
    platform::Task<void> raise(ItemIdentity) override { co_return; }
    platform::Task<void> hide(ItemIdentity) override { co_return; }
    platform::Task<void> reveal(ItemIdentity) override { co_return; }
    platform::Task<void> move(ItemIdentity, platform::Point) override { co_return; }
    platform::Task<void> resize(ItemIdentity, platform::Size) override { co_return; }
    platform::Task<void> arrange(ItemIdentity, platform::Rect) override { co_return; }
    platform::Task<void> newWindow(ItemIdentity) override { co_return; }

    // Replaces the whole focus order with one entry, which makes that token the frontmost; a test
    // that needs a longer order assigns `focus` itself.
    void focusOn(const std::string& token) { focus = {ItemIdentity{token}}; }

    std::vector<WindowInfo> windows;
    std::vector<ItemIdentity> focus;
};

SourceItem marksIcon(std::string id, std::string token, TextSet traits = {}) {
    return iconItem(std::move(id), std::move(token), ImageRef::systemSymbol("macwindow"),
                    std::nullopt, std::move(traits));
}

// The token serves as the item's id as well, so windows with different tokens never share an id.
SourceItem windowOf(const std::string& token) {
    return sourceItem(token, token);
}

// The list is taken by value because a coroutine keeps its parameters in its own frame: the answer
// stays valid even if the handler that started it is gone.
platform::Task<std::vector<SourceItem>> answerWindows(std::vector<SourceItem> windows) {
    co_return windows;
}

// An application item declaring `declared` windows whose "expandable" capability answers
// `windows` (and counts how often it is asked).
SourceItem applicationItem(std::string id, std::string bundle, std::int64_t declared,
                           std::vector<SourceItem> windows, std::shared_ptr<int> asked) {
    // The declared count travels as a trait, apart from the `windows` list the capability answers.
    // The token is the bundle's and not a window's, so the item can match a focused window only
    // through its window set.
    SourceItem item = marksIcon(std::move(id), "bundle:" + bundle,
                                TextSet{"app:" + bundle, WindowCountTraits::trait(declared)});
    CapabilitySet capabilities;
    // The handler owns its copy of the windows, while the counter is shared with the test, which
    // reads it after the render.
    capabilities.vend<NoArgs, std::vector<SourceItem>>(
        CapabilityKeys::expandable, [windows = std::move(windows), asked](NoArgs) {
            // The lambda is a plain function that returns a task, so the count rises when the
            // capability is called, not when the task is awaited.
            ++*asked;
            return answerWindows(windows);
        });
    item.capabilities = std::move(capabilities);
    return item;
}

// Runs the bar's real render stages against a scripted window service. A test sets the source
// items and the focus, calls refresh() for a full render, and then mark() to move the mark by
// itself.
class ActiveItemMarkTest : public RenderFixture {
protected:
    void SetUp() override {
        // Both are assigned before the base SetUp runs, so whatever it sets up from these members
        // gets this fixture's stages and window list.
        stages = barStages;
        windows = scripted;
        RenderFixture::SetUp();
    }

    // Finds a view by its identity token, not by the item's id. A miss records a failure and
    // returns null, and callers use the result at once, so the token must be on the bar.
    std::shared_ptr<BoxItemView> view(const std::string& token) const {
        for (const auto& item : coordinator->itemViews()) {
            if (item->identity().token == token) {
                return item;
            }
        }
        ADD_FAILURE() << "no view " << token;
        return nullptr;
    }

    // Every view laid out, so that a later need for layout is new.
    void settleLayout() const {
        for (const auto& item : coordinator->itemViews()) {
            item->layoutSubtreeIfNeeded();
        }
    }

    // Tokens come back in the order of the coordinator's views, so a comparison with a vector also
    // checks bar order.
    std::vector<std::string> activeTokens() const {
        std::vector<std::string> tokens;
        for (const auto& item : coordinator->itemViews()) {
            if (item->isActive()) {
                tokens.push_back(item->identity().token);
            }
        }
        return tokens;
    }

    // Looks at the coordinator's own views and not at their subviews. It tells what a mark touched
    // only if settleLayout() ran before it.
    std::vector<std::string> needingLayout() const {
        std::vector<std::string> tokens;
        for (const auto& item : coordinator->itemViews()) {
            if (item->needsLayout()) {
                tokens.push_back(item->identity().token);
            }
        }
        return tokens;
    }

    // Runs the marking stage without a render, so any flag or layout need that appears afterwards
    // comes from the mark.
    void mark() { barStages->markActiveItem(*coordinator); }

    // Builds a loose view that the coordinator doesn't list; a test hangs it under a container or
    // appends it to a copy of the view list.
    std::shared_ptr<BoxItemView> member(const std::string& token, TextSet traits = {}) const {
        BoxItemView::Parameters p;
        p.identity = ItemIdentity{token};
        p.traits = std::move(traits);
        p.measurer = measure;
        return BoxItemView::make(std::move(p));
    }

    std::shared_ptr<BarRenderStages> barStages = std::make_shared<BarRenderStages>();
    std::shared_ptr<MarksWindows> scripted = std::make_shared<MarksWindows>();
};

TEST_F(ActiveItemMarkTest, TheMarkFollowsTheFocusOrderAndLaysOutOnlyTheViewsWhoseFlagChanged) {
    source->setItems({marksIcon("a", "window:org.a:1"), marksIcon("b", "window:org.b:2"),
                      marksIcon("c", "window:org.c:3")});
    ASSERT_TRUE(refresh());
    EXPECT_TRUE(activeTokens().empty());
    // The refresh may leave views waiting for layout, and without this the check of
    // needingLayout() below could not tell those from the ones the mark touched.
    settleLayout();

    // Two entries, to show that the front one decides: b is active and a, second in the order, is
    // not.
    scripted->focus = {ItemIdentity{"window:org.b:2"}, ItemIdentity{"window:org.a:1"}};
    mark();
    EXPECT_EQ(activeTokens(), std::vector<std::string>{"window:org.b:2"});
    EXPECT_EQ(needingLayout(), std::vector<std::string>{"window:org.b:2"});

    settleLayout();
    // The same focus again changes no flag, so no view may ask for layout.
    mark();
    EXPECT_TRUE(needingLayout().empty());

    scripted->focusOn("window:org.c:3");
    mark();
    EXPECT_EQ(activeTokens(), std::vector<std::string>{"window:org.c:3"});
    // b lost the flag and c gained it, so both must be redrawn; a was inactive before and after
    // and is left alone.
    EXPECT_EQ(needingLayout(), (std::vector<std::string>{"window:org.b:2", "window:org.c:3"}));

    // The view draws what it was told: the indicator under the active item only.
    settleLayout();
    EXPECT_FALSE(view("window:org.c:3")->activeIndicatorLayer()->model().hidden);
    EXPECT_TRUE(view("window:org.b:2")->activeIndicatorLayer()->model().hidden);

    // An empty focus order must take the flag off c, not leave the last answer standing.
    scripted->focus.clear();
    mark();
    EXPECT_TRUE(activeTokens().empty());
}

TEST_F(ActiveItemMarkTest, AnItemItsSourceMarkedCurrentIsActiveWithoutAnyFocus) {
    // The "current" trait alone makes the item active: `focus` is still empty here, and neither
    // token names a window.
    source->setItems({marksIcon("a", "bundle:org.a", {"current"}), marksIcon("b", "bundle:org.b")});
    ASSERT_TRUE(refresh());
    EXPECT_EQ(activeTokens(), std::vector<std::string>{"bundle:org.a"});
}

TEST_F(ActiveItemMarkTest, GroupedModeMarksTheFrontmostApplicationButItsMembersOnlyByWindow) {
    barHost->grouped = true;
    // The focused window leads to its application through this list: window:org.a:2 belongs to
    // org.a, which gives the trait app:org.a, and that trait is carried by the first group and not
    // the second.
    scripted->windows = {{ItemIdentity{"window:org.a:1"}, "org.a", "", false, false},
                         {ItemIdentity{"window:org.a:2"}, "org.a", "", false, false}};
    scripted->focusOn("window:org.a:2");
    source->setItems({marksIcon("a", "group:app:org.a", {"app:org.a"}),
                      marksIcon("b", "group:app:org.b", {"app:org.b"})});
    ASSERT_TRUE(refresh());
    EXPECT_EQ(activeTokens(), std::vector<std::string>{"group:app:org.a"});

    // A container's members are its item subviews, in subview order.
    const auto container = view("group:app:org.a");
    // The declared footprint is what makes the view a container whose item subviews count as
    // members; it is taken away again further down.
    container->declaredContainerFootprint = platform::Size{80, 40};
    // Both members carry the application's trait on purpose. If members were matched by
    // application as their group is, both would light up; matched by window, just window:org.a:2
    // does.
    const auto second = member("window:org.a:2", {"app:org.a"});
    const auto first = member("window:org.a:1", {"app:org.a"});
    // Added in the reverse of their window numbers, so the order handed to the callback can only
    // be the subview order.
    container->addSubview(second);
    container->addSubview(first);
    std::vector<std::pair<std::string, std::vector<std::string>>> handed;
    ActiveItemMark::markActiveItem(
        *coordinator,
        [&](BoxItemView& host, const std::vector<std::shared_ptr<BoxItemView>>& members) {
            std::vector<std::string> tokens;
            for (const auto& m : members) {
                // The star records the flag as it stands during the call, which proves that
                // members are marked before their container is handed over.
                tokens.push_back(m->identity().token + (m->isActive() ? "*" : ""));
            }
            handed.emplace_back(host.identity().token, tokens);
        });
    EXPECT_TRUE(second->isActive());
    EXPECT_FALSE(first->isActive());
    // One call for two groups: org.b's view has no footprint and no members, so it is not handed
    // over.
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].first, "group:app:org.a");
    EXPECT_EQ(handed[0].second, (std::vector<std::string>{"window:org.a:2*", "window:org.a:1"}));

    // Without the footprints the subviews are nobody's members.
    container->declaredContainerFootprint.reset();
    // The focus moves to the first window, yet the flags below stay as the earlier mark left them,
    // because views that are nobody's members are not visited.
    scripted->focusOn("window:org.a:1");
    handed.clear();
    ActiveItemMark::markActiveItem(
        *coordinator, [&](BoxItemView& host, const std::vector<std::shared_ptr<BoxItemView>>&) {
            handed.emplace_back(host.identity().token, std::vector<std::string>{});
        });
    EXPECT_TRUE(handed.empty());
    EXPECT_FALSE(first->isActive());
    EXPECT_TRUE(second->isActive());
}

TEST_F(ActiveItemMarkTest, NoApplicationTraitWithoutGroupingAWindowInTheListOrABarController) {
    struct Case {
        const char* name;
        bool grouped;
        bool listed;
        bool host;
    };
    // Each row takes away one of the three conditions and keeps the other two, so a trait returned
    // by any row points to the condition that was ignored.
    const std::vector<Case> cases{{"not grouped", false, true, true},
                                  {"frontmost not listed", true, false, true},
                                  {"no bar controller", true, true, false}};
    for (const auto& c : cases) {
        barHost->grouped = c.grouped;
        scripted->windows.clear();
        if (c.listed) {
            scripted->windows.push_back(
                {ItemIdentity{"window:org.a:1"}, "org.a", "", false, false});
        }
        scripted->focusOn("window:org.a:1");
        // An empty weak pointer stands for a bar without a controller, and so without anyone to
        // say whether it is grouped.
        coordinator->setHost(c.host ? std::weak_ptr<RenderHostPort>(barHost)
                                    : std::weak_ptr<RenderHostPort>());
        EXPECT_EQ(
            ActiveItemMark::frontmostApplicationTrait(*coordinator, ItemIdentity{"window:org.a:1"}),
            std::nullopt)
            << c.name;
    }
    // With all three conditions met the trait appears, so the empty answers above are not just a
    // lookup that never works. The window list is still the one the last row filled; a new last
    // row with `listed` false would break this check.
    barHost->grouped = true;
    coordinator->setHost(barHost);
    EXPECT_EQ(
        ActiveItemMark::frontmostApplicationTrait(*coordinator, ItemIdentity{"window:org.a:1"}),
        std::optional<std::string>("app:org.a"));
    // Grouping, list and controller are still in place here, so the missing frontmost window alone
    // explains the empty answer.
    EXPECT_EQ(ActiveItemMark::frontmostApplicationTrait(*coordinator, std::nullopt), std::nullopt);
}

TEST_F(ActiveItemMarkTest, AnApplicationOfThreeWindowsStampsItsSlotsAndTheSolidOneFollowsFocus) {
    // One counter per application, so a fetch for the wrong one shows up in its own number.
    const auto asked = std::make_shared<int>(0);
    const auto single = std::make_shared<int>(0);
    const std::vector<SourceItem> three{windowOf("window:org.a:1"), windowOf("window:org.a:2"),
                                        windowOf("window:org.a:3")};
    source->setItems({applicationItem("a", "org.a", 3, three, asked),
                      applicationItem("b", "org.b", 1, {windowOf("window:org.b:4")}, single)});
    scripted->focusOn("window:org.a:2");
    ASSERT_TRUE(refresh());
    // The application of three windows is asked once in the whole refresh; the one that declares a
    // single window is never asked, though it could answer.
    EXPECT_EQ(*asked, 1);
    EXPECT_EQ(*single, 0);
    // The pair is the number of slots and the zero-based place of the focused window:
    // window:org.a:2 is second of three, hence {3, 1}.
    EXPECT_EQ(view("bundle:org.a")->windowSetOrdinal, (BoxItemView::WindowSetOrdinal{3, 1}));
    // Without a window set the count is zero and there is no place to make solid, even though the
    // item declares one window.
    EXPECT_EQ(view("bundle:org.b")->windowSetOrdinal,
              (BoxItemView::WindowSetOrdinal{0, std::nullopt}));

    // The view draws three dots, the second solid, and no indicator.
    settleLayout();
    const auto a = view("bundle:org.a");
    ASSERT_EQ(a->multiplicitySlotLayers.size(), 3u);
    // Tells a solid slot by its fill: the background colour equals the one the indicator band uses
    // for its mark. The result holds zero-based slot indexes.
    const auto solidSlots = [&a] {
        std::vector<std::size_t> solid;
        for (std::size_t i = 0; i < a->multiplicitySlotLayers.size(); ++i) {
            if (a->multiplicitySlotLayers[i]->model().backgroundColor ==
                IndicatorBandView::markColor(*a)) {
                solid.push_back(i);
            }
        }
        return solid;
    };
    EXPECT_EQ(solidSlots(), std::vector<std::size_t>{1});
    // Records where each slot starts, in slot order, so that a reshuffle is noticed as well as a
    // shift.
    const auto order = [&a] {
        std::vector<double> xs;
        for (const auto& layer : a->multiplicitySlotLayers) {
            xs.push_back(layer->model().frame.minX());
        }
        return xs;
    };
    const auto before = order();

    // Focus moves to the third window: the solid slot moves, the slots stay where they were.
    scripted->focusOn("window:org.a:3");
    // No refresh is run, so the new place is worked out from the window set fetched earlier:
    // window:org.a:3 has index 2, and the count stays 3.
    mark();
    EXPECT_EQ(a->windowSetOrdinal, (BoxItemView::WindowSetOrdinal{3, 2}));
    // A changed ordinal must ask for layout by itself, since the solid slot is redrawn in the
    // layout pass that follows.
    EXPECT_TRUE(a->needsLayout());
    a->layoutSubtreeIfNeeded();
    EXPECT_EQ(solidSlots(), std::vector<std::size_t>{2});
    EXPECT_EQ(order(), before);
    EXPECT_TRUE(a->activeIndicatorLayer()->model().hidden);
}

TEST_F(ActiveItemMarkTest, OnlyASlotRunStyleFetchesWindowSets) {
    // "dots" and "segments" draw one slot per window and so need the windows themselves; the other
    // two styles do not.
    for (const std::string style : {"count", "none", "dots", "segments"}) {
        setChromeSetting("multiplicity-style", style);
        const auto asked = std::make_shared<int>(0);
        // Called directly rather than through a refresh, so the result and the number of asks
        // belong to this one fetch. The task finishes once the executor has run.
        auto task = ActiveItemMark::expandWindowSets(
            coordinator,
            {applicationItem("a", "org.a", 2,
                             {windowOf("window:org.a:1"), windowOf("window:org.a:2")}, asked)});
        executor.runUntilIdle();
        ASSERT_TRUE(task.isReady());
        const bool draws = style == "dots" || style == "segments";
        EXPECT_EQ(*asked, draws ? 1 : 0) << style;
        // For the other styles the result has no entry at all, which differs from an entry with an
        // empty list, as a failed fetch leaves.
        EXPECT_EQ(task.result().size(), draws ? 1u : 0u) << style;
    }
}

TEST_F(ActiveItemMarkTest, SpaceGroupsFlavouredGroupsAndFailingItemsGetNoWindows) {
    // The threshold is two windows: a declared count of 2 qualifies, while 1 or no count trait
    // does not.
    EXPECT_TRUE(ActiveItemMark::standsForWindowSet(
        marksIcon("a", "bundle:org.a", {WindowCountTraits::trait(2)})));
    EXPECT_FALSE(ActiveItemMark::standsForWindowSet(
        marksIcon("a", "bundle:org.a", {WindowCountTraits::trait(1)})));
    EXPECT_FALSE(ActiveItemMark::standsForWindowSet(marksIcon("a", "bundle:org.a")));
    // A space group is refused for its token although it declares four windows; the two groups
    // after it are refused for their flavour trait with the same count.
    EXPECT_FALSE(ActiveItemMark::standsForWindowSet(
        marksIcon("s", "group:space:1", {WindowCountTraits::trait(4)})));
    EXPECT_FALSE(ActiveItemMark::standsForWindowSet(marksIcon(
        "g", "group:user:1", {"group-flavour:memberStrip", WindowCountTraits::trait(4)})));
    EXPECT_FALSE(ActiveItemMark::standsForWindowSet(
        marksIcon("g", "group:user:2", {"group-flavour:overlap", WindowCountTraits::trait(4)})));

    SourceItem failing = marksIcon("f", "bundle:org.f", {WindowCountTraits::trait(3)});
    CapabilitySet capabilities;
    capabilities.vend<NoArgs, std::vector<SourceItem>>(
        CapabilityKeys::expandable, [](NoArgs) -> platform::Task<std::vector<SourceItem>> {
            throw std::runtime_error("gone");
        });
    failing.capabilities = std::move(capabilities);
    // Declares three windows, but the test gives it no "expandable" capability, so it qualifies
    // for a set and has nothing to ask.
    SourceItem silent = marksIcon("s", "bundle:org.s", {WindowCountTraits::trait(3)});
    source->setItems({failing, silent});
    scripted->focusOn("window:org.f:1");
    ASSERT_TRUE(refresh());
    // Sets are keyed by the item's id ("f"), not by its token ("bundle:org.f"). Both items keep an
    // entry with no windows, so one failure neither stops the render nor drops the other item.
    const auto& sets = coordinator->expansions().windowSets();
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_TRUE(sets.at("f").empty());
    EXPECT_TRUE(sets.at("s").empty());
    EXPECT_EQ(view("bundle:org.f")->windowSetOrdinal,
              (BoxItemView::WindowSetOrdinal{0, std::nullopt}));
}

TEST_F(ActiveItemMarkTest, ViewsBeyondTheSourceItemsKeepTheirOrdinal) {
    source->setItems({marksIcon("a", "bundle:org.a")});
    ASSERT_TRUE(refresh());
    const auto extra = member("bundle:org.extra");
    // A value that stamping could not produce here, since there is neither a set of five windows
    // nor a focused one; if it survives, the view was not touched.
    extra->windowSetOrdinal = BoxItemView::WindowSetOrdinal{5, 2};
    // A copy of the list, so the extra view never joins the coordinator's own. It now has two
    // views against one source item.
    auto views = coordinator->itemViews();
    views.push_back(extra);
    ActiveItemMark::stampWindowSetOrdinals(views, coordinator->itemViewSourceItems(),
                                           coordinator->expansions().windowSets(), std::nullopt);
    EXPECT_EQ(extra->windowSetOrdinal, (BoxItemView::WindowSetOrdinal{5, 2}));
    // The view that does have an item is stamped even without a window set, and gets the empty
    // ordinal.
    EXPECT_EQ(view("bundle:org.a")->windowSetOrdinal,
              (BoxItemView::WindowSetOrdinal{0, std::nullopt}));
}

} // namespace
} // namespace vorlane
