// Drags over the bar through the router: the zones of a card with their slivers and the direction
// of travel, the grouping dwell, the operations answered, the engaged container's deadband, the
// way out through an exit, a drop and the end, each outcome of the drop commit, and an item
// released off the bar. The bar is recorded doubles on virtual time.
#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Resolution/NoResult.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/Drags.h"
#include "Vorlane/Input/BarDragDestinationView.h"
#include "tests/Vorlane/Drag/DragTestSupport.h"
#include "tests/Vorlane/Input/DragTestDoubles.h"
#include "tests/Vorlane/Input/InputTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace vorlane::input {
namespace {

using test_support::ContainerDragPort;
using test_support::FakeDragHosting;
using test_support::FakeItemView;
using test_support::TakingSource;
using test_support::viewFacts;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

// Used both as the token of a view on the bar and as the token of an engaged container set by
// hand.
const std::string groupG = "group:usergroup:g";

// A free coroutine that owns its arguments: the pointer and the drop are parameters, so they live
// in the coroutine frame. The action that calls it is a plain lambda returning this task, so
// nothing here reads the lambda's capture once the lambda has returned.
platform::Task<void> recordDrop(std::vector<DropInfo>* into, DropInfo drop) {
    into->push_back(std::move(drop));
    co_return;
}

// Builds a router over recording doubles and captures the debug log. Tests drive the router's
// parts directly and step time through the executor, so work put off until later shows only after
// the executor has run.
class DragRoutingTest : public test_support::RouterFixture {
protected:
    // The base comes first because it makes the host the doubles are built on. The drag ports are
    // replaced before the router is created, since the router is handed them at creation.
    void SetUp() override {
        RouterFixture::SetUp();
        port = std::make_shared<ContainerDragPort>(host);
        port->settled = 8;
        drags = std::make_shared<FakeDragHosting>(host);
        auto ports = test_support::portsOf(host);
        ports.drafts = port;
        ports.drags = drags;
        router = InputRouter::create(services(), ports);
        // The sink writes into this fixture's lines, so it must not outlive the fixture. The
        // previous one is kept for TearDown to put back.
        previousSink_ =
            platform::setDebugLogSink([this](std::string_view line) { lines.emplace_back(line); });
        // The value is copied into a string before setenv runs, because setenv may invalidate the
        // pointer that getenv returned.
        if (const char* debug = std::getenv("VORLANE_DEBUG")) {
            savedDebug_ = debug;
        }
        ::setenv("VORLANE_DEBUG", "1", 1);
        // The logging is told to read the environment again after the variable has changed.
        // TearDown keeps the same order, so the restored value is the one in force for later
        // tests.
        platform::rereadLoggingEnvironment();
    }
    // The sink goes back first because the installed one captures this fixture. The variable is
    // then restored to its old text, or removed if it was not set before.
    void TearDown() override {
        platform::setDebugLogSink(previousSink_);
        if (savedDebug_) {
            ::setenv("VORLANE_DEBUG", savedDebug_->c_str(), 1);
        } else {
            ::unsetenv("VORLANE_DEBUG");
        }
        platform::rereadLoggingEnvironment();
        RouterFixture::TearDown();
    }

    // Adds a view from start to start + extent, 40 high from y = 4, so item("b", 100, 50) covers
    // 100 to 150. The token is registered under "apps" in both the port and the ownership map; a
    // test that wants another owner overwrites the entry after this call.
    std::shared_ptr<FakeItemView> item(const std::string& token, double start, double extent,
                                       std::vector<std::string> keys = {}, TextSet traits = {}) {
        port->owners[token] = "apps";
        ownership->owners[token] = "apps";
        return addView(viewFacts(token, std::move(keys), std::move(traits)),
                       {{start, 4}, {extent, 40}});
    }
    // An update carrying one bar item and no files or links. The pointer is at y = 20, within the
    // height that item() gives its views, so only x decides what lies under it.
    DragUpdate dragging(const std::string& token, double x, std::string source = "apps") const {
        return DragUpdate{
            {}, {DroppedItemRef{std::move(source), ItemIdentity{token}}}, {}, {x, 20}};
    }
    static DragUpdate files(std::vector<std::string> urls, double x) {
        return DragUpdate{std::move(urls), {}, {}, {x, 20}};
    }
    // The session exists only during a drag. value() throws when there is none, which fails the
    // test instead of reading an empty optional. The reference points into the router, so it is
    // fetched anew for each check.
    const DragMachine::Session& machine() const {
        return router->dragSession().machine.session.value();
    }
    // Tokens of the draft's top level, in drafted order. It needs a draft: value() throws without
    // one.
    std::vector<std::string> order() const {
        std::vector<std::string> out;
        for (const auto& identity : router->dragSession().draft.value().topLevelIdentities()) {
            out.push_back(identity.token);
        }
        return out;
    }
    // Matches a whole line, prefix included, not a part of one. Lines are kept for the length of a
    // test, so a message from an earlier phase still matches later; tests with several phases look
    // for a different text in each.
    bool logged(const std::string& text) const {
        return std::find(lines.begin(), lines.end(), "[vorlane] " + text) != lines.end();
    }

