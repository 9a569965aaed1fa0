// The realizer swap probe's judgement: what a door call's answer means, the four criteria with
// their details, and the verdict lines.
#include "Probes/MediaCanvas/MediaRealizerSwapProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

struct AnswerCase {
    const char* name;
    std::optional<std::string> json;
    DoorAnswer answer;
};

class DoorAnswerReading : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(DoorAnswerReading, OnlyABooleanIsAnAnswer) {
    EXPECT_EQ(doorAnswerOf(GetParam().json), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DoorAnswerReading,
    ::testing::Values(AnswerCase{"True", "true", DoorAnswer::served},
                      AnswerCase{"False", "false", DoorAnswer::refused},
                      // The call threw, could not be made or did not settle in time.
                      AnswerCase{"NoAnswer", std::nullopt, DoorAnswer::noAnswer},
                      AnswerCase{"Null", "null", DoorAnswer::noAnswer},
                      AnswerCase{"OneIsNoTrue", "1", DoorAnswer::noAnswer},
                      AnswerCase{"TextTrue", "\"true\"", DoorAnswer::noAnswer},
                      AnswerCase{"ZeroIsNoFalse", "0", DoorAnswer::noAnswer},
                      AnswerCase{"NotJson", "tru", DoorAnswer::noAnswer}),
    [](const auto& info) { return std::string(info.param.name); });

struct DoorCase {
    const char* name;
    DoorAnswer newHash;
    DoorAnswer oldHash;
    bool servesPasses;
    bool refusesPasses;
};

class DoorCriteria : public ::testing::TestWithParam<DoorCase> {};

TEST_P(DoorCriteria, PassOnlyOnAnImageThatLoadedOrFailedToLoad) {
    const auto& c = GetParam();
    const auto serves = servesNewHashCriterion(c.newHash);
    const auto refuses = refusesOldHashCriterion(c.oldHash);
    EXPECT_EQ(serves.passed, c.servesPasses);
    EXPECT_EQ(refuses.passed, c.refusesPasses);
    if (c.oldHash != DoorAnswer::noAnswer) {
        EXPECT_EQ(refuses.detail, "the door must answer only the pinned hash it was built for, "
                                  "never every hash the store holds");
    }
    if (c.newHash != DoorAnswer::noAnswer) {
        EXPECT_EQ(serves.detail, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DoorCriteria,
    ::testing::Values(DoorCase{"PinnedDoor", DoorAnswer::served, DoorAnswer::refused, true, true},
                      // A door that answers every hash the store holds.
                      DoorCase{"OpenDoor", DoorAnswer::served, DoorAnswer::served, true, false},
                      // The first pick's view kept: it serves its own hash only.
                      DoorCase{"ReusedView", DoorAnswer::refused, DoorAnswer::served, false, false},
                      DoorCase{"ShutDoor", DoorAnswer::refused, DoorAnswer::refused, false, true},
                      // A script error in the door call shows neither serving nor refusing.
                      DoorCase{"ScriptErrorFailsBoth", DoorAnswer::noAnswer, DoorAnswer::noAnswer,
                               false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RealizerSwapCriteria, AFailedDoorCallSaysSoInBothDetails) {
    const auto serves = servesNewHashCriterion(DoorAnswer::noAnswer);
    const auto refuses = refusesOldHashCriterion(DoorAnswer::noAnswer);
    EXPECT_NE(serves.detail.find("gave no answer"), std::string::npos);
    EXPECT_EQ(serves.detail, refuses.detail);
}

TEST(RealizerSwapCriteria, TheViewMustBeAnotherInstance) {
    EXPECT_TRUE(newViewCriterion(false).passed);
    EXPECT_FALSE(newViewCriterion(true).passed);
    EXPECT_EQ(newViewCriterion(true).detail,
              "the first hash's own view must never be reused for the second hash");
}

struct GenerationCase {
    std::int64_t first;
    std::int64_t second;
    bool passed;
    const char* detail;
};

class GenerationCriterion : public ::testing::TestWithParam<GenerationCase> {};

TEST_P(GenerationCriterion, HoldsOnlyWhenTheGenerationRose) {
    const auto result = generationCriterion(GetParam().first, GetParam().second);
    EXPECT_EQ(result.passed, GetParam().passed);
    EXPECT_EQ(result.detail, GetParam().detail);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GenerationCriterion,
    ::testing::Values(GenerationCase{6, 8, true, "generation was 6, is now 8"},
                      GenerationCase{3, 3, false, "generation was 3, is now 3"},
                      GenerationCase{9, 2, false, "generation was 9, is now 2"}));

TEST(RealizerSwapDoor, AsksTheMediaFormOfTheAssetScheme) {
    EXPECT_EQ(doorURL("ab12"), "vorlane-asset://media/ab12");
}

TEST(RealizerSwapVerdict, PassesWithTheSummaryAndNoFailureLine) {
    const auto verdict = realizerSwapVerdict({});
    EXPECT_FALSE(verdict.failureSummary);
    EXPECT_EQ(verdict.line, "OK MEDIA-REALIZER-SWAP a second, different pick rebuilt the media "
                            "realizer: a new view, a bumped generation, and a door answering only "
                            "the new hash");
    EXPECT_EQ(verdict.status, 0);
}

TEST(RealizerSwapVerdict, FailsNamingEveryFailedCriterionInOrder) {
    const auto verdict = realizerSwapVerdict({std::string(RealizerSwapCriterion::newView),
                                              std::string(RealizerSwapCriterion::servesNewHash)});
    ASSERT_TRUE(verdict.failureSummary);
    EXPECT_EQ(*verdict.failureSummary,
              "PROBE MEDIA-REALIZER-SWAP FAILURES: leg-a-the-swap-installs-a-new-view-instance, "
              "leg-c-the-swapped-in-view-serves-the-hash-it-was-built-for");
    EXPECT_EQ(verdict.line,
              "FAIL MEDIA-REALIZER-SWAP failed: leg-a-the-swap-installs-a-new-view-instance, "
              "leg-c-the-swapped-in-view-serves-the-hash-it-was-built-for");
    EXPECT_EQ(verdict.status, 1);
}

} // namespace
} // namespace vorlane::probes
