// The life of a user group whose members come and go, on a fixture bar: with both member windows
// present the group draws as one container with an outline; with one of them gone no container
// draws, the survivor shows as a plain item without an outline and the group's record stays in
// the store exactly as it was made; when the window returns the group fuses again into that same
// record, its pin has survived and the outline is back. Started by start-up's own chain.
#pragma once

#include "Engine/Rendering/ResolvedBox.h"
#include "Engine/Resolution/ItemPlacement.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeRun.h"
#include "Sources/Composition/UserGroupRecord.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view groupSingleMemberOutlineVariable =
    "VORLANE_PROBE_GROUP_SINGLE_MEMBER_OUTLINE";
// The folder the two optional pictures go to.
inline constexpr std::string_view groupSingleMemberImageVariable = "VORLANE_PROBE_IMAGE_DIR";

namespace SingleMemberOutlineChecks {

inline constexpr std::string_view tag = "GROUP-SINGLE-MEMBER-OUTLINE";
// Both members are windows of one application, our own file manager fixture.
inline constexpr std::string_view memberBundle = "app.vorlane.fixture.files";
inline constexpr std::string_view firstMember = "window:app.vorlane.fixture.files:probe.6589";
inline constexpr std::string_view secondMember = "window:app.vorlane.fixture.files:probe.6590";
inline constexpr std::string_view firstTitle = "Probe Files 1";
inline constexpr std::string_view secondTitle = "Probe Files 2";
inline constexpr std::string_view companionBundle = "app.vorlane.probe.single-member.companion";
inline constexpr std::string_view companion = "window:app.vorlane.probe.single-member.companion:1";
inline constexpr std::string_view companionTitle = "Probe Companion";
inline constexpr std::string_view spaceID = "probe.space.single-member";
inline constexpr std::string_view twoMembersImage = "group-two-members.png";
inline constexpr std::string_view oneMemberImage = "group-one-member.png";

// The first record of the roster with exactly two member identities.
std::optional<UserGroupRecord> twoMemberRecord(const std::vector<UserGroupRecord>& roster);

// A view draws an outline when it has a resolved box whose decoration carries a border.
bool drawsOutline(const std::optional<ResolvedBox>& box);
// The box's border as its JSON form; "nil" without a box or without a border.
std::string borderText(const std::optional<ResolvedBox>& box);
// The placement's JSON form, or "nil".
std::string placementText(const std::optional<ItemPlacement>& placement);
// Pinned at exactly `ordinal`.
bool pinnedAt(const std::optional<ItemPlacement>& placement, std::int64_t ordinal);

// How many records of the roster hold exactly the members of `members`, in any order.
std::size_t recordsWithMembers(const std::vector<UserGroupRecord>& roster,
                               const std::vector<ItemIdentity>& members);
// The record the group was made with is still the store's: the roster holds it under its token
// unchanged in every field (name, members, flavour, knobs), and no other record holds the same
// members.
bool recordUntouched(const std::vector<UserGroupRecord>& roster, const UserGroupRecord& made);

} // namespace SingleMemberOutlineChecks

// The whole run on the stage's fixture bar; it ends through `run.output` (in the program the
// process ends there; in tests the task goes on to its end, doing nothing more).
platform::Task<void> runGroupSingleMemberOutline(ProbeRun run, ProbeBarStage stage);

// The probe's entry: starts the run on the launch's executor.
void runGroupSingleMemberOutlineProbe(const ProbeRun& run);

} // namespace vorlane::probes