    std::shared_ptr<ContainerDragPort> port;
    std::shared_ptr<FakeDragHosting> drags;
    // GoogleTest makes a new fixture object for each test, so no message carries over from one
    // test to the next.
    std::vector<std::string> lines;

private:
    platform::DebugLogSink previousSink_;
    // Empty when the variable was not set, which is different from set to an empty text: TearDown
    // unsets it in the first case and writes the empty text back in the second.
    std::optional<std::string> savedDebug_;
};

// ---- Zones ----

struct ZoneCase {
    TravelDirection travel;
    double at;
    // One of the names zoneName returns, so a failed case prints words rather than a zone object.
    std::string zone;
};

class CardZoneTest : public DragRoutingTest, public ::testing::WithParamInterface<ZoneCase> {};

// Names the three zones that belong to a card; whatever is none of them counts as "gap". A further
// kind of zone would therefore need its own branch here to be told apart from a gap.
std::string zoneName(const DragZone& zone) {
    if (zone.as<DragZone::EntrySliver>()) {
        return "entry";
    }
    if (zone.as<DragZone::Capture>()) {
        return "capture";
    }
    if (zone.as<DragZone::ExitSliver>()) {
        return "exit";
    }
    return "gap";
}

// Asks for the zone at a single point, with the direction forced, so each case depends on its own
// parameters and not on how the pointer got there.
TEST_P(CardZoneTest, ACardSplitsIntoSliversAndACoreByTheDirectionOfTravel) {
    item("card", 100, 50);
    item("dragged", 200, 44);
    router->dragDestination().handleDragEntered(dragging("dragged", 190));
    router->dragSession().travelDirection = GetParam().travel;
    // The entry at 190 came before the forced direction. With no earlier point to measure from,
    // the query below cannot derive a direction of its own and replace the one just set.
    router->dragSession().lastTravelPoint.reset();
    EXPECT_EQ(zoneName(router->dragDestination().dragZone(GetParam().at)), GetParam().zone);
}

// The card covers 100 to 150. Travelling forward, 105 is entry and 110 is already capture; 140 is
// still capture and 145 is exit. So each sliver is more than 5 and at most 10 points wide.
// Travelling backward, 105 and 145 swap their names. 170 lies between the card's end and the
// dragged item at 200.
INSTANTIATE_TEST_SUITE_P(Card100To150, CardZoneTest,
                         ::testing::Values(ZoneCase{TravelDirection::forward, 105, "entry"},
                                           ZoneCase{TravelDirection::forward, 110, "capture"},
                                           ZoneCase{TravelDirection::forward, 140, "capture"},
                                           ZoneCase{TravelDirection::forward, 145, "exit"},
                                           ZoneCase{TravelDirection::backward, 105, "exit"},
                                           ZoneCase{TravelDirection::backward, 125, "capture"},
                                           ZoneCase{TravelDirection::backward, 145, "entry"},
                                           ZoneCase{TravelDirection::forward, 170, "gap"}));

TEST_F(DragRoutingTest, TravelFlipsOnlyAfterAPointInAGapAndNeverOverACard) {
    item("card", 100, 50);
    item("dragged", 200, 44);
    router->dragDestination().handleDragEntered(dragging("dragged", 190));
    auto& session = router->dragSession();
    // From the entry at 190 to 180 is 10 points back, in the gap between 150 and 200, so the
    // travel turns backward.
    router->dragDestination().dragZone(180);
    EXPECT_EQ(session.travelDirection, TravelDirection::backward);
    // Creeping forward by half a point at a time never turns it.
    for (const double x : {180.5, 181.0, 181.5, 182.0}) {
        router->dragDestination().dragZone(x);
        EXPECT_EQ(session.travelDirection, TravelDirection::backward) << x;
    }
    // One step of 1.5 points, from 182 to 183.5, turns the travel forward, where the four steps of
    // 0.5 before it did not.
    router->dragDestination().dragZone(183.5);
    EXPECT_EQ(session.travelDirection, TravelDirection::forward);
    // Over the card the direction holds whatever the pointer does.
    router->dragDestination().dragZone(130);
    // Both moves go back, 53.5 points from 183.5 to 130 and then 10 to 120, but both end on the
    // card between 100 and 150, so neither counts as travel.
    router->dragDestination().dragZone(120);
    EXPECT_EQ(session.travelDirection, TravelDirection::forward);
}

// ---- Dwell and answers ----

TEST_F(DragRoutingTest, APlainItemEngagesAfterTheDefaultSecondAndAnswersCopyThen) {
    item("a", 0, 44);
    item("b", 100, 50);
    EXPECT_EQ(router->dragDestination().handleDragEntered(dragging("a", 60)),
              platform::dragop::move);
    EXPECT_EQ(router->dragDestination().handleDragUpdated(dragging("a", 125)),
              platform::dragop::move);
    // The dwell runs from the update at 125. After 900 ms the grouping has not engaged, and the
    // update at 126 does not start the count again: 100 ms more completes the second.
    executor.advanceBy(900ms);
    EXPECT_EQ(router->dragDestination().handleDragUpdated(dragging("a", 126)),
              platform::dragop::move);
    EXPECT_FALSE(machine().groupTarget);
    executor.advanceBy(100ms);
    EXPECT_EQ(router->dragDestination().handleDragUpdated(dragging("a", 125)),
              platform::dragop::copy);
    EXPECT_EQ(machine().groupTarget, ItemIdentity{"b"});
    EXPECT_EQ(std::dynamic_pointer_cast<FakeItemView>(
                  router->hitTesting().topLevelItemView(ItemIdentity{"b"}))
                  ->mark,
              DragMark::grouping);
    // The draft formed the group, dragged item first (travelling forward).
    const auto& transient = *machine().transientGroupToken;
    // The group exists only in the draft, under a token the machine made for this drag.
    EXPECT_EQ(router->dragSession().draft->groupMembers(transient),
              (std::vector{ItemIdentity{"a"}, ItemIdentity{"b"}}));
    // The container is engaged by its token at once, while its capture is still pending; the
    // deadband test below fills in such a capture by hand.
    EXPECT_EQ(router->dragSession().engagedContainerToken, transient);
    EXPECT_TRUE(router->dragSession().engagedContainerCapturePending);
}

TEST_F(DragRoutingTest, AUserGroupIsJoinedOnTheFirstUpdateThatCapturesIt) {
    item("a", 0, 44);
    item(groupG, 100, 50);
    port->records = {drag::test_support::userGroup(groupG, {"m1", "m2"})};
    router->dragDestination().handleDragEntered(dragging("a", 60));
    // No time passes between the entry and this update, so the copy answer cannot come from a
    // dwell, unlike with a plain item, which needs a full second.
    EXPECT_EQ(router->dragDestination().handleDragUpdated(dragging("a", 125)),
              platform::dragop::copy);
    EXPECT_EQ(machine().groupTarget, ItemIdentity{groupG});
}

TEST_F(DragRoutingTest, SpacesTilesNeverBecomeDwellCandidates) {
    item("a", 0, 44);
    item("space:2", 100, 50);
    // item() registered the tile under "apps". This moves it to the spaces source in the ownership
    // map only; the port's own map keeps "apps".
    ownership->owners["space:2"] = std::string(InputRouter::spacesSourceID);
    router->dragDestination().handleDragEntered(dragging("a", 60));
    router->dragDestination().handleDragUpdated(dragging("a", 125));
    // Three times the dwell that engages a plain item, so a candidate that had been accepted would
    // have engaged by the next update.
    executor.advanceBy(3s);
    router->dragDestination().handleDragUpdated(dragging("a", 126));
    EXPECT_FALSE(machine().groupTarget);
    EXPECT_FALSE(machine().dwellState.candidate);

    // A dragged tile captures nothing either.
    router->dragEnd().handleDragEnded(std::nullopt);
    item("space:3", 300, 50);
    router->dragDestination().handleDragEntered(
        dragging("space:3", 60, std::string(InputRouter::spacesSourceID)));
    // 25 is inside item a, which covers 0 to 44, so here the item under the pointer could be
    // grouped and it is the dragged tile that rules it out.
    router->dragDestination().handleDragUpdated(
        dragging("space:3", 25, std::string(InputRouter::spacesSourceID)));
    executor.advanceBy(3s);
    router->dragDestination().handleDragUpdated(
        dragging("space:3", 26, std::string(InputRouter::spacesSourceID)));
    EXPECT_FALSE(machine().groupTarget);
}

// One update and the operation expected on entry. The name is printed when a case fails.
struct AnswerCase {
    std::string name;
    DragUpdate update;
    unsigned answer;
};

TEST_F(DragRoutingTest, OutsideDragsAnswerCopyAndMoveOverAnApplicationThatCannotOpenThem) {
    item("a", 0, 44);
    item("editor", 100, 50, {}, TextSet{"app:org.example.Editor"});
    // An entry joins the application and the URL with a space. The double opens just this pair, so
    // a.bin over the same application counts as a file it cannot open.
    drags->opens = {"org.example.Editor file:///tmp/notes.txt"};
    const std::vector<AnswerCase> cases = {
        {"files over a gap", files({"file:///tmp/notes.txt"}, 60), platform::dragop::copy},
        {"a link", DragUpdate{{}, {}, {"https://example.org/"}, {60, 20}}, platform::dragop::copy},
        {"files it opens", files({"file:///tmp/notes.txt"}, 125), platform::dragop::copy},
        {"a file it cannot open", files({"file:///tmp/a.bin"}, 125), platform::dragop::move},
    };
    for (const auto& c : cases) {
        // Closes the drag of the previous case so that each one begins with a fresh entry. The
        // first time round no drag is active, so ending without one must do nothing harmful.
        router->dragEnd().handleDragEnded(std::nullopt);
        EXPECT_EQ(router->dragDestination().handleDragEntered(c.update), c.answer) << c.name;
        EXPECT_FALSE(machine().groupTarget) << c.name;
    }
    // An outside drop appends to "primary".
    router->dragEnd().handleDragEnded(std::nullopt);
    router->dragDestination().handleDragEntered(files({"file:///tmp/notes.txt"}, 60));
    // as() gives null when the drag is of another kind; the assertion stops the test before the
    // pointer is used.
    const auto* append = machine().drag.as<DropGapPreview::Drag::ExternalAppend>();
    ASSERT_TRUE(append);
    EXPECT_EQ(append->section, "primary");
}

// ---- Engaged container ----

TEST_F(DragRoutingTest, TheEngagedMemberMovesPastADeadbandOfSixPoints) {
    item("a", 0, 44);
    router->dragDestination().handleDragEntered(dragging("a", 20));
    auto& session = router->dragSession();
    // The engagement is written into the session by hand, so the steps run against known geometry
    // without a dwell or a layout.
    session.engagedContainerToken = groupG;
    session.engagedContainerIndex = 0;
    // The container covers 0 to 100, with member slots at 0 to 40 and 48 to 88. Their middles, 20
    // and 68, are the points the steps below turn around.
    session.engagedContainer = drag::EngagedContainerCapture{
        ClosedInterval{0, 100}, {ClosedInterval{0, 40}, ClosedInterval{48, 88}}, 8, 40};
    // Going forward, the index rises 6 points past a middle: at 26 (20 + 6) but not at 25, and at
    // 74 (68 + 6) but not at 73. Going back, it falls 6 points before the middle, at 62: 63 still
    // keeps 2 and 61.5 gives 1. Between 62 and 74 the index depends on the side the pointer came
    // from.
    const std::vector<std::pair<double, std::int64_t>> steps = {{20, 0}, {25, 0}, {26, 1},  {73, 1},
                                                                {74, 2}, {63, 2}, {61.5, 1}};
    for (const auto& [x, index] : steps) {
        EXPECT_EQ(router->dragDestination().handleDragUpdated(dragging("a", x)),
                  platform::dragop::copy)
            << x;
        EXPECT_EQ(session.engagedContainerIndex, index) << x;
    }
    // Less than a point from the last step asks nothing: held at 2, a move of 0.3 to 61.8 (where
    // the policy would give 1) keeps 2.
    session.engagedContainerIndex = 2;
    router->dragDestination().handleDragUpdated(dragging("a", 61.8));
    EXPECT_EQ(session.engagedContainerIndex, 2);
    // Leaving the container clears it and resolves the same update as an ordinary zone.
    EXPECT_EQ(router->dragDestination().handleDragUpdated(dragging("a", 100)),
              platform::dragop::move);
    EXPECT_FALSE(session.engagedContainerToken);
}

// ---- Exit, drop and end ----

TEST_F(DragRoutingTest, ExitPutsTheSeedBackAndSendsTheItemOnAnExcursion) {
    item("a", 0, 44);
    item("b", 52, 44);
    item("c", 104, 44);
    // A pin from before the drag, so that the exit has something to restore; c has none, and must
    // have none afterwards.
    port->placements[{"apps", "a"}] = ItemPlacement::pinned(5);
    router->dragDestination().handleDragEntered(dragging("a", 20));
    // c ends at 148, so 152 is behind the last item and the dragged one is drafted at the end.
    router->dragDestination().handleDragUpdated(dragging("a", 152));
    EXPECT_THAT(order(), ElementsAre("b", "c", "a"));

    router->dragDestination().handleDragExited();
    auto& session = router->dragSession();
    // The draft is set back to the one the drag began with rather than dropped, since the machine
    // stays active for a re-entry.
    EXPECT_EQ(session.draft, session.seedDraft);
    EXPECT_EQ(port->placements.at({"apps", "a"}), ItemPlacement::pinned(5));
    EXPECT_FALSE(port->placements.contains({"apps", "c"}));
    EXPECT_TRUE(session.excursion);
    EXPECT_TRUE(router->dragSession().machine.isActive()) << "a re-entry goes on with the drag";
    // The basis of the excursion is made by scheduled work, so it can be checked only after the
    // executor has run. It holds two of the three items.
    executor.runUntilIdle();
    ASSERT_TRUE(session.excursionBasis);
    EXPECT_EQ(session.excursionBasis->renderedItems.size(), 2u);
}

TEST_F(DragRoutingTest, AChangedDraftIsCommittedInPlaceOnDropAndSettlesFromTheGrab) {
    item("a", 0, 44);
    item("b", 52, 44);
    item("c", 104, 44);
    // The grab offset and the image size are set before the drag enters; together with the drop
    // point they give the place the item settles from.
    router->dragEnd().dragGrabOffset = platform::Point{10, 12};
    router->dragEnd().dragImageSize = platform::Size{44, 40};
    router->dragDestination().handleDragEntered(dragging("a", 20));
    router->dragDestination().handleDragUpdated(dragging("a", 152));
    EXPECT_TRUE(router->dropCommit().handleDrop(dragging("a", 152)));

    EXPECT_THAT(port->writes, Contains("persist"));
    // A single write carries the whole order of the bar, not just the place of the item that
    // moved.
    ASSERT_EQ(port->pinnedOrders.size(), 1u);
    EXPECT_THAT(port->pinnedOrders[0].first,
                ElementsAre(ItemIdentity{"b"}, ItemIdentity{"c"}, ItemIdentity{"a"}));
    auto& session = router->dragSession();
    EXPECT_TRUE(session.committed);
    // The drop point less the grab offset, at the size of the dragged image: 152 - 10 = 142 and 20
    // - 12 = 8.
    const platform::Rect origin{{142, 8}, {44, 40}};
    EXPECT_EQ(session.settleOrigins.at(ItemIdentity{"a"}), origin);
    ASSERT_EQ(drags->flights.size(), 1u);
    EXPECT_EQ(drags->flights[0].second, origin);

    // The end leaves the committed state alone and closes the drag; a second end does nothing.
    router->dragEnd().handleDragEnded(platform::Point{152, 20});
    EXPECT_FALSE(session.machine.isActive());
    EXPECT_EQ(drags->flights.size(), 1u);
    // Copies taken before the second end. It is given another point, 300, so a settle computed
    // again would show up as a changed origin.
    const auto writes = port->writes;
    const auto origins = session.settleOrigins;
    router->dragEnd().handleDragEnded(platform::Point{300, 20});
    EXPECT_EQ(port->writes, writes);
    EXPECT_EQ(session.settleOrigins, origins);
    // The settle is over once the scheduled work has run; only then are the origins and the
    // committed flag cleared.
    executor.runUntilIdle();
    EXPECT_TRUE(session.settleOrigins.empty());
    EXPECT_FALSE(session.committed);
}

TEST_F(DragRoutingTest, EndingAnUncommittedDragWithoutAPointRestoresThePinsWithoutASettle) {
    item("a", 0, 44);
    item("b", 52, 44);
    router->dragDestination().handleDragEntered(dragging("a", 20));
    router->dragDestination().handleDragUpdated(dragging("a", 100));
    // The drag has already placed items while moving, so the end is checked against this count and
    // not against a fixed number.
    const int placed = drags->placements;
    // Without a point there is no place for the item to fly from, so no settle origin is recorded.
    router->dragEnd().handleDragEnded(std::nullopt);
    EXPECT_FALSE(port->placements.contains({"apps", "a"}));
    EXPECT_FALSE(port->overlay);
    EXPECT_TRUE(router->dragSession().settleOrigins.empty());
    EXPECT_EQ(drags->placements, placed + 1) << "the gap closes at once";
}

// ---- Drop commit ----

TEST_F(DragRoutingTest, ADropWhereTheItemAlreadyStandsIsNotTakenAndPutsThePinsBack) {
    item("a", 0, 44);
    item("b", 52, 44);
    // A pin that a refused drop must leave as it was. b has none and must not gain one.
    port->placements[{"apps", "a"}] = ItemPlacement::index(4);
    router->dragDestination().handleDragEntered(dragging("a", 20));
    // While dragging, the bar showed no other place for it: no pin is written.
    EXPECT_FALSE(router->dropCommit().handleDrop(dragging("a", 20)));
    EXPECT_TRUE(logged("drop wrote no pin, drag glides back"));
    EXPECT_EQ(port->placements.at({"apps", "a"}), ItemPlacement::index(4));
    EXPECT_FALSE(port->placements.contains({"apps", "b"}));
    EXPECT_FALSE(router->dragSession().committed);
    // The refused drop has already discarded the draft, before the end of the drag is reported.
    EXPECT_FALSE(router->dragSession().draft);
    router->dragEnd().handleDragEnded(std::nullopt);

    // Dropped in its own gap by a drag the bar never drew: the reorder drafts no change.
    EXPECT_FALSE(
        router->dropCommit().finishDropCommit(router->dropCommit().commitDrop(dragging("a", 48))));
    // 48 lies between the end of a at 44 and the start of b at 52, which is the gap a already
    // borders. Commit and finish were called without an entry, so no earlier draft took part. The
    // result is a different message from the one above.
    EXPECT_TRUE(logged("reposition drafted no change, drop is a no-op"));
    EXPECT_EQ(port->placements.at({"apps", "a"}), ItemPlacement::index(4));
    EXPECT_FALSE(router->dragSession().draft);
}

TEST_F(DragRoutingTest, ADropWithNoPositionWritesNoPin) {
    item("a", 0, 44);
    item("space:1", 52, 44);
    // The dragged tile belongs to the spaces source. Its drop is refused and leaves the same
    // message as a drop on the item's own place.
    ownership->owners["space:1"] = std::string(InputRouter::spacesSourceID);
    const auto tile = dragging("space:1", 20, std::string(InputRouter::spacesSourceID));
    router->dragDestination().handleDragEntered(tile);
    EXPECT_FALSE(router->dropCommit().handleDrop(tile));
    EXPECT_TRUE(logged("drop wrote no pin, drag glides back"));
}

TEST_F(DragRoutingTest, AnItemThatTakesDropsGetsThemAfterTheAnswerAndHidesTheDraggedItemMeanwhile) {
    item("a", 0, 44);
    // The key on the view marks the item as one that takes drops, while the action itself sits on
    // the host's item. The second half of the test relies on this split: it removes the item and
    // keeps the view.
    item("trash", 100, 50, {std::string(CapabilityKeys::acceptDrop)});
    std::vector<DropInfo> received;
    auto trash = test_support::plainItem("trash");
    trash.capabilities.vendAction<DropInfo>(
        CapabilityKeys::acceptDrop,
        std::function<platform::Task<void>(DropInfo)>(
            [into = &received](DropInfo drop) { return recordDrop(into, std::move(drop)); }));
    host->items["trash"] = trash;
    router->dragDestination().handleDragEntered(dragging("a", 20));
    EXPECT_TRUE(router->dropCommit().handleDrop(dragging("a", 125)));
    EXPECT_EQ(router->dragSession().pendingAcceptDropRemoval, ItemIdentity{"a"});
    // handleDrop has answered, but the action has not run: it is scheduled and reaches the target
    // only when the executor runs. Until then the dragged item is held as pending removal.
    EXPECT_TRUE(received.empty());
    router->dragEnd().handleDragEnded(platform::Point{125, 20});
    executor.runUntilIdle();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].items.front().identity, ItemIdentity{"a"});
    EXPECT_FALSE(router->dragSession().pendingAcceptDropRemoval);
    EXPECT_TRUE(logged("drop invoked acceptDrop on trash"));

    // A target gone by then gets nothing.
    host->items.clear();
    router->dragDestination().handleDragEntered(dragging("a", 20));
    // Still taken, because the view with its key is on the bar. The item is looked up only when
    // the scheduled work runs, and by then it is gone; the pending removal must be cleared on this
    // path too, or the dragged item would stay hidden.
    EXPECT_TRUE(router->dropCommit().handleDrop(dragging("a", 125)));
    executor.runUntilIdle();
    EXPECT_TRUE(logged("drop target no longer live, acceptDrop skipped"));
    EXPECT_FALSE(router->dragSession().pendingAcceptDropRemoval);
}

