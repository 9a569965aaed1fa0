// What the self-checks of the bar's step history share: the bar state as a step compares it, the
// fixture items found on the bar, a step back or forward taken the way a key press takes it, the
// step entries an input router puts into a menu and choosing one without showing the menu, the
// step commands a bar declares, the picker a check edits for the settings half of one history,
// the gestures a check performs without a pointer, and the texts its details print.
#pragma once

#include "Engine/Commands/DeclaredCommand.h"
#include "Engine/Model/ItemIdentity.h"
#include "Hosting/Settings/BarStepEntries.h"
#include "Hosting/Settings/SettingsRenderedDestination.h"
#include "Hosting/Stores/BarState.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/UI/Menus.h"
#include "Sources/Composition/DragDraft.h"
#include "Sources/Composition/UserGroupRecord.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {
class BarController;
} // namespace vorlane

namespace vorlane::probes {

// How long a check waits after it dispatched a step, and after a gesture or a settings write
// (longer than the bar's 400 ms settle, so the change has become a step by then).
inline constexpr auto stepCommandWait = std::chrono::milliseconds(500);
inline constexpr auto historySettleWait = std::chrono::milliseconds(900);
// How often a wait for the bar's steps to settle looks again.
inline constexpr auto settledStepPoll = std::chrono::milliseconds(10);

// "[", each text in double quotes (inner double quotes and backslashes escaped with a
// backslash), separated by ", ", and "]".
std::string quotedListForm(const std::vector<std::string>& texts);

// A group as a failure detail names it: its token, "=", and its members' identities in list form.
std::string rosterEntry(const UserGroupRecord& record);

// The live bar state of the bar: its groups and its placement, membership, look and item
// preference overrides, as its gesture history takes it. Writes nothing.
BarState barStateSnapshot(const BarController& bar);

// The identities of the bar's item views, in the render pass's order.
std::vector<ItemIdentity> renderedIdentities(const BarController& bar);
std::vector<std::string> renderedIdentityTexts(const BarController& bar);
// The first of `identities` that ends with "probe.drag." and the name.
std::optional<ItemIdentity> fixtureIdentity(const std::string& name,
                                            const std::vector<ItemIdentity>& identities);
std::optional<ItemIdentity> fixtureIdentity(const std::string& name, const BarController& bar);

// The stored text of a setting in the bar's settings store; none when it holds none.
std::optional<std::string> barSettingValue(const BarController& bar, const std::string& owner,
                                           const std::string& key);

// Dispatches the bar's step back (or step forward) command on a later turn, the way a key press
// of it runs, without waiting for it; then waits 500 ms on the executor (a cancelled wait counts
// as waited). A bar gone by then dispatches nothing.
platform::Task<void> stepBack(std::shared_ptr<BarController> bar, platform::Executor* executor);
platform::Task<void> stepForward(std::shared_ptr<BarController> bar, platform::Executor* executor);

// Whether the bar has nothing of its history left to settle: no gesture waiting out the settle
// that makes it a step, no settings write in an open undo window, no save waiting to be written.
bool barStepsSettled(const BarController& bar);
// Waits a poll at a time until the bar's steps have settled and `landed` (when given) holds, or
// until `limit` has passed: whether it ended on the condition. At least one poll always passes,
// so the work posted before the wait (a dispatched step) has run. A step whose outcome never
// lands waits the whole limit, so a check that fails reads what it would have read after a
// fixed wait of that length.
platform::Task<bool> waitForSettledSteps(std::shared_ptr<BarController> bar,
                                         platform::Executor* executor, platform::Duration limit,
                                         std::function<bool()> landed = {});
// Dispatches the step back (or forward) command as stepBack does, then waits for the settled
// steps and `landed` within the 500 ms after a step and the 900 ms settle after it.
platform::Task<bool> stepBackUntil(std::shared_ptr<BarController> bar, platform::Executor* executor,
                                   std::function<bool()> landed);
platform::Task<bool> stepForwardUntil(std::shared_ptr<BarController> bar,
                                      platform::Executor* executor, std::function<bool()> landed);

// The step entries the bar's input router puts into a fresh menu of that surface, separators
// left out, in menu order; empty without the program's input router.
std::vector<platform::MenuItem> barStepMenuItems(BarStepMenuSurface surface, BarController& bar);
// Runs the entry's action as a click on it would; an entry without one does nothing.
void performMenuItem(const platform::MenuItem& item);
std::vector<std::string> menuItemTitles(const std::vector<platform::MenuItem>& items);
// Each entry's title, ":" and whether it is enabled ("true" or "false").
std::vector<std::string> menuItemStates(const std::vector<platform::MenuItem>& items);
// Exactly two entries, the first enabled exactly when the stack can step back and the second
// exactly when it can step forward.
bool stepEntriesFollowStack(const std::vector<platform::MenuItem>& items, bool canStepBack,
                            bool canStepForward);
// A step back entry's title names the gesture: it holds "group" (case as written) and nothing
// of "setting" in any case.
bool entryTitleNamesGesture(const std::string& title);

// The declared commands that are the step back or the step forward command, in their order.
std::vector<DeclaredCommand> stepCommandDeclarations(const std::vector<DeclaredCommand>& commands);
std::vector<std::string> declaredCommandLabels(const std::vector<DeclaredCommand>& commands);
// No label, in lower case, holds "setting"; true for no commands.
bool noLabelMentionsSetting(const std::vector<DeclaredCommand>& commands);

// What the header's step back button speaks names the group step and says it can be taken: it
// begins "Undo the group", ends ", available" and holds nothing of "setting" in any case.
bool spokenStepNamesGroup(const std::string& spoken);

// A picker setting a check edits, with the values of the picker's first two options.
struct BarStepSettingsSubject {
    std::string extensionID;
    std::string key;
    std::string first;
    std::string second;

    bool operator==(const BarStepSettingsSubject&) const = default;
};

// The first picker row, walking the destinations, their sections and their rows in order, that
// has more than one option and is not the step reach's own picker; none when no row qualifies.
// Its owner is the binding's own extension, else the section's.
std::optional<BarStepSettingsSubject>
settingsSubject(const std::vector<SettingsRenderedDestination>& destinations);
// The value that changes the field from `current`: the first option's when it holds the second,
// else the second's.
std::string subjectEditValue(const BarStepSettingsSubject& subject,
                             const std::optional<std::string>& current);

// Whether two readings of a file (readProbeFile) agree: both none counts as agreeing.
bool sameBytes(const std::optional<std::vector<std::uint8_t>>& left,
               const std::optional<std::vector<std::uint8_t>>& right);

// The gestures a check performs without a pointer, through the code a real gesture runs.
// A drag: the draft seeded from the drawn bar for `dragged`, `edit` applied to a copy and shown
// live when a draft was seeded, then the draft committed in either case.
void performDraftGesture(BarController& bar, const ItemIdentity& dragged,
                         const std::function<void(DragDraft&)>& edit);
// A write into one of the bar's stores, then one coalesced save of the configuration asked for
// and the gesture settle scheduled, as the bar's own edits close.
void performStoreGesture(BarController& bar, const std::function<void()>& write);
// Takes apart every user group that holds one of `fixtures` (groups of other items stay), then
// waits for the bar's steps to settle (at most 900 ms) and refreshes the bar unless a drag is in
// flight.
platform::Task<void> clearFixtureGroups(std::shared_ptr<BarController> bar,
                                        std::vector<ItemIdentity> fixtures,
                                        platform::Executor* executor);

} // namespace vorlane::probes
