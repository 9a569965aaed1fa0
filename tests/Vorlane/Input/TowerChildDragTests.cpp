// A cell dragged out of a hover tower through the router: the source it travels under and its
// payload, the tower held open while the drag flies, and the end, which closes the bar's side of
// the drag and lets the tower go unless the drop landed on it. The tower is a real sub-surface
// coordinator over a recording surface; the drags are scripted, on virtual time.
#include "Engine/Resolution/SubSurfaceCoordinator.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/UI/Drags.h"
#include "Vorlane/Input/BarDragDestinationView.h"
#include "Vorlane/Input/BarItemDragSource.h"
#include "Vorlane/Input/TowerChildDragging.h"
#include "tests/Support/CapturedDebugLog.h"
#include "tests/Vorlane/Input/DragTestDoubles.h"
#include "tests/Vorlane/Input/InputTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vorlane::input {
namespace {

using test_support::ContainerDragPort;
using test_support::FakeDragHosting;
using test_support::FakeItemView;
using test_support::viewFacts;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Keeps the order of the coordinator's calls, which is how the tests see what happened to the
// tower: "retract" means it was closed, and an empty list means that the drag left the surface
// alone.
class RecordingSurface final : public SubSurfaceProvisioning {
public:
    SubSurfaceHandle provisionSubSurface() override {
        calls.push_back("provision");
        return SubSurfaceHandle{Orientation::vertical, 300};
    }
    void retractSubSurface() override { calls.push_back("retract"); }
    std::vector<std::string> calls;
};

// Places items in the order they come and ignores the section model. The slot number is the
// position in the whole list and does not restart per section: three items get 0, 1 and 2 whatever
// their sections.
class InOrderLayout final : public LayoutManager {
public:
    std::vector<ResolvedSlot> resolve(const std::vector<PlacedItem>& items,
                                      const SectionModel&) override {
        std::vector<ResolvedSlot> slots;
        for (std::size_t i = 0; i < items.size(); ++i) {
            slots.push_back({items[i].id, items[i].section, std::int64_t(i)});
        }
        return slots;
    }
};

// Expands every parent into one window at once.
class OneWindowStrategy final : public ExpansionStrategy {
public:
    ExpansionTrigger trigger() const override { return ExpansionTrigger::hover; }
    DismissTrigger dismiss() const override { return DismissTrigger::pointerLeave; }
    platform::Task<std::vector<ChildPlacement>> expand(SourceItem, SubSurfaceHandle) override {
        // The identity is the one most tests drag, and the "windows" section has to match the one
        // that openTower declares in its section model.
        auto window = SourceItem::forTest("w1", ItemIdentity{"window:7"},
                                          Placement{"windows", ItemPlacement::end()}, {});
        co_return std::vector{ChildPlacement{std::move(window), ItemPlacement::end()}};
    }
};

// The tower as the drag reaches it: the real sub-surface coordinator, a panel frame the test sets
// (none while hidden) and a record of each take-down.
class RecordingTowerDrags final : public TowerChildDragging {
public:
    std::shared_ptr<SubSurfaceCoordinator> subSurfaces() const override { return coordinator; }
    std::optional<platform::Rect> shownPanelFrame() const override {
        // Runs before the answer is given, so a test can look at the router's state at the very
        // moment the drag's end asks for the frame.
        if (onAsked) {
            onAsked();
        }
        return panel;
    }
    // Only counts. It does not close the coordinator, so a "retract" on the surface comes from the
    // coordinator being closed separately.
    void takeDownTower() override { ++takeDowns; }
    // Answers the field the test sets, not the parent the coordinator was opened with; it is none
    // unless a test fills it in.
    std::optional<ItemIdentity> openParentIdentity() const override { return parent; }

    std::shared_ptr<SubSurfaceCoordinator> coordinator;
    std::optional<ItemIdentity> parent;
    std::optional<platform::Rect> panel;
    std::function<void()> onAsked;
    int takeDowns = 0;
};

// Covers x 700 to 900 and y 100 to 400 on the screen; the release points further down are chosen
// against these edges.
const platform::Rect towerPanel{{700, 100}, {200, 300}};

class TowerChildDragTest : public test_support::RouterFixture {
protected:
    void SetUp() override {
        RouterFixture::SetUp();
        towerDrags->coordinator = SubSurfaceCoordinator::make(
            std::make_shared<InOrderLayout>(), std::make_shared<OverrideStore>(), surface);
        towerDrags->panel = towerPanel;
        port = std::make_shared<ContainerDragPort>(host);
        port->settled = 8;
        drags = std::make_shared<FakeDragHosting>(host);
        // Comes after the tower, the port and the drag host are made, since makeRouter hands all
        // three to the router.
        makeRouter();
        log.emplace();
        controller().setScripted(true);
        openTower();
    }
    void TearDown() override {
        // The drag controller is shared by the whole process, so a session that a test left flying
        // would reach the next test. It is ended while the router and the tower still exist,
        // before scripting is switched off.
        controller().endSession({}, platform::dragop::none);
        controller().setScripted(false);
        log.reset();
        RouterFixture::TearDown();
    }

