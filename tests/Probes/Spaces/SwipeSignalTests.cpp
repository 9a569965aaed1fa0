// How a candidate signal's first firing reads against the reference.
#include "Probes/Spaces/SwipeSignal.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

using namespace std::chrono_literals;

// Compares the text candidateReport gives for a candidate's first firing against a reference time,
// covering firings before, after and within a millisecond of it, and the cases where one or both
// did not fire.
TEST(SwipeSignal, ACandidateReadsItsLeadTruncatedToWholeMilliseconds) {
    const std::chrono::steady_clock::time_point reference{100s};
    struct Case {
        std::chrono::microseconds before;
        const char* report;
    };
    for (const auto& item : {
             // The offset is subtracted from the reference, so a positive one is an earlier firing
             // and reads as ahead. Truncation goes toward zero: 35900us gives 35ms, and 400us on
             // either side gives 0ms, which reads as simultaneous.
             Case{400us, "FIRED, 0ms simultaneous with the reference"},
             Case{-400us, "FIRED, 0ms simultaneous with the reference"},
             Case{35ms, "FIRED, 35ms ahead of the reference"},
             Case{-35ms, "FIRED, 35ms behind the reference"},
             Case{35900us, "FIRED, 35ms ahead of the reference"},
         }) {
        SCOPED_TRACE(item.report);
        EXPECT_EQ(candidateReport(reference - item.before, reference), item.report);
    }
    // A candidate that did not fire reads the same with or without a reference.
    EXPECT_EQ(candidateReport(std::nullopt, reference), "NOT-FIRED");
    EXPECT_EQ(candidateReport(std::nullopt, std::nullopt), "NOT-FIRED");
    EXPECT_EQ(candidateReport(reference, std::nullopt),
              "FIRED (reference never fired, no lead time)");
}

} // namespace
} // namespace vorlane::probes
