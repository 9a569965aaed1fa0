// The members of container items on screen: one small item view per member inside the group's
// own view, kept in line with the member plan, gliding from where they were shown to where the
// plan puts them and fading in when new; hidden while dragged; and the marks of active members.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Engine/Resolution/SourceItem.h"
#include "Hosting/Focus/FrameMotionPolicy.h"
#include "Platform/Geometry/Geometry.h"
#include "Vorlane/Render/GroupMemberPlanner.h"
#include "Vorlane/Render/RenderRecords.h"

#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vorlane {

class BoxItemView;
class RenderCoordinator;

// The planted fault of a group's member marks: each is drawn 3 points off its place across the
// bar.
inline constexpr std::string_view memberMarkOffCrossFault = "member-active-mark-off-cross";
// The planted fault of a drag over a group: the dragged member's own surface stays shown.
inline constexpr std::string_view draftedMemberShownFault = "drafted-member-surface-shown";
// The planted fault of a member let go back into its group: the group's view and every member
// view in it are made anew, so the staying members fade in again.
inline constexpr std::string_view memberReleaseRebuildsGroupFault = "member-release-rebuilds-group";

class MemberViews final {
public:
    MemberViews() = delete;

    // Brings every shown container's member views in line with its plan and glides them: from a
    // release origin (bar content coordinates) when one lies 2 points or more away, else from
    // where they were last shown; new members fade in; a container shown for the first time and
    // everything under reduce motion snap. Answers the members that glided from a release origin.
    static std::unordered_set<ItemIdentity>
    glideMembers(RenderCoordinator& coordinator, const FrameMotionPolicy::Frames& releaseOrigins,
                 double duration);

    // Each member's arrangement frame by identity (paired by index; a later duplicate wins).
    static FrameMotionPolicy::Frames memberTargetFrames(const GroupMemberPlan& plan);
    // The arrangement scale of the first member with the identity; 1 when there is none.
    static double memberScale(const GroupMemberPlan& plan, const ItemIdentity& identity);

    // The item a drag keeps out of the bar (one an accepted drop still has to remove, else the
    // dragged item unless it is a Space); none without a drag render state.
    static std::optional<ItemIdentity> withheldIdentity(const RenderCoordinator& coordinator);
    // Member views of the withheld or flying item are hidden, every other member view shown.
    static void updateMemberViewVisibility(RenderCoordinator& coordinator);
    // Hides the first top-level view of the withheld item.
    static void hideDraggedItemView(RenderCoordinator& coordinator);

    // The marks of the active members of a container, one layer per member view, on the side of
    // the band's direction, when the members share one line; hidden otherwise.
    static void placeMemberActiveMarks(RenderCoordinator& coordinator, BoxItemView& container,
                                       const std::vector<std::shared_ptr<BoxItemView>>& members);
    // Whether the views stand in one row along the bar (same cross origin and extent).
    static bool membersShareOneLine(const RenderCoordinator& coordinator,
                                    const std::vector<std::shared_ptr<BoxItemView>>& views);
};

} // namespace vorlane
