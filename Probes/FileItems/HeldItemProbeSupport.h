// What the held document and held folder probes share: the drop between the two fixture items
// and its readings (the marks, the pin, its placement), the bar's item views and resolved items
// by identity, the look for the hold in the two store files after a save, and the on/off toggle
// of the feature that owns the held items. The readings are pure functions over what the bar and
// the files hold, so the criteria they feed can be tested without a bar.
#pragma once

#include "Probes/FileItems/FileItemProbeKit.h"

#include "Engine/Model/ItemIdentity.h"
#include "Engine/Resolution/ItemPlacement.h"
#include "Engine/Resolution/MembershipOverride.h"
#include "Engine/Resolution/SourceItem.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Seam/BarHandle.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

// Halfway between the centres of the two item frames along the bar; across it, the first
// frame's centre.
platform::Point pointBetweenItems(const platform::Rect& first, const platform::Rect& second,
                                  bool vertical);

// Halfway between the bar's first two top-level items, where a dropped file is kept between
// them (never beside the trash, which stands last and takes what is dropped on it); none while
// the bar draws fewer than two.
std::optional<platform::Point> pointBetweenFirstItems(const BarController& bar);

// "[\"a\", \"b\"]": the identities' tokens in list form.
std::string identityList(const std::vector<ItemIdentity>& identities);
// "[\"a\", \"b\"]": the texts of a set in its own order.
std::string textSetList(const TextSet& texts);

// Whether a placement override is of the pinned kind (at whatever ordinal).
bool isPinnedPlacement(const std::optional<ItemPlacement>& placement);

// The title of the item's icon look; none for another look, an icon without a title, or no item.
std::optional<std::string> iconTitle(const std::optional<SourceItem>& item);

// An entry's title: its icon's title, or the label of its composed look; empty otherwise.
std::string entryTitle(const SourceItem& item);

// Whether the identity's pin is in the source's override of the global context in a saved bar
// state, and whether a saved configuration carries the held path (as any text of it); each
// absent when its file is missing or is not what the store writes (unreadable counts as neither
// clean nor held).
struct StoredHoldReading {
    std::optional<bool> stateHolds;
    std::optional<bool> configHolds;

    // The state holds it and the configuration, readable, does not.
    bool passes() const { return stateHolds == true && configHolds == false; }
    // "state.json contains \"<word>\"=<b>, config.vorlanepreset contains it=<b>", "unreadable" in
    // place of a value that could not be read.
    std::string detail(std::string_view word) const;
};

StoredHoldReading readStoredHold(const std::optional<std::vector<std::uint8_t>>& stateBytes,
                                 const std::optional<std::vector<std::uint8_t>>& configBytes,
                                 std::string_view sourceID, const ItemIdentity& identity,
                                 std::string_view heldPath);

// What the feature's off and on did: the held item's view gone while off and back when on, and
// the pin the same before and after (and still holding the identity).
struct FeatureToggleReading {
    bool hiddenWhenOff = false;
    bool shownAgainWhenOn = false;
    bool pinUntouched = false;

    // Gone while off and back when on (the pin is a reading of its own).
    bool leavesAndReturns() const { return hiddenWhenOff && shownAgainWhenOn; }
};

// Whether the pin before and after the toggle is the same and still holds the identity.
bool pinUntouched(const MembershipOverride& before, const MembershipOverride& after,
                  const ItemIdentity& identity);

// Whether a window title names the file: it holds the file name, or the name without its
// extension ("held-report" for "held-report.txt").
bool titlesNameFile(const std::vector<std::string>& titles, std::string_view fileName);

// The identifiers of `now` that `before` does not hold, in the order of `now`.
std::vector<std::int32_t> newProcessIDs(const std::vector<std::int32_t>& before,
                                        const std::vector<std::int32_t>& now);

// What one drop of a file between the two fixture items did.
struct HeldDropReading {
    bool anyMarked = false;
    bool dropTaken = false;
};

// The timings of the drop and of the reads after it.
inline constexpr platform::Duration dropHoverWait = std::chrono::milliseconds(250);
inline constexpr platform::Duration dropSettleWait = std::chrono::milliseconds(1000);
inline constexpr platform::Duration refreshSettleWait = std::chrono::milliseconds(400);
// How long the save of the state and the configuration is waited for, and how often looked at.
inline constexpr platform::Duration storedHoldDeadline = std::chrono::seconds(5);
inline constexpr platform::Duration storedHoldPoll = std::chrono::milliseconds(100);

// Whether some item view shows a drag mark.
bool anyBarItemMarked(const BarController& bar);
// "a,b,c": the item views' identities in bar order.
std::string renderedIdentityLine(const BarController& bar);

// Enters the drop target with the file's URL at `point` (its answer unused), waits 250 ms,
// reads the marks, drops, ends the drag at the point and waits 1 s. A missing enter or end
// handler is skipped; a missing drop handler is a refused drop.
platform::Task<HeldDropReading> dropFileBetweenItems(std::shared_ptr<BarController> bar,
                                                     std::string fileURL, platform::Point point,
                                                     platform::Executor* executor);

// The file kept on the bar as the person keeps one: the bar drawn afresh, the file dropped between
// its first two items (dropFileBetweenItems), then a render pass; whether the drop was taken
// (false, dropping nothing, while the bar draws fewer than two items).
platform::Task<bool> keepFileByDrop(std::shared_ptr<BarController> bar, std::string path,
                                    platform::Executor* executor);

// How one real item drag went: whether it began from the item's view and whether its source
// was told of its end.
struct DragEnd {
    bool began = false;
    bool ended = false;
};

// Drags the item with the toolkit's scripted drags (no pointer, no drag loop of the window
// system) and ends the drag at a point of the screen with the operation a destination there
// took; the bar's own source and end handling run as for a drag the user made.
DragEnd driveItemDragEnd(BarController& bar, const ItemIdentity& identity, platform::Point endPoint,
                         unsigned operation);
// A point of the screen well clear of the bar, where a drag ended finds no destination.
platform::Point pointOffTheBar(const BarController& bar);

// One render pass unless a drag is in flight, then 400 ms.
platform::Task<void> refreshAndSettle(std::shared_ptr<BarController> bar,
                                      platform::Executor* executor);

// The item the resolution host resolves now with that identity; none when no source offers it.
platform::Task<std::optional<SourceItem>> resolvedBarItem(std::shared_ptr<BarController> bar,
                                                          ItemIdentity identity);

// The source's pins in the global context.
MembershipOverride globalPins(BarController& bar, std::string_view sourceID);
// The placement override of the identity under the source in the global context.
std::optional<ItemPlacement> globalPlacement(BarController& bar, std::string_view sourceID,
                                             const ItemIdentity& identity);
// Whether a membership-mutable source with that identifier is registered.
bool hasMembershipSource(const BarController& bar, std::string_view sourceID);

// Asks for one save of the configuration, waits until it has run and the state holds the pin
// (or 5 s have passed), then reads both store files of the bar's isolated store.
platform::Task<StoredHoldReading> awaitStoredHold(std::shared_ptr<BarController> bar,
                                                  platform::Executor* executor,
                                                  std::string sourceID, ItemIdentity identity,
                                                  std::string heldPath);

// Writes the feature's "enabled" false, refreshes and looks for the held item's view, writes it
// true, refreshes and looks again; the source's pins are read before and after.
platform::Task<FeatureToggleReading> toggleHeldFeature(std::shared_ptr<BarController> bar,
                                                       platform::Executor* executor,
                                                       std::string extensionID,
                                                       std::string sourceID, ItemIdentity identity);

} // namespace vorlane::probes
