// What a check may read of a running bar, and nothing it could change the bar through: the item
// views as drawn (identities, frames, whether hidden, group containers with their members), the
// drag session's state, the panel's picture and frame. Every reading is a value taken when it is
// asked for; where a check must look at a drawn view itself (to picture it, to read its look) the
// view is lent as a const reference for the length of one call and never leaves it. Main thread
// only.
#pragma once

#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Configuration/PresetEnvelope.h"
#include "Engine/Configuration/PresetWarning.h"
#include "Hosting/History/ConfigRecoveryPolicy.h"
#include "Hosting/History/HistoryEntry.h"
#include "Hosting/Settings/SettingsListRow.h"
#include "Hosting/Stores/BarState.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/UI/Bitmap.h"
#include "Sources/Composition/UserGroupRecord.h"
#include "Vorlane/Drag/DragSession.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

class BarController;
class BoxItemView;

namespace inspection {

// One item view of the bar as the last pass drew it.
struct ItemViewReading {
    std::string identity;
    // The bar section it is drawn in.
    std::string section;
    // In the bar host view's coordinates for a top-level view, in its container's for a member.
    platform::Rect frame;
    bool hidden = false;
    // It has a granted container box, a fold-host footprint or a declared container footprint.
    bool groupContainer = false;
    // For a group container: the item views among its direct subviews, in subview order.
    std::vector<ItemViewReading> members;

    bool operator==(const ItemViewReading&) const = default;
};

// The reading of one item view: one the bar lent, or one a check made itself.
ItemViewReading readingOf(const BoxItemView& view);

// The bar's top-level item views in view order; empty on a bar the program's render pass does
// not draw.
std::vector<ItemViewReading> itemViews(const BarController& bar);
// The first top-level item view showing the identity.
std::optional<ItemViewReading> itemView(const BarController& bar, std::string_view identity);

// The item views standing in the bar's item container now, in subview order: the top-level
// views, and any other the container holds for the moment (a view on its way out, say).
std::vector<ItemViewReading> containerItemViews(const BarController& bar);

// Lends the first top-level item view showing the identity to `read`, for that call only; false,
// calling nothing, when no view shows it.
bool readItemView(const BarController& bar, std::string_view identity,
                  const std::function<void(const BoxItemView&)>& read);

// The gap between neighbouring items: the settled one, else what the chrome's item size makes.
std::optional<double> interItemGap(const BarController& bar);

// What the render pass laid the bar out with.
struct LayoutReading {
    ChromeConfig chrome;
    // The gap and the content's main-axis extent of the last settled pass; none before one.
    std::optional<double> settledGap;
    std::optional<double> settledContentExtent;
    // The icon sides compaction shrank items to, in item order.
    std::vector<double> degradedIconSides;
    // The main-axis room the bar's stages give its items.
    double mainAxisAvailability = 0.0;
};
std::optional<LayoutReading> layout(const BarController& bar);

// The drag session as it stands (draft, seed, engaged container, marks, settle origins); none on
// a bar without the program's input router.
std::optional<drag::DragSession> dragSession(const BarController& bar);
// A drag is in flight over the bar.
bool dragMachineActive(const BarController& bar);
// The picture size the current item drag carries; none when no item drag set one.
std::optional<platform::Size> dragImageSize(const BarController& bar);

// The panel's frame on the screen; none without the bar panel.
std::optional<platform::Rect> panelFrame(const BarController& bar);
// The panel's content as drawn, at the panel's backing scale, over the window background; none
// without the bar panel or while it has no area.
std::optional<platform::Bitmap> panelPicture(const BarController& bar);

// Versions, history, stores and menus

// The live configuration as an envelope, as a save would write it now; none on a bar the
// program's preset coordinator does not run.
std::optional<PresetEnvelope> liveConfiguration(const BarController& bar);
// The bar state (groups, pins, overrides) as a save would write it now; none as above.
std::optional<BarState> liveBarState(const BarController& bar);
// The chrome the bar's chrome coordinator holds now; none without the program's.
std::optional<ChromeConfig> liveChrome(const BarController& bar);
// A setting's stored text, as the settings store reads it; none when it is unset.
std::optional<std::string> storedSetting(const BarController& bar, const std::string& extensionID,
                                         const std::string& key);
// The user groups as the group store holds them now.
std::vector<UserGroupRecord> userGroups(const BarController& bar);

// How the configuration applies have ended so far: brought to the bar, or stopped because a
// newer one had started.
struct PresetApplyCounts {
    std::int64_t applied = 0;
    std::int64_t skippedAsStale = 0;
    bool operator==(const PresetApplyCounts&) const = default;
};
std::optional<PresetApplyCounts> presetApplies(const BarController& bar);

// What the launch load recovered, and the settings the stored file did not carry.
struct LaunchLoadReading {
    ConfigRecoveryPolicy::Outcome recovery = ConfigRecoveryPolicy::Outcome::nothingLost();
    std::vector<PresetWarning> dropWarnings;
};
std::optional<LaunchLoadReading> launchLoad(const BarController& bar);

// The preview of a retained version as it stands: the configuration from before it, the
// versions it steps through, the place shown among them and what the shown one could not carry.
struct HistoryPreviewReading {
    std::optional<PresetEnvelope> baseline;
    std::optional<std::vector<HistoryEntry>> entries;
    std::optional<std::int64_t> position;
    std::vector<PresetWarning> dropWarnings;
};
std::optional<HistoryPreviewReading> historyPreview(const BarController& bar);

// The name a shipped preset is known by ("berth", "keel", "spar" for 0, 1, 2); empty for any
// other index.
std::string shippedPresetIdentifier(int index);

// The settings undo steps as they stand: the names of the settled steps, the next to step back
// first; of the steps taken back, the next to step forward first; and whether a run of writes
// is still open, not yet settled into a step. None without the program's settings coordinator.
struct SettingsStepsReading {
    std::vector<std::string> back;
    std::vector<std::string> forward;
    bool open = false;
    bool operator==(const SettingsStepsReading&) const = default;
};
std::optional<SettingsStepsReading> settingsSteps(const BarController& bar);

// The owner the bar's own host settings (its menus' rows, its step entries) are stored under.
std::string_view hostSettingsOwner();

// The bar's panel is on the screen, not slid off its edge; false without the bar panel.
bool panelShown(const BarController& bar);

// The bounds of the panel's content view, the area `panelPicture` draws; none without the bar
// panel or its content view.
std::optional<platform::Rect> panelContentBounds(const BarController& bar);

// The Library list of stored media read again from the asset store, as the list reads it when
// it is shown; empty without an asset store.
platform::Task<std::vector<SettingsListRow>> mediaLibraryReadAgain(const BarController& bar);

} // namespace inspection

} // namespace vorlane
