// Group members drawn as item views inside their group's item view, one frame per launch: a
// refresh that redraws them keeps the same two member views (REUSE-member), a hit test at a
// member's centre lands on that member (CLICK-RESOLVE-1), a member dragged out over its group is
// never shown as a member while the drag lasts (RINV-member), a member's label follows its
// window's new title (MEMBER-CONTENT-1), and clicking a window's item as a member raises the same
// window as clicking it as a plain item (MEMBER-INTENT-1). Each frame builds its own fixture bar
// and prints one verdict line.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view memberFlipVariable = "VORLANE_PROBE_MEMBER_FLIP";

namespace MemberFlipChecks {

// How the members of the held group compare across a refresh: by the objects showing them.
struct MemberReuse {
    std::size_t persisting = 0;
    std::size_t rebuilt = 0;
    std::size_t count = 0;
};
// `before` and `after` are the member view objects, each list in subview order.
MemberReuse compareMembers(const std::vector<const void*>& before,
                           const std::vector<const void*>& after);
// Exactly two members after, the very objects there were before.
bool reusePassed(const MemberReuse& reuse, const std::vector<const void*>& before,
                 const std::vector<const void*>& after);
// "persisting=<p> rebuilt=<r> count=<c>".
std::string reuseDetail(const MemberReuse& reuse);

// The label text of a view: its non-empty text leaves, in leaf order, joined with "/".
std::string joinedLabel(const std::vector<std::string>& leafTexts);

// Whether the labels after a rename show it: some label contains "RENAMED", none reads "Y"
// exactly, and as many labels as before.
struct RenameReading {
    bool renamed = false;
    bool staleGone = false;
    bool passed = false;
};
RenameReading readRename(const std::vector<std::string>& before,
                         const std::vector<std::string>& after);
// "before=<list> after=<list> renamed=<b> staleGone=<b>".
std::string renameDetail(const std::vector<std::string>& before,
                         const std::vector<std::string>& after, const RenameReading& reading);

// What one click on the target as a plain item and one as a member did.
struct IntentReading {
    std::string plainLabel;
    std::string memberLabel;
    std::vector<std::string> plainRaised;
    std::vector<std::string> memberRaised;
    bool plainIsContainer = false;
    bool memberIsContainer = false;
};
// Both labels the same and not empty, each click raised exactly the target, neither view a
// container.
bool intentPassed(const IntentReading& reading, const std::string& target);
std::string intentDetail(const IntentReading& reading);

} // namespace MemberFlipChecks

// The probe's entry; the frame is the run's accepted frame. The run ends the process.
void runMemberFlipProbe(const ProbeRun& run);

} // namespace vorlane::probes
