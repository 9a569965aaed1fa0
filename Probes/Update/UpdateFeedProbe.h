// The update feed check: the running copy's own updater pointed at one feed address runs one
// check the user asked for, and how it ends is judged against the expectation the launch names:
// the advertised update found and its archive verified, reaching ready-to-install with the key
// that verified it ("valid"); found and refused as unverified, the feed's or the archive's
// signature or digest failing ("invalid"); or nothing newer and nothing downloaded ("none"). A
// verified update is declined, and the cycle's end then checks that the running version folder
// and the one `current` names are what they were. The copy must be a per-user install (a
// throwaway one, made with scripts/install): a build folder's copy is refused. One verdict line,
// "OK: " (0) or "FAIL: " (1); no feed address is a refusal, its UNMEASURED line with status 2.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view updateFeedVariable = "VORLANE_PROBE_UPDATE_FEED";

enum class UpdateFeedExpectation { valid, invalid, none };

// The expectation's exact raw value; none for any other text (the empty one included).
std::optional<UpdateFeedExpectation> parseUpdateFeedExpectation(std::string_view text);
std::string_view updateFeedExpectationText(UpdateFeedExpectation expectation);
// The channel list split at commas, each name trimmed of spaces and tabs, empty names dropped.
std::set<std::string> parseUpdateFeedChannels(std::string_view text);

// What a finished cycle gives the verdict.
struct UpdateFeedOutcome {
    // The signature verdict the cycle reported: valid (ready to install with a verifying key),
    // invalid (refused as unverified), or none.
    std::optional<UpdateFeedExpectation> signature;
    std::string detail;
    std::optional<std::string> foundVersion;
    bool downloadObserved = false;
    // The no-update event (1002) concluded the cycle, so the feed was read and offers nothing.
    bool noUpdateEvent = false;
};

// The verdict line and the status for the outcome under the expectation.
struct UpdateFeedVerdict {
    std::string line;
    int status = 1;
};
UpdateFeedVerdict judgeUpdateFeed(UpdateFeedExpectation expectation,
                                  const UpdateFeedOutcome& outcome);

void runUpdateFeedProbe(const ProbeRun& run);

} // namespace vorlane::probes