TEST_F(DragRoutingTest, FilesGoToTheApplicationUnderThePointerOnlyWhenThereIsSomethingToHand) {
    item("a", 0, 44);
    item("editor", 100, 50, {}, TextSet{"app:org.example.Editor"});
    drags->opens = {"org.example.Editor file:///tmp/notes.txt"};
    router->dragDestination().handleDragEntered(files({"file:///tmp/notes.txt"}, 125));
    EXPECT_TRUE(router->dropCommit().handleDrop(files({"file:///tmp/notes.txt"}, 125)));
    router->dragEnd().handleDragEnded(platform::Point{125, 20});
    executor.runUntilIdle();
    EXPECT_THAT(drags->calls, ElementsAre("open file:///tmp/notes.txt with org.example.Editor"));
    EXPECT_TRUE(logged("drop delivered 1 file(s) to org.example.Editor, opened=true"));

    // A file dragged along with a bar item delivers nothing: the drop is not taken.
    const auto editor = router->hitTesting().topLevelItemView(ItemIdentity{"editor"});
    // deliverFiles is called directly. Application and file are the pair that opened above, so the
    // bar item beside the file is the one thing that makes it refuse.
    EXPECT_FALSE(router->dropCommit().deliverFiles(
        {"file:///tmp/notes.txt"}, {DroppedItemRef{"apps", ItemIdentity{"a"}}}, editor));
    // No application behind the item: nothing either.
    EXPECT_FALSE(router->dropCommit().deliverFiles(
        {"file:///tmp/notes.txt"}, {}, router->hitTesting().topLevelItemView(ItemIdentity{"a"})));
    // Runs whatever may have been scheduled before counting, so that a late delivery would show as
    // a second call.
    executor.runUntilIdle();
    EXPECT_EQ(drags->calls.size(), 1u);
}