    // The tower reaches the router through the services, while the drafts port and the drag host
    // go in through the ports. Both sets have to be filled before create is called.
    void makeRouter() {
        auto s = services();
        s.towerChildDrags = towerDrags;
        auto ports = test_support::portsOf(host);
        ports.drafts = port;
        ports.drags = drags;
        router = InputRouter::create(std::move(s), ports);
    }
    // Called by SetUp, and again by a test whose first drag has closed the tower. A failed
    // assertion in here leaves only this helper, not the test that called it.
    void openTower() {
        const ItemIdentity parent{"group:app:editor"};
        const SectionModel sections{{SectionSpec{"windows", MainAlign::start}}, "windows"};
        auto opened = towerDrags->coordinator->open(std::make_shared<OneWindowStrategy>(),
                                                    SourceItem::forTest("editor", parent, {}, {}),
                                                    parent, "apps", sections);
        ASSERT_EQ(finish(std::move(opened)).size(), 1u);
        ASSERT_TRUE(towerDrags->coordinator->isOpen());
        // Drops the "provision" of the opening, so whatever is recorded from here on was caused by
        // the drag or by a dismissal.
        surface->calls.clear();
    }
    // A cell of the tower (not on the bar) showing the identity.
    std::shared_ptr<FakeItemView> cell(const std::string& token) {
        return std::make_shared<FakeItemView>(viewFacts(token, {"activate"}),
                                              platform::Rect{{0, 0}, {160, 100}});
    }
    // Begins the drag from the middle of the 160 by 100 cell, then runs the executor until idle so
    // that any queued work is done before the test looks at the session. Nothing here waits for an
    // end: the drag stays in flight until endSession is called.
    void drag(const std::string& token) {
        auto view = cell(token);
        router->itemDrags().beginTowerChildDrag(view, platform::MouseEvent{{80, 50}});
        executor.runUntilIdle();
    }
    static platform::DragController& controller() { return platform::DragController::shared(); }
    // Compares whole lines, prefix included. A text that is only the beginning of a logged line
    // does not match.
    bool logged(const std::string& text) const {
        const auto& lines = log->lines;
        return std::find(lines.begin(), lines.end(), "[vorlane] " + text) != lines.end();
    }
    bool suspended() const { return towerDrags->coordinator->isDismissalSuspended(); }

