// The sub-surface coordinator on virtual time: opening and closing around a strategy that takes
// its time, the child placement overrides, dismissal held back during a drag from inside,
// appended children, and answers overtaken while the strategy was working.
#include "Engine/Resolution/ChildPlacement.h"
#include "Engine/Resolution/SubSurfaceCoordinator.h"

#include "tests/Engine/JsonTestSupport.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlane {
namespace {

// Lets the tests write fractions such as 0.1. The cast truncates towards zero, so anything finer
// than one tick of the platform duration is dropped.
platform::Duration seconds(double value) {
    return std::chrono::duration_cast<platform::Duration>(std::chrono::duration<double>(value));
}

// Both calls go into one list, so a test can check their order relative to each other as well as
// their number.
class RecordingSurface final : public SubSurfaceProvisioning {
public:
    SubSurfaceHandle provisionSubSurface() override {
        calls.push_back("provision");
        return handle;
    }
    void retractSubSurface() override { calls.push_back("retract"); }

    // Every provisioning returns this same handle. Tests can compare against it, but two openings
    // cannot be told apart by their handles.
    SubSurfaceHandle handle{Orientation::vertical, 320};
    std::vector<std::string> calls;
};

// Places items in the order given, and remembers what it was handed.
class RecordingLayout final : public LayoutManager {
public:
    std::vector<ResolvedSlot> resolve(const std::vector<PlacedItem>& items,
                                      const SectionModel& sections) override {
        // Each call overwrites what was kept, so these two members describe the latest layout
        // only.
        received = items;
        receivedSections = sections;
        std::vector<ResolvedSlot> slots;
        for (std::size_t i = 0; i < items.size(); ++i) {
            // The index is the position in the input and the requested placement is ignored. Slots
            // therefore show the order in which items were handed over, not where they asked to
            // go.
            slots.push_back({items[i].id, items[i].section, std::int64_t(i)});
        }
        return slots;
    }
    std::vector<PlacedItem> received;
    SectionModel receivedSections;
};

// Answers each expansion after a delay on the main executor with the next scripted answer: a
// list of children, or a failure when the list is absent.
class ScriptedStrategy final : public ExpansionStrategy {
public:
    struct Answer {
        platform::Duration delay;
        // No list means that the strategy throws; an empty list is a successful answer without
        // children. Tests use the two for different paths.
        std::optional<std::vector<ChildPlacement>> children;
    };

    ExpansionTrigger trigger() const override { return ExpansionTrigger::hover; }
    DismissTrigger dismiss() const override { return DismissTrigger::pointerLeave; }
    // This is an ordinary function, not a coroutine: the request is recorded and its answer
    // removed as soon as it is called. Answers are thus matched to requests in call order, even
    // when a later request has the shorter delay.
    platform::Task<std::vector<ChildPlacement>> expand(SourceItem parent,
                                                       SubSurfaceHandle into) override {
        asked.push_back(parent.id);
        handles.push_back(into);
        if (answers.empty()) {
            throw std::logic_error("no answer scripted");
        }
        Answer answer = answers.front();
        answers.pop_front();
        return answerLater(std::move(answer));
    }

    // The answer is passed by value and the function is static, so the suspended frame owns all it
    // needs after the entry has left the queue.
    static platform::Task<std::vector<ChildPlacement>> answerLater(Answer answer) {
        // The wait comes before the check for failure, so a scripted failure arrives as late as a
        // scripted answer would. That lets a test overtake either of them.
        co_await platform::sleepFor(platform::mainExecutor(), answer.delay);
        if (!answer.children) {
            throw std::runtime_error("the strategy failed");
        }
        co_return *answer.children;
    }