TEST_F(DragRoutingTest, FilesInAGapBecomeAMemberPinnedWhereTheyWereDropped) {
    item("a", 0, 44);
    item("b", 52, 44);
    // Listed first, and it declines by giving no identity; the next source is then asked and takes
    // the file.
    auto launcher = std::make_shared<TakingSource>("launchers", std::nullopt, false);
    auto documents =
        std::make_shared<TakingSource>("documents", ItemIdentity{"doc:/tmp/notes.txt"}, true);
    drags->sources = {launcher, documents};
    router->dragDestination().handleDragEntered(files({"file:///tmp/notes.txt"}, 48));
    EXPECT_TRUE(router->dropCommit().handleDrop(files({"file:///tmp/notes.txt"}, 48)));
    router->dragEnd().handleDragEnded(platform::Point{48, 20});
    executor.runUntilIdle();
    EXPECT_EQ(launcher->asked.size(), 1u);
    // The order matters: the member is pinned in its source before the save, so that the save
    // includes it.
    EXPECT_THAT(drags->calls, ElementsAre("pin doc:/tmp/notes.txt in documents", "save"));
    // Pinned between the two with them, where it was dropped: a pin of its own alone would put
    // it before the items nobody placed.
    ASSERT_EQ(port->pinnedOrders.size(), 1u);
    // 48 is between a, which ends at 44, and b, which starts at 52, so the new member stands
    // between them.
    EXPECT_THAT(
        port->pinnedOrders[0].first,
        ElementsAre(ItemIdentity{"a"}, ItemIdentity{"doc:/tmp/notes.txt"}, ItemIdentity{"b"}));
    // The second part of the write maps each identity to its source; the new member is filed under
    // the source that took it.
    EXPECT_EQ(port->pinnedOrders[0].second.at(ItemIdentity{"doc:/tmp/notes.txt"}), "documents");
    EXPECT_EQ(port->gestureSettles, 1);

    // No source takes a link: nothing is pinned.
    documents = std::make_shared<TakingSource>("documents", std::nullopt, true);
    drags->sources = {documents};
    // Cleared so that the empty check at the end covers only the link.
    drags->calls.clear();
    const DragUpdate link{{}, {}, {"https://example.org/"}, {48, 20}};
    router->dragDestination().handleDragEntered(link);
    // The drop is taken although no source wants the link; that it was declined is known only from
    // the log after the executor has run.
    EXPECT_TRUE(router->dropCommit().handleDrop(link));
    executor.runUntilIdle();
    EXPECT_TRUE(logged("drop matched no membership-mutable source, pin declined"));
    EXPECT_TRUE(drags->calls.empty());
}