    std::shared_ptr<RecordingSurface> surface = std::make_shared<RecordingSurface>();
    std::shared_ptr<RecordingTowerDrags> towerDrags = std::make_shared<RecordingTowerDrags>();
    std::shared_ptr<ContainerDragPort> port;
    std::shared_ptr<FakeDragHosting> drags;
    // Made in SetUp and gone in TearDown, so the sink and the setting are back before the router's
    // fixture ends.
    std::optional<vorlane::test_support::CapturedDebugLog> log;
};

// ---- The source and the payload ----

struct SourceCase {
    std::string name;
    std::string token;
    // The source a resolution source owns the identity under; none: no source owns it.
    std::optional<std::string> owner;
    // The source expected in the payload: the owner where there is one, otherwise the fallback
    // source for the token's kind of path.
    std::string expectedSource;
    // File URLs in percent-encoded form, so "notes v2.txt" is expected as "notes%20v2.txt". Empty
    // for a window, which has no path.
    std::vector<std::string> expectedFiles;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const SourceCase& c, std::ostream* out) {
    *out << c.name;
}

class TowerChildSourceTest : public TowerChildDragTest,
                             public ::testing::WithParamInterface<SourceCase> {};

TEST_P(TowerChildSourceTest, TheCellTravelsUnderItsSourceWithTheBarItemReference) {
    const SourceCase& c = GetParam();
    // A case without an owner registers nothing, so the source has to come from the fallback for
    // documents and folders.
    if (c.owner) {
        ownership->owners[c.token] = *c.owner;
    }
    EXPECT_EQ(router->itemDrags().towerChildSourceID(ItemIdentity{c.token}), c.expectedSource);
    drag(c.token);

    const auto* session = controller().current();
    ASSERT_TRUE(session);
    // The payload is read back through the bar's own destination reader, so what the source writes
    // and what the bar understands are checked together.
    EXPECT_EQ(BarDragDestinationView::read(session->item).items,
              (std::vector{DroppedItemRef{c.expectedSource, ItemIdentity{c.token}}}));
    EXPECT_EQ(session->item.fileURLs, c.expectedFiles);
    // The router holds the same source object as the session for as long as the drag flies; the
    // tests below use this member to tell whether a tower drag is under way.
    EXPECT_EQ(session->source, router->itemDrags().towerChildDragSource);
    EXPECT_TRUE(suspended()) << "the tower holds open while the cell flies";
    EXPECT_TRUE(logged("begin tower-child drag for " + c.token + " under " + c.expectedSource));
}

// The owned document shows that an owner takes precedence over the document fallback, while the
// file still travels. The held document and the folder entry have no owner and get the fallback of
// their kind.
INSTANTIATE_TEST_SUITE_P(
    Cells, TowerChildSourceTest,
    ::testing::Values(
        SourceCase{"OwnedWindow", "window:7", "app.vorlane.windows", "app.vorlane.windows", {}},
        SourceCase{"HeldDocument",
                   "document:/home/ada/notes v2.txt",
                   std::nullopt,
                   "app.vorlane.documentsource",
                   {"file:///home/ada/notes%20v2.txt"}},
        SourceCase{"OwnedDocument",
                   "document:/home/ada/plan.txt",
                   "app.vorlane.recents",
                   "app.vorlane.recents",
                   {"file:///home/ada/plan.txt"}},
        SourceCase{"FolderEntry",
                   "folder:/home/ada/Pictures",
                   std::nullopt,
                   "app.vorlane.foldersource",
                   {"file:///home/ada/Pictures"}}),
    [](const ::testing::TestParamInfo<SourceCase>& info) { return info.param.name; });

TEST_F(TowerChildDragTest, AMemberOfTheOpenTowersItemTravelsUnderThatItemsSource) {
    // The member itself has no owner and no path. Its source is found through the tower's parent,
    // whose owner is registered on the next line.
    towerDrags->parent = ItemIdentity{"group:app:Probe"};
    ownership->owners["group:app:Probe"] = "app.vorlane.grouping";
    EXPECT_EQ(router->itemDrags().towerChildSourceID(ItemIdentity{"window:member"}),
              "app.vorlane.grouping");
    drag("window:member");
    const auto* session = controller().current();
    ASSERT_TRUE(session);
    EXPECT_EQ(BarDragDestinationView::read(session->item).items,
              (std::vector{DroppedItemRef{"app.vorlane.grouping", ItemIdentity{"window:member"}}}));
    EXPECT_TRUE(suspended()) << "the tower holds open while the cell flies";
    // A parent that no source owns either still starts nothing.
    ownership->owners.erase("group:app:Probe");
    // With the parent's owner gone there is nothing left to fall back on. Only the lookup is asked
    // here; the drag begun above is still in flight and ends in TearDown.
    EXPECT_FALSE(router->itemDrags().towerChildSourceID(ItemIdentity{"window:member"}));
}

TEST_F(TowerChildDragTest, ACellNoSourceOwnsAndWithoutAPathStartsNoDragAndLeavesTheTower) {
    // The token has no owner, the tower's parent is unset and a window carries no path, so each
    // way to a source comes up empty.
    EXPECT_FALSE(router->itemDrags().towerChildSourceID(ItemIdentity{"window:orphan"}));
    drag("window:orphan");
    EXPECT_FALSE(controller().isDragging());
    EXPECT_FALSE(router->itemDrags().towerChildDragSource);
    EXPECT_FALSE(suspended());
    EXPECT_TRUE(towerDrags->coordinator->isOpen());
    EXPECT_THAT(surface->calls, IsEmpty());
    EXPECT_TRUE(logged("tower drag skipped: no source owns window:orphan"));
    // Since logged compares whole lines, this rules out a begin line with an empty source name
    // after "under".
    EXPECT_FALSE(logged("begin tower-child drag for window:orphan under "));

    // An empty path is no path either.
    drag("folder:");
    // The token has the folder prefix but nothing after it, so the folder fallback does not apply
    // and the drag is skipped like the orphan window.
    EXPECT_FALSE(controller().isDragging());
    EXPECT_TRUE(logged("tower drag skipped: no source owns folder:"));
}

TEST_F(TowerChildDragTest, ADocumentOrFolderKeptInStaysBehindButItsReferenceStillTravels) {
    // The two settings keep the file URLs out of the payload. The bar item reference does not
    // depend on them, so the cell can still be dropped on the bar.
    host->settings["app.vorlane.documents/carriesOut"] = "false";
    host->settings["app.vorlane.folders/carriesOut"] = "false";
    for (const std::string token : {"document:/home/ada/notes.txt", "folder:/home/ada/Pictures"}) {
        SCOPED_TRACE(token);
        drag(token);
        const auto* session = controller().current();
        ASSERT_TRUE(session);
        EXPECT_THAT(session->item.fileURLs, IsEmpty());
        EXPECT_EQ(BarDragDestinationView::read(session->item).items.size(), 1u);
        // A drag that begins while another flies starts none, so each pass has to end its session
        // before the next token is dragged.
        controller().endSession(towerPanel.origin, platform::dragop::none);
    }
}

// ---- The tower while the cell flies, and the release ----

TEST_F(TowerChildDragTest, WhileTheCellFliesNoDismissalClosesTheTower) {
    ownership->owners["window:7"] = "app.vorlane.windows";
    drag("window:7");
    // Both signals reach the coordinator while the hold is on. The same dismissSignalled closes an
    // open tower once the drag has ended, as the release cases below check, so it is the hold that
    // keeps it open here.
    towerDrags->coordinator->dismissSignalled();
    towerDrags->coordinator->activationOccurred();
    EXPECT_TRUE(towerDrags->coordinator->isOpen());
    EXPECT_THAT(surface->calls, IsEmpty());
}

struct ReleaseCase {
    std::string name;
    // The release point on the screen, in the same coordinates as the tower's panel frame.
    platform::Point at;
    // When false, the tower gives no panel frame, so no point can count as being on it.
    bool panelShown = true;
    bool towerStaysOpen = false;
};

void PrintTo(const ReleaseCase& c, std::ostream* out) {
    *out << c.name;
}

class TowerChildReleaseTest : public TowerChildDragTest,
                              public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(TowerChildReleaseTest, TheTowerStaysOnlyForADropOnItsShownPanel) {
    const ReleaseCase& c = GetParam();
    ownership->owners["window:7"] = "app.vorlane.windows";
    if (!c.panelShown) {
        // The frame is taken away before the drag begins, so the whole drag runs against a tower
        // whose panel is not shown.
        towerDrags->panel.reset();
    }
    drag("window:7");
    ASSERT_TRUE(controller().isDragging());

    // No destination takes the drop, so whether the tower stays is decided by the release point
    // and the panel frame alone.
    controller().endSession(c.at, platform::dragop::none);
    executor.runUntilIdle();
    EXPECT_FALSE(suspended()) << "the hold ends with the drag";
    EXPECT_FALSE(router->itemDrags().towerChildDragSource);
    EXPECT_EQ(towerDrags->coordinator->isOpen(), c.towerStaysOpen);
    if (c.towerStaysOpen) {
        EXPECT_THAT(surface->calls, IsEmpty());
        EXPECT_EQ(towerDrags->takeDowns, 0);
    } else {
        // Closing leaves two separate traces: one "retract" from the coordinator and one
        // take-down. Exactly one of each means that the end of the drag was handled once.
        EXPECT_THAT(surface->calls, ElementsAre("retract"));
        EXPECT_EQ(towerDrags->takeDowns, 1);
    }

    // The next dismissal acts again.
    towerDrags->coordinator->dismissSignalled();
    // Where the tower stayed open, this shows that the hold is really off. In the other cases it
    // was closed before the signal, which must not open it again.
    EXPECT_FALSE(towerDrags->coordinator->isOpen());
}

// The point (750, 200) lies inside the panel and appears twice, shown and hidden, so only the
// missing frame can change the result. The point (750, 401) is one past the upper edge: 100 + 300
// = 400.
INSTANTIATE_TEST_SUITE_P(
    Releases, TowerChildReleaseTest,
    ::testing::Values(ReleaseCase{"OnTheDesktop", {400, 600}, true, false},
                      ReleaseCase{"OverTheTower", {750, 200}, true, true},
                      ReleaseCase{"OnTheBar", {20, 20}, true, false},
                      ReleaseCase{"WhereTheHiddenPanelWas", {750, 200}, false, false},
                      ReleaseCase{"JustPastTheTowersTop", {750, 401}, true, false}),
    [](const ::testing::TestParamInfo<ReleaseCase>& info) { return info.param.name; });

TEST_F(TowerChildDragTest, TheEndLetsGoOfTheSourceBeforeTheTowerIsAskedAnything) {
    ownership->owners["window:7"] = "app.vorlane.windows";
    drag("window:7");
    ASSERT_TRUE(router->itemDrags().towerChildDragSource);
    std::vector<bool> sourceHeldWhenAsked;
    // Records whether the router still held the source at each question about the panel frame.
    towerDrags->onAsked = [&] {
        sourceHeldWhenAsked.push_back(bool(router->itemDrags().towerChildDragSource));
    };
    controller().endSession({400, 600}, platform::dragop::none);
    // One entry, false: the frame was asked for once, after the source was let go. The executor
    // has not run since the release, so both happen within endSession itself.
    EXPECT_THAT(sourceHeldWhenAsked, ElementsAre(false));
    // The callback refers to a local vector. Left in place, it would be called when TearDown ends
    // the second drag, after that vector is gone.
    towerDrags->onAsked = nullptr;

    // Another cell can be dragged at once.
    ownership->owners["window:8"] = "app.vorlane.windows";
    // The release on the desktop closed the tower, so it has to be opened anew before the next
    // cell can hold it open.
    openTower();
    drag("window:8");
    ASSERT_TRUE(controller().current());
    EXPECT_EQ(BarDragDestinationView::read(controller().current()->item).items,
              (std::vector{DroppedItemRef{"app.vorlane.windows", ItemIdentity{"window:8"}}}));
    EXPECT_TRUE(suspended());
}

TEST_F(TowerChildDragTest, ACellDraggedOverTheBarEndsTheBarsSideOfTheDragWhenReleased) {
    // Two items on the bar, "a" over x 0 to 44 and "b" over x 52 to 96, so the dragged cell moves
    // over a bar that has items and a space between them.
    for (const auto& [token, start] : {std::pair{"a", 0.0}, std::pair{"b", 52.0}}) {
        port->owners[token] = "apps";
        ownership->owners[token] = "apps";
        addView(viewFacts(token, {}), {{start, 4}, {44, 40}});
    }
    ownership->owners["window:7"] = "app.vorlane.windows";
    drag("window:7");
    const DragUpdate over{
        {}, {DroppedItemRef{"app.vorlane.windows", ItemIdentity{"window:7"}}}, {}, {30, 20}};
    EXPECT_TRUE(router->dragGeometry().classifyDrag(over).as<DropGapPreview::Drag::Refused>())
        << "a tower child is no top-level item: no gap opens for it";
    router->dragDestination().handleDragEntered(over);
    router->dragDestination().handleDragUpdated(over);
    // The bar keeps a session even for a drag it refuses, so there is something to end when the
    // cell is released.
    ASSERT_TRUE(router->dragSession().machine.session);

    // The bar is told of neither an exit nor a drop. The end of the drag at its source has to
    // close the bar's session by itself.
    controller().endSession({400, 600}, platform::dragop::none);
    executor.runUntilIdle();
    EXPECT_FALSE(router->dragSession().machine.session) << "the bar's side ended with the drag";
    EXPECT_FALSE(router->dragRenderState());
    EXPECT_FALSE(towerDrags->coordinator->isOpen());
}

TEST_F(TowerChildDragTest, ADragWhoseRouterIsGoneEndsWithoutTouchingTheTower) {
    ownership->owners["window:7"] = "app.vorlane.windows";
    drag("window:7");
    // The controller's session goes on without the router. The coordinator lives on too, held by
    // the fixture, so its state can be checked after the release.
    router.reset();
    controller().endSession({400, 600}, platform::dragop::none);
    executor.runUntilIdle();
    EXPECT_TRUE(towerDrags->coordinator->isOpen());
    EXPECT_THAT(surface->calls, IsEmpty());
    EXPECT_EQ(towerDrags->takeDowns, 0);
}

TEST_F(TowerChildDragTest, ACellDraggedWhileAnotherDragFliesStartsNoneAndHoldsNothingOpen) {
    // A session with an empty item and no source stands for a drag begun elsewhere.
    platform::DragController::shared().startSession(platform::PasteboardItem{}, nullptr);
    // The cell has an owner, so a missing source cannot be why no drag starts; the only obstacle
    // is the one already flying.
    ownership->owners["window:7"] = "app.vorlane.windows";
    drag("window:7");
    EXPECT_FALSE(router->itemDrags().towerChildDragSource);
    // The hold is let go when the cell's own drag ends. For a drag that never began no such end
    // comes, so a hold taken here would keep the tower open.
    EXPECT_FALSE(suspended());
}

} // namespace
} // namespace vorlane::input
