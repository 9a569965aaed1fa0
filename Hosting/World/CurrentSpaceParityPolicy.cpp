// The two verdicts of the parity check.
#include "Hosting/World/CurrentSpaceParityPolicy.h"

namespace vorlane::CurrentSpaceParityPolicy {

// Both facts are needed: a member that is on screen is unexpected, and so is an off-screen window
// that is not a member.
ExtraVerdict classify(bool isSpaceMember, bool isOnScreen) {
    return isSpaceMember && !isOnScreen ? ExtraVerdict::expectedOffScreenMember
                                        : ExtraVerdict::unexpected;
}

// A titleless window is excused only while the filter is on.
MissingVerdict classifyMissing(bool isTitleless, bool filterTitleless) {
    return isTitleless && filterTitleless ? MissingVerdict::expectedTitlelessFiltered
                                          : MissingVerdict::unexpected;
}

} // namespace vorlane::CurrentSpaceParityPolicy
