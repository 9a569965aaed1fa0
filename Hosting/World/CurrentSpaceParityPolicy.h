// Which differences between the windows the bar shows for the current Space and the live roster
// of that Space are normal: a member the bar admits while it is off screen (minimized or
// hidden), and a titleless window the bar filters out.
#pragma once

namespace vorlane::CurrentSpaceParityPolicy {

// A window the bar shows that the live roster lacks.
enum class ExtraVerdict {
    expectedOffScreenMember,
    unexpected,
};

// A live window the bar does not show.
enum class MissingVerdict {
    expectedTitlelessFiltered,
    unexpected,
};

ExtraVerdict classify(bool isSpaceMember, bool isOnScreen);
MissingVerdict classifyMissing(bool isTitleless, bool filterTitleless);

} // namespace vorlane::CurrentSpaceParityPolicy