// ---- Off the bar ----

TEST_F(DragRoutingTest, AnItemReleasedOffTheBarIsUnpinnedOnceAndSaved) {
    item("a", 0, 44);
    item("b", 52, 44);
    drags->sources = {std::make_shared<TakingSource>("apps", std::nullopt, false)};
    router->dragDestination().handleDragEntered(dragging("a", 20));
    router->dragDestination().handleDragExited();
    // The count before the release; the exit may already have caused refreshes, so only an
    // increase is checked.
    const int refreshes = drags->refreshes;
    // The point lies far outside the bar and the operation is none, so nobody took the item.
    // Together with a source that keeps members, this is what unpins it.
    router->itemDrags().finishItemDrag("apps", ItemIdentity{"a"}, platform::dragop::none,
                                       {300, 400});
    executor.runUntilIdle();
    EXPECT_THAT(drags->calls, ElementsAre("unpin a from apps", "save"));
    EXPECT_EQ(port->gestureSettles, 1);
    EXPECT_GT(drags->refreshes, refreshes);
    EXPECT_TRUE(logged("off-bar release unpinned a from apps"));

    // Released on the bar, or taken by another program, or from a source that keeps no members:
    // nothing is unpinned.
    drags->calls.clear();
    // Each of these three calls differs from the one that unpinned in a single respect: first the
    // point, then the operation, then the source, as "windows" is not among the sources.
    router->itemDrags().finishItemDrag("apps", ItemIdentity{"a"}, platform::dragop::none, {20, 20});
    router->itemDrags().finishItemDrag("apps", ItemIdentity{"a"}, platform::dragop::copy,
                                       {300, 400});
    router->itemDrags().finishItemDrag("windows", ItemIdentity{"a"}, platform::dragop::none,
                                       {300, 400});
    executor.runUntilIdle();
    EXPECT_TRUE(drags->calls.empty());
}

