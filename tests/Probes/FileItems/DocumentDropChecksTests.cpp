// The document drop probe's own logic: the file fingerprints and what counts as a file left
// alone, the points it drops at, the verdicts and details of its criteria, and its three waits on
// virtual time.
#include "Probes/FileItems/DocumentDropChecks.h"

#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes::DocumentDrop {
namespace {

using namespace std::chrono_literals;
using Mark = inspection::DropMark;
using DropBytes = std::vector<std::uint8_t>;

long long elapsedMilliseconds(const platform::Executor& executor) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(executor.now() -
                                                                 platform::ManualExecutor::kStart)
        .count();
}

TEST(DocumentDropChecks, TheFixturesAreTheSixNumberedDocuments) {
    const auto files = textFixtures();
    ASSERT_EQ(files.size(), 6u);
    EXPECT_EQ(files.front(), (FixtureFile{"drop-one.txt", "document 0\n"}));
    EXPECT_EQ(files[4], (FixtureFile{"drop-five.txt", "document 4\n"}));
    EXPECT_EQ(files.back(), (FixtureFile{"drop-trash.txt", "document 5\n"}));
}

TEST(DocumentDropChecks, AFingerprintChangesWithAnyByteAndReadsAbsentWithoutBytes) {
    const DropBytes document = {'d', 'o', 'c', '\n'};
    EXPECT_EQ(fingerprint(document), fingerprint(DropBytes(document)));
    EXPECT_EQ(fingerprint(document).substr(0, 2), "4:");
    EXPECT_NE(fingerprint(document), fingerprint(DropBytes{'d', 'o', 'g', '\n'}));
    EXPECT_NE(fingerprint(document), fingerprint(DropBytes{'d', 'o', 'c', '\n', '\n'}));
    EXPECT_EQ(fingerprint(std::nullopt), "absent");
}