    std::deque<Answer> answers;
    std::vector<std::string> asked;
    std::vector<SubSurfaceHandle> handles;
};

// The item's own placement is start, while the strategy's wish is passed separately. A test that
// asks for another placement can then see which of the two reached the layout. The "window:"
// identity is what the placement overrides are keyed by.
ChildPlacement child(std::string id, ItemPlacement placement, std::string section = "windows") {
    auto item = SourceItem::forTest(id, ItemIdentity{"window:" + id},
                                    Placement{section, ItemPlacement::start()}, {});
    // Keys without handlers are enough here, since these tests look only at which keys are passed
    // on.
    item.capabilities = CapabilitySet(TextSet{"activate", "close"});
    return ChildPlacement{std::move(item), std::move(placement)};
}

class SubSurfaceCoordinatorTest : public test_support::ExecutorFixture {
protected:
    std::shared_ptr<RecordingSurface> surface = std::make_shared<RecordingSurface>();
    std::shared_ptr<RecordingLayout> layout = std::make_shared<RecordingLayout>();
    std::shared_ptr<OverrideStore> overrides = std::make_shared<OverrideStore>();
    std::shared_ptr<ScriptedStrategy> strategy = std::make_shared<ScriptedStrategy>();
    // Members are initialised in the order of declaration, so the coordinator has to stay below
    // the surface, layout and overrides it is given.
    std::shared_ptr<SubSurfaceCoordinator> coordinator =
        SubSurfaceCoordinator::make(layout, overrides, surface);
    const ItemIdentity parentIdentity{"app:editor"};
    const SectionModel sections{{SectionSpec{"windows", MainAlign::start}}, "windows"};