// ---- Item drag source ----

TEST_F(DragRoutingTest, APressThatMovesDragsTheItemAndItsEndOffTheBarUnpinsIt) {
    item("a", 0, 44);
    item("b", 52, 44);
    drags->sources = {std::make_shared<TakingSource>("apps", std::nullopt, false)};
    auto s = services();
    // With no reorder callback in the services, the press goes through the router's own item drag
    // and the shared drag controller. Services are given at creation, so a new router is needed,
    // and its ports are filled in again as in SetUp.
    s.beginReorderDrag = nullptr;
    auto ports = test_support::portsOf(host);
    ports.drafts = port;
    ports.drags = drags;
    router = InputRouter::create(std::move(s), ports);
    auto& controller = platform::DragController::shared();
    // The controller is shared by the whole process, so scripting is switched off again for the
    // tests that follow.
    controller.setScripted(true);
    router->routeClickMonitorEvent(mouse(platform::EventType::leftMouseDown, {20, 20}));
    // Moving 10 points with the button down is enough to start the drag; the session appears once
    // the executor has run.
    router->routeClickMonitorEvent(mouse(platform::EventType::leftMouseDragged, {30, 20}));
    executor.runUntilIdle();
    ASSERT_TRUE(controller.current());
    // Reads the item back the way the destination does, so writing and reading the reference are
    // checked together.
    EXPECT_EQ(BarDragDestinationView::read(controller.current()->item).items,
              (std::vector{DroppedItemRef{"apps", ItemIdentity{"a"}}}));
    EXPECT_EQ(router->dragSession().itemDragAnchorIdentity, ItemIdentity{"a"});

    // The same release as in the test before, off the bar with no operation, but reported by the
    // controller. It must lead to the same unpin and save.
    controller.endSession({300, 400}, platform::dragop::none);
    executor.runUntilIdle();
    controller.setScripted(false);
    EXPECT_THAT(drags->calls, ElementsAre("unpin a from apps", "save"));
    EXPECT_FALSE(router->dragSession().itemDragAnchorIdentity);
}