TEST(DocumentDropChecks, OnlyFilesReadBothTimesWithTheSameBytesCountAsUnchanged) {
    const std::string one = fingerprint(DropBytes{'a'});
    const std::string two = fingerprint(DropBytes{'b'});
    struct Case {
        std::vector<std::string> before;
        std::vector<std::string> after;
        bool unchanged;
    };
    const std::vector<Case> cases = {
        {{one}, {one}, true},
        {{one, two}, {one, two}, true},
        {{one}, {two}, false},
        {{one, two}, {one, one}, false},
        // A fixture that was never written (or cannot be read) proves nothing was left alone.
        {{"absent"}, {"absent"}, false},
        {{one, "absent"}, {one, "absent"}, false},
        {{one}, {"absent"}, false},
        {{}, {}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(everyFileUnchanged(c.before, c.after), c.unchanged)
            << ::testing::PrintToString(c.before) << " -> " << ::testing::PrintToString(c.after);
    }
}

TEST(DocumentDropChecks, ThePinPointLiesEightPointsPastTheFurthestItem) {
    const std::vector<platform::Rect> row = {
        {{0, 0}, {40, 48}}, {{50, 0}, {40, 48}}, {{20, 4}, {10, 40}}};
    EXPECT_EQ(pinDropPoint(row, false), (platform::Point{98, 24}));
    const std::vector<platform::Rect> column = {{{0, 100}, {48, 40}}, {{0, 10}, {48, 40}}};
    EXPECT_EQ(pinDropPoint(column, true), (platform::Point{24, 148}));
    // Of two items whose centres lie equally far, the first wins.
    const std::vector<platform::Rect> equal = {{{10, 0}, {40, 40}}, {{0, 0}, {60, 20}}};
    EXPECT_EQ(pinDropPoint(equal, false), (platform::Point{58, 20}));
    EXPECT_EQ(pinDropPoint({}, false), (platform::Point{0, 0}));
    EXPECT_EQ(itemCentre({{10, 20}, {40, 48}}), (platform::Point{30, 44}));
}

TEST(DocumentDropChecks, AWindowShowsTheDocumentByItsNameOrItsStem) {
    EXPECT_TRUE(
        titlesShowDocument({"Untitled", "drop-five.txt — Fixture Editor"}, "drop-five.txt"));
    EXPECT_TRUE(titlesShowDocument({"drop-five"}, "drop-five.txt"));
    EXPECT_FALSE(titlesShowDocument({"drop-four.txt", "Untitled"}, "drop-five.txt"));
    EXPECT_FALSE(titlesShowDocument({}, "drop-five.txt"));
}

TEST(DocumentDropChecks, TheDocumentCheckSkipsOnlyWhereNothingCanBeRead) {
    using Kind = DocumentShown::Kind;
    struct Case {
        bool trusted;
        bool found;
        bool asleep;
        DocumentShown expected;
    };
    const std::vector<Case> cases = {
        {false, true, false, {Kind::skipped, std::string(noGrantReason)}},
        {true, true, true, {Kind::passed, "window titled drop-one.txt present"}},
        {true, false, true, {Kind::skipped, std::string(asleepReason)}},
        {true,
         false,
         false,
         {Kind::failed, "no window titled drop-one.txt with every display awake"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(documentShown(c.trusted, c.found, c.asleep, "drop-one.txt"), c.expected)
            << c.trusted << c.found << c.asleep;
    }
}

TEST(DocumentDropChecks, TheHoverPassesOnlyWithTheAcceptingItemAloneMarked) {
    EXPECT_EQ(hoverAccepted(Mark::takesDrop, {Mark::none, Mark::none}),
              (Verdict{true, "marked=takesDrop othersClear=true"}));
    EXPECT_EQ(hoverAccepted(Mark::takesDrop, {Mark::none, Mark::refusesDrop}),
              (Verdict{false, "marked=takesDrop othersClear=false"}));
    EXPECT_EQ(hoverAccepted(Mark::refusesDrop, {}),
              (Verdict{false, "marked=refusesDrop othersClear=true"}));
}

TEST(DocumentDropChecks, ARefusalNeedsEveryPartOfIt) {
    RefusalReading held{Mark::refusesDrop, Mark::none, false, true, true};
    EXPECT_EQ(refusal(held), (Verdict{true, "mark=refusesDrop acceptCleared=true dropTaken=false "
                                            "fileUnchanged=true refusingAppStayedOff=true"}));
    auto taken = held;
    taken.dropTaken = true;
    EXPECT_FALSE(refusal(taken).passed);
    auto stillMarked = held;
    stillMarked.acceptingMark = Mark::takesDrop;
    EXPECT_FALSE(refusal(stillMarked).passed);
    auto launched = held;
    launched.refusingAppStayedOff = false;
    EXPECT_FALSE(refusal(launched).passed);
    auto changed = held;
    changed.fileUnchanged = false;
    EXPECT_FALSE(refusal(changed).passed);

    EXPECT_EQ(refusalBadge(16), (Verdict{true, "operation=16"}));
    EXPECT_EQ(refusalBadge(1), (Verdict{false, "operation=1"}));
    EXPECT_TRUE(teardown({Mark::none, Mark::none}).passed);
    EXPECT_EQ(teardown({Mark::none, Mark::grouping}),
              (Verdict{false, "every mark cleared once the drag ended"}));
}

TEST(DocumentDropChecks, TheGoneApplicationRefusesAndItsNeighbourStillAnswers) {
    GoneReading held{Mark::refusesDrop, false, true, true, Mark::refusesDrop};
    EXPECT_EQ(goneRefuses(held),
              (Verdict{true, "mark=refusesDrop dropTaken=false fileUnchanged=true "
                             "openRefused=true neighbourStillResponds=true"}));
    auto silent = held;
    silent.neighbourMark = Mark::none;
    EXPECT_FALSE(goneRefuses(silent).passed);
    auto opened = held;
    opened.openRefused = false;
    EXPECT_FALSE(goneRefuses(opened).passed);
    EXPECT_EQ(mixedPayload(Mark::takesDrop, false),
              (Verdict{false, "mark=takesDrop dropTaken=false"}));
    EXPECT_TRUE(mixedPayload(Mark::refusesDrop, false).passed);
}

TEST(DocumentDropChecks, TheTrashDropMustReachTheTrashUnmarkedAndBeTaken) {
    TrashReading held{std::string("type:trash"), Mark::none, ApplicationFileDrop::Mark::unmarked,
                      DropDecision::invokeAcceptDrop(), true};
    EXPECT_EQ(trashDrop(held),
              (Verdict{true, "resolvedTarget=type:trash trashUnmarked=true liveVerdict=unmarked "
                             "decision=invokeAcceptDrop dropTaken=true"}));
    auto nowhere = held;
    nowhere.resolvedTarget.reset();
    EXPECT_EQ(trashDrop(nowhere).detail.substr(0, 20), "resolvedTarget=none ");
    EXPECT_FALSE(trashDrop(nowhere).passed);
    auto asApplication = held;
    asApplication.liveVerdict = ApplicationFileDrop::Mark::accepts;
    EXPECT_FALSE(trashDrop(asApplication).passed);
    auto delivered = held;
    delivered.decision = DropDecision::deliverPayloadToTarget();
    EXPECT_FALSE(trashDrop(delivered).passed);
    EXPECT_EQ(decisionName(DropDecision::resolveMembershipPin()), "resolveMembershipPin");
}

TEST(DocumentDropChecks, APinPassesOnlyWhenThePayloadItselfWasPinned) {
    EXPECT_EQ(
        pinDrop({true, true, 1, true}),
        (Verdict{true, "nothingMarked=true dropTaken=true pinnedCount=1 gainedPayload=true"}));
    // Pins the user had before the drop count for nothing.
    EXPECT_FALSE(pinDrop({true, true, 3, false}).passed);
    EXPECT_FALSE(pinDrop({false, true, 1, true}).passed);
    EXPECT_FALSE(pinDrop({true, false, 1, true}).passed);
}

TEST(DocumentDropChecks, TheSweepNeedsEveryHoverAnsweredAndThePressToLand) {
    SweepReading held{
        {16, 16, 1},
        {"probe.drag.refusesText", "probe.drag.acceptsText", "probe.drag.refusesText"},
        true,
        false};
    EXPECT_EQ(sweep(held), (Verdict{true, "hovers=3 everyHoverAnswered=true distinctMarks=2 "
                                          "clickLanded=true displayAsleep=false"}));
    auto unanswered = held;
    unanswered.answers[1] = 0;
    EXPECT_FALSE(sweep(unanswered).passed);
    auto missed = held;
    missed.clickLanded = false;
    EXPECT_FALSE(sweep(missed).passed);
    EXPECT_EQ(manyMarksDetail(2), "2 items marked at once");
    EXPECT_EQ(markedCount({Mark::none, Mark::takesDrop, Mark::grouping}), 2u);
}

TEST(DocumentDropChecks, TheConfigurationMayHoldTheRuleButNothingOfTheDrop) {
    const std::string folder = "/tmp/vorlane-doc-dropXYZ";
    const auto clean =
        statelessReading(R"({"app.vorlane.host":{"showDropTargetMark":"false"}})", folder);
    EXPECT_TRUE(stateless(clean).passed);
    EXPECT_EQ(stateless(clean).detail,
              "ruleKeyPresent=true namesADocument=false namesAnApplication=false");
    EXPECT_TRUE(
        statelessReading(R"({"showDropTargetMark":1,"x":"/tmp/vorlane-doc-dropXYZ/a"})", folder)
            .namesADocument);
    EXPECT_TRUE(statelessReading(R"({"showDropTargetMark":1,"pins":["notes.txt"]})", folder)
                    .namesADocument);
    EXPECT_TRUE(
        statelessReading(R"({"showDropTargetMark":1,"a":"app.vorlane.fixture.viewer"})", folder)
            .namesAnApplication);
    EXPECT_FALSE(stateless(statelessReading("{}", folder)).passed);
    EXPECT_TRUE(markOff(Mark::none, true).passed);
    EXPECT_EQ(markOff(Mark::takesDrop, true),
              (Verdict{false, "drawsNothing=false stillTakesTheDocument=true"}));
}

// Runs the executor's virtual clock forward, due time by due time, until the task is done.
class DocumentDropWaits : public vorlane::test_support::ExecutorFixture {
protected:
    template <class T> T run(platform::Task<T> task) {
        while (!task.isReady() && executor.nextDueTime()) {
            executor.advanceTo(*executor.nextDueTime());
        }
        return finish(std::move(task));
    }
};

TEST_F(DocumentDropWaits, TheWindowIsLookedForEveryQuarterSecondForTwelveSeconds) {
    int reads = 0;
    std::function<std::vector<std::string>()> late = [&reads] {
        ++reads;
        return reads >= 3 ? std::vector<std::string>{"drop-one.txt"} : std::vector<std::string>{};
    };
    EXPECT_TRUE(run(waitForDocumentWindow(executor, late, "drop-one.txt")));
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(elapsedMilliseconds(executor), 500);

    reads = 0;
    std::function<std::vector<std::string>()> never = [&reads] {
        ++reads;
        return std::vector<std::string>{"Untitled"};
    };
    const auto start = elapsedMilliseconds(executor);
    EXPECT_FALSE(run(waitForDocumentWindow(executor, never, "drop-one.txt")));
    EXPECT_EQ(reads, 48);
    EXPECT_EQ(elapsedMilliseconds(executor) - start, 12000);
}

TEST_F(DocumentDropWaits, TheConfigurationIsReadUntilItHoldsTheKeyAtMostFortyTimes) {
    int reads = 0;
    std::function<std::optional<std::string>()> saved = [&reads]() -> std::optional<std::string> {
        ++reads;
        if (reads < 3) {
            return std::nullopt;
        }
        return reads < 5 ? std::string("{}") : std::string(R"({"showDropTargetMark":"false"})");
    };
    EXPECT_EQ(run(pollConfiguration(executor, saved, "showDropTargetMark")), 5);
    EXPECT_EQ(elapsedMilliseconds(executor), 1000);

    std::function<std::optional<std::string>()> unreadable = [] {
        return std::optional<std::string>();
    };
    const auto start = elapsedMilliseconds(executor);
    EXPECT_EQ(run(pollConfiguration(executor, unreadable, "showDropTargetMark")), 40);
    EXPECT_EQ(elapsedMilliseconds(executor) - start, 39 * 250);
}

TEST_F(DocumentDropWaits, ARaiseIsWaitedForThirtyPausesOfFortyMilliseconds) {
    std::size_t raised = 0;
    int looks = 0;
    std::function<std::size_t()> count = [&] {
        ++looks;
        if (looks == 4) {
            raised = 1;
        }
        return raised;
    };
    EXPECT_TRUE(run(waitForRaise(executor, count)));
    EXPECT_EQ(elapsedMilliseconds(executor), 120);

    std::function<std::size_t()> none = [] { return std::size_t{0}; };
    const auto start = elapsedMilliseconds(executor);
    EXPECT_FALSE(run(waitForRaise(executor, none)));
    EXPECT_EQ(elapsedMilliseconds(executor) - start, 1200);
}

} // namespace
} // namespace vorlane::probes::DocumentDrop