    // The argument changes the item's id only. The identity stays the same for "editor" and
    // "terminal", so tests that open for another parent tell them apart by id.
    platform::Task<std::vector<ResolvedSlot>> open(std::string parent = "editor") {
        return coordinator->open(strategy, SourceItem::forTest(parent, parentIdentity, {}, {}),
                                 parentIdentity, "apps", sections);
    }
    platform::Task<std::vector<ResolvedSlot>> append() {
        return coordinator->expandAppended(strategy,
                                           SourceItem::forTest("editor", parentIdentity, {}, {}),
                                           parentIdentity, "apps", sections);
    }
    // The task's value once every scripted delay has passed.
    template <class T> T done(platform::Task<T> task) {
        // Ten virtual seconds exceed the longest scripted delay, which is one second. The step
        // also runs every other pending task on the executor, not just the one passed in, which
        // matters to tests with two tasks in flight.
        executor.advanceBy(seconds(10));
        return finish(std::move(task));
    }
    void answer(double delay, std::optional<std::vector<ChildPlacement>> children) {
        strategy->answers.push_back({seconds(delay), std::move(children)});
    }
    // A failed assertion in here returns from the helper but not from the test that called it.
    void openWithOneChild() {
        answer(0.1, std::vector{child("w1", ItemPlacement::end())});
        ASSERT_EQ(done(open()).size(), 1u);
        ASSERT_TRUE(coordinator->isOpen());
        // Forgetting the opening's own "provision" leaves the caller with just the calls its later
        // steps cause.
        surface->calls.clear();
    }
};

TEST_F(SubSurfaceCoordinatorTest, OpensWithTheStrategysChildrenLaidOutInOrder) {
    answer(0.2,
           std::vector{child("w1", ItemPlacement::end()), child("w2", ItemPlacement::index(0))});
    auto task = open();
    // Half of the scripted 0.2 seconds has passed, so the strategy has been asked but has not
    // answered.
    executor.advanceBy(seconds(0.1));
    EXPECT_FALSE(task.isReady());
    EXPECT_FALSE(coordinator->isOpen()) << "open only once the strategy answered";
    const auto slots = done(std::move(task));
    // The second child asks for index 0 and still gets slot 1, because the recording layout
    // numbers its input. What is checked is that the children arrive in the strategy's order.
    EXPECT_EQ(slots, (std::vector<ResolvedSlot>{{"w1", "windows", 0}, {"w2", "windows", 1}}));
    EXPECT_TRUE(coordinator->isOpen());
    EXPECT_EQ(coordinator->openHandle(), surface->handle);
    EXPECT_EQ(strategy->handles, std::vector<SubSurfaceHandle>{surface->handle});
    EXPECT_EQ(surface->calls, std::vector<std::string>{"provision"});
    // The next line indexes the second element, so the size has to be confirmed first.
    ASSERT_EQ(layout->received.size(), 2u);
    const PlacedItem& placed = layout->received[1];
    EXPECT_EQ(placed.id, "w2");
    EXPECT_EQ(placed.placement, (Placement{"windows", ItemPlacement::index(0)}))
        << "the strategy's placement in the child's own section";
    EXPECT_EQ(placed.section, "windows");
    EXPECT_EQ(placed.identity, ItemIdentity{"window:w2"});
    EXPECT_EQ(placed.capabilityKeys, (TextSet{"activate", "close"}));
    EXPECT_EQ(placed.registrationRank, 0);
    EXPECT_EQ(layout->receivedSections, sections);
}

TEST_F(SubSurfaceCoordinatorTest, NoChildrenOrAFailureRetractsAtOnceAndAnswersNothing) {
    // The first pass of the loop takes the empty list and the second takes the failure; both must
    // end in the same state.
    answer(0.1, std::vector<ChildPlacement>{});
    answer(0.1, std::nullopt);
    for (int i = 0; i < 2; ++i) {
        surface->calls.clear();
        EXPECT_TRUE(done(open()).empty()) << i;
        EXPECT_FALSE(coordinator->isOpen());
        EXPECT_EQ(coordinator->openHandle(), std::nullopt);
        // The surface is provisioned before the strategy is asked, since the strategy needs its
        // handle. An opening that yields nothing therefore has to give the surface back.
        EXPECT_EQ(surface->calls, (std::vector<std::string>{"provision", "retract"})) << i;
    }
}

TEST_F(SubSurfaceCoordinatorTest, OpeningForAnotherParentRetractsTheFirstBeforeProvisioning) {
    openWithOneChild();
    answer(0.1, std::vector{child("t1", ItemPlacement::end())});
    EXPECT_EQ(done(open("terminal")).size(), 1u);
    // The first opening's "provision" was cleared by the helper. The retraction must come first:
    // in the other order the coordinator would hold two surfaces for a moment and could retract
    // the new one.
    EXPECT_EQ(surface->calls, (std::vector<std::string>{"retract", "provision"}));
    EXPECT_EQ(strategy->asked, (std::vector<std::string>{"editor", "terminal"}));
}

TEST_F(SubSurfaceCoordinatorTest, AChildPlacementOverrideForEverywhereWinsOverTheStrategy) {
    // An override applies when parent identity, section, child identity and context all fit. The
    // section is "apps", the one passed to open for the parent, and not the "windows" section the
    // children sit in. The three entries below give one full match, one with a narrower context
    // and one with another parent.
    overrides->setChildPlacement(ItemPlacement::pinned(2), parentIdentity, "apps",
                                 ItemIdentity{"window:w1"}, ContextKey::everywhere());
    overrides->setChildPlacement(ItemPlacement::start(), parentIdentity, "apps",
                                 ItemIdentity{"window:w2"}, ContextKey{"monitor-1", std::nullopt});
    overrides->setChildPlacement(ItemPlacement::start(), ItemIdentity{"app:other"}, "apps",
                                 ItemIdentity{"window:w3"}, ContextKey::everywhere());
    answer(0.1, std::vector{child("w1", ItemPlacement::end()), child("w2", ItemPlacement::end()),
                            child("w3", ItemPlacement::end())});
    done(open());
    ASSERT_EQ(layout->received.size(), 3u);
    EXPECT_EQ(layout->received[0].placement.placement, ItemPlacement::pinned(2));
    EXPECT_EQ(layout->received[1].placement.placement, ItemPlacement::end())
        << "an override for one monitor only does not apply";
    EXPECT_EQ(layout->received[2].placement.placement, ItemPlacement::end())
        << "an override under another parent does not apply";
}

TEST_F(SubSurfaceCoordinatorTest, ADragFromInsideHoldsDismissalUntilItsDrop) {
    openWithOneChild();
    coordinator->dragBegan(true);
    EXPECT_TRUE(coordinator->isDismissalSuspended());
    // Neither a dismissal nor an activation closes the surface while the suspension lasts, though
    // either would otherwise.
    coordinator->dismissSignalled();
    coordinator->activationOccurred();
    EXPECT_TRUE(coordinator->isOpen());
    // Resolving with false ends the suspension and closes the surface, with a single "retract"
    // despite the two signals held back before it.
    coordinator->dragResolved(false);
    EXPECT_FALSE(coordinator->isOpen());
    EXPECT_FALSE(coordinator->isDismissalSuspended());
    EXPECT_EQ(surface->calls, std::vector<std::string>{"retract"});

    openWithOneChild();
    coordinator->dragBegan(true);
    // Resolving with true ends the suspension but keeps the surface open, and from then on a
    // dismissal works as usual.
    coordinator->dragResolved(true);
    EXPECT_TRUE(coordinator->isOpen());
    EXPECT_FALSE(coordinator->isDismissalSuspended());
    coordinator->dismissSignalled();
    EXPECT_FALSE(coordinator->isOpen());
}

TEST_F(SubSurfaceCoordinatorTest, DragsThatBeganOutsideOrEndedWithoutSuspensionChangeNothing) {
    // A drag that begins while the surface is closed leaves no trace: after the opening below,
    // dismissal is still not suspended.
    coordinator->dragBegan(true);
    EXPECT_FALSE(coordinator->isDismissalSuspended()) << "closed";
    openWithOneChild();
    coordinator->dragBegan(false);
    EXPECT_FALSE(coordinator->isDismissalSuspended());
    // The same call closes the surface in the test above. Here no suspension came before it, so it
    // must not retract anything.
    coordinator->dragResolved(false);
    EXPECT_TRUE(coordinator->isOpen()) << "no suspension to end";
    EXPECT_TRUE(surface->calls.empty());
    coordinator->activationOccurred();
    EXPECT_FALSE(coordinator->isOpen());
}

TEST_F(SubSurfaceCoordinatorTest, ResyncAfterARebuildClosesWhenThePointerLeft) {
    // The result tells whether a surface was open when the call was made, not whether it still is.
    // It is false here, and true below even for the call that closes the surface.
    EXPECT_FALSE(coordinator->resyncPointerAfterRebuild(false));
    openWithOneChild();
    EXPECT_TRUE(coordinator->resyncPointerAfterRebuild(true));
    EXPECT_TRUE(coordinator->isOpen());
    EXPECT_TRUE(coordinator->resyncPointerAfterRebuild(false));
    EXPECT_FALSE(coordinator->isOpen());
    EXPECT_EQ(surface->calls, std::vector<std::string>{"retract"});
}

TEST_F(SubSurfaceCoordinatorTest, AppendingAsksAgainForTheOpenSurfaceAndChangesNothing) {
    // No answer is scripted for this append. That is fine because a closed coordinator returns an
    // empty list without asking the strategy.
    EXPECT_TRUE(done(append()).empty());
    EXPECT_TRUE(surface->calls.empty()) << "nothing provisioned while closed";
    EXPECT_TRUE(strategy->asked.empty());

    openWithOneChild();
    answer(0.1, std::vector{child("w9", ItemPlacement::end())});
    EXPECT_EQ(done(append()), (std::vector<ResolvedSlot>{{"w9", "windows", 0}}));
    EXPECT_TRUE(surface->calls.empty());
    EXPECT_TRUE(coordinator->isOpen());
    // The appended request gets the handle of the surface already open, so nothing new is
    // provisioned.
    EXPECT_EQ(strategy->handles.back(), surface->handle);

    answer(0.1, std::nullopt);
    EXPECT_TRUE(done(append()).empty());
    EXPECT_TRUE(coordinator->isOpen()) << "a failed append leaves the surface as it was";

    answer(0.3, std::vector{child("w10", ItemPlacement::end())});
    auto waiting = append();
    // The append would answer at 0.3 seconds and the dismissal comes at 0.1, so the child arrives
    // when there is no surface left to take it.
    executor.advanceBy(seconds(0.1));
    coordinator->dismissSignalled();
    EXPECT_TRUE(done(std::move(waiting)).empty()) << "dismissed while it waited";
}

// Counted from the append, its answer is due at 0.5 seconds, the dismissal comes at 0.1 and the
// new opening answers at 0.2. When "late" arrives a surface is open again, and with an equal
// handle, so neither being open nor the handle shows that the answer is stale. The coordinator has
// to know which opening the request belonged to.
TEST_F(SubSurfaceCoordinatorTest, AnAppendOvertakenByAFreshOpenAnswersNothing) {
    openWithOneChild();
    answer(0.5, std::vector{child("late", ItemPlacement::end())});
    auto waiting = append();
    executor.advanceBy(seconds(0.1));
    coordinator->dismissSignalled();
    answer(0.1, std::vector{child("t1", ItemPlacement::end())});
    auto reopening = open("terminal");
    EXPECT_EQ(done(std::move(reopening)).size(), 1u);
    ASSERT_TRUE(coordinator->isOpen());
    EXPECT_TRUE(done(std::move(waiting)).empty())
        << "the children were asked for the editor's surface, which is gone";
}

TEST_F(SubSurfaceCoordinatorTest, AStaleOpenThatFailsAfterANewerOneTouchesNothing) {
    answer(1.0, std::nullopt);
    answer(0.1, std::vector{child("t1", ItemPlacement::end())});
    // The first scripted answer, the slow failure, goes to this open because it asks first. The
    // newer one gets the short delay and is done after 0.2 seconds, while the older still waits.
    auto older = open("editor");
    auto newer = open("terminal");
    executor.advanceBy(seconds(0.2));
    ASSERT_TRUE(newer.isReady());
    EXPECT_EQ(newer.result().size(), 1u);
    ASSERT_TRUE(coordinator->isOpen());
    // With the list cleared here, a "retract" issued by the late failure would show up in the last
    // check.
    surface->calls.clear();
    EXPECT_TRUE(done(std::move(older)).empty());
    EXPECT_TRUE(coordinator->isOpen()) << "the failure of the older open closed the newer one";
    EXPECT_EQ(coordinator->openHandle(), surface->handle);
    EXPECT_TRUE(surface->calls.empty());
}

TEST_F(SubSurfaceCoordinatorTest, AStaleOpenWithChildrenDoesNotReplaceTheNewerSlots) {
    answer(1.0, std::vector{child("old", ItemPlacement::end())});
    // The newer open ends without children, so the surface is closed when "old" arrives at one
    // second. Checking merely that no other surface is open would let the stale answer in; the
    // older open has to notice that it was overtaken.
    answer(0.1, std::vector<ChildPlacement>{});
    auto older = open("editor");
    auto newer = open("terminal");
    executor.advanceBy(seconds(0.2));
    ASSERT_TRUE(newer.isReady());
    EXPECT_FALSE(coordinator->isOpen());
    EXPECT_TRUE(done(std::move(older)).empty());
    EXPECT_FALSE(coordinator->isOpen()) << "a stale answer opened the surface";
}

TEST(ChildPlacement, RoundTripsAndNeedsBothMembers) {
    const auto value = child("w1", ItemPlacement::index(3));
    const auto text = platform::dumpCompact(toJson(value));
    // The keys survive the trip through text, as the check on the capabilities shows.
    auto back = test_support::decodeText<ChildPlacement>(text);
    EXPECT_EQ(back.child.id, "w1");
    EXPECT_EQ(back.placement, ItemPlacement::index(3));
    EXPECT_EQ(back.child.capabilities.keys(), (TextSet{"activate", "close"}));
    // Each of the two texts lacks one member, first "child" and then "placement". The returned
    // errors are not inspected, so neither their kind nor their path is fixed here.
    test_support::decodeFailure<ChildPlacement>(R"({"placement":"end"})");
    const auto childOnly = nlohmann::json{{"child", toJson(value.child)}};
    test_support::decodeFailure<ChildPlacement>(platform::dumpCompact(childOnly));
}

} // namespace
} // namespace vorlane