TEST_F(DragRoutingTest, ABarThatTakesNoDragsStartsNone) {
    item("a", 0, 44);
    auto s = services();
    s.beginReorderDrag = nullptr;
    // The ports are used as portsOf gives them, without the drag hosting double that the test
    // before adds. The same press and movement then leave the controller without a session.
    router = InputRouter::create(std::move(s), test_support::portsOf(host));
    auto& controller = platform::DragController::shared();
    controller.setScripted(true);
    router->routeClickMonitorEvent(mouse(platform::EventType::leftMouseDown, {20, 20}));
    router->routeClickMonitorEvent(mouse(platform::EventType::leftMouseDragged, {30, 20}));
    executor.runUntilIdle();
    EXPECT_FALSE(controller.current());
    controller.setScripted(false);
}

TEST_F(DragRoutingTest, AnItemDragCarriesItsReferenceAndAHeldDocumentsFileUnlessItStaysIn) {
    // No view has been added to the bar: the source and the identity are enough to make the item.
    const auto reference = router->itemDrags().makeDragPasteboardItem("apps", ItemIdentity{"a"});
    ASSERT_TRUE(reference);
    EXPECT_TRUE(reference->fileURLs.empty());
    const auto decoded = BarDragDestinationView::read(*reference);
    EXPECT_EQ(decoded.items, (std::vector{DroppedItemRef{"apps", ItemIdentity{"a"}}}));

    const ItemIdentity held{"document:/home/ada/notes v2.txt"};
    const auto document = router->itemDrags().makeDragPasteboardItem("documents", held);
    ASSERT_TRUE(document);
    // The path after the "document:" prefix becomes a file URL, with the space in the name written
    // as %20.
    EXPECT_THAT(document->fileURLs, ElementsAre("file:///home/ada/notes%20v2.txt"));
    // Of the two values tried, "no" still lets the file out and only "false" keeps it in. The
    // setting is read at each call, so the change takes effect without a new router.
    host->settings["app.vorlane.documents/carriesOut"] = "no";
    EXPECT_TRUE(router->itemDrags().fileURLForDrag(held));
    host->settings["app.vorlane.documents/carriesOut"] = "false";
    EXPECT_FALSE(router->itemDrags().fileURLForDrag(held));
}

} // namespace
} // namespace vorlane::input
