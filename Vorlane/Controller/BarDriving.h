// The acts a check performs on a running bar that a user could perform, each entering the bar
// where the user's own act enters it: a drag over the bar handed to its drop target as the window
// server hands one over, the start and end of an item drag as the drag source marks them. Main
// thread only; on a bar the program's makers did not make, each does nothing (and answers no
// operation, or false).
#pragma once

#include "Engine/Configuration/PresetEnvelope.h"
#include "Engine/Resolution/DroppedItemRef.h"
#include "Hosting/Settings/BarRestorePoint.h"
#include "Hosting/SharedConfiguration/SharedConfigImportReview.h"
#include "Hosting/SharedConfiguration/SharedConfigPartSelection.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/Menus.h"
#include "Sources/Composition/DragDraft.h"
#include "Vorlane/Background/MediaPick.h"
#include "Vorlane/Presets/PresetActionResult.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

class BarController;

namespace driving {

// A setting written as the settings window writes one (an undo step, the live apply, a save).
void writeSetting(const BarController& bar, const std::string& extensionID, const std::string& key,
                  const std::string& value);
// The running bar brought in line with one written chrome value, as a settings control does.
void applyChromeChange(const BarController& bar, const std::string& extensionID,
                       const std::string& key);
// A file picked for the bar to wear, as the open panel hands it to the bar; nothing adopted on
// a bar the program's settings coordinator does not run.
platform::Task<BarMediaPickOutcome> pickMedia(const BarController& bar, std::string path);
// One render pass, as the shell asks for one; false when the pass drew nothing.
platform::Task<bool> refresh(const BarController& bar);

// The pointer moved to a point of the screen, as every pointer move reaches the bar.
void movePointer(const BarController& bar, platform::Point screenPoint);
// A press, drag or release of a button, as the bar's click monitor is handed one.
void deliverClick(const BarController& bar, const platform::Event& event);

// What a drag carries, as the drop target reads it off the drag's pasteboard item.
struct DragContents {
    std::vector<std::string> files;
    std::vector<DroppedItemRef> items;
    std::vector<std::string> urls;
};

// A drag over the bar's drop target, at points of its own coordinates. Enter and move answer the
// operation the bar takes the drag with (none: 0).
unsigned dragEnter(const BarController& bar, const DragContents& contents, platform::Point point);
unsigned dragMove(const BarController& bar, const DragContents& contents, platform::Point point);
bool drop(const BarController& bar, const DragContents& contents, platform::Point point);
void dragExit(const BarController& bar);
// The drag ended (dropped or not) at the point, or where the window server could not tell.
void dragEnd(const BarController& bar, std::optional<platform::Point> point);

// The marks an item drag from the bar sets as it starts and clears as it finishes: the item it is
// anchored on (a member's container for a member) and the size of the picture it carries; none
// clears the mark.
void markItemDragAnchor(const BarController& bar, const std::optional<std::string>& identity);
void markItemDragImageSize(const BarController& bar, const std::optional<platform::Size>& size);

// The drag draft, stepped as the drop target's handlers step it while a drag crosses the bar:
// seeded for the dragged item, a draft shown live, committed, its seed's pins put back over a live
// draft, or forgotten.
void seedDragDraft(const BarController& bar, const std::string& dragged);
void applyDragDraftLive(const BarController& bar, const DragDraft& draft);
void commitDragDraft(const BarController& bar);
void restoreDragDraftSeed(const BarController& bar, const DragDraft& live);
void forgetDragDraft(const BarController& bar);

// Versions, history, stores and menus

// A configuration applied whole, as a loaded file or an applied version is: the bar takes it on
// later turns, and saves it once it has when `persist`.
void applyConfiguration(const BarController& bar, const PresetEnvelope& envelope, bool persist);
// A shipped preset applied as the preset menu applies one (0 is Berth, 1 Keel, 2 Spar), written
// afterwards when `write`; false when it did not apply.
bool applyShippedPreset(const BarController& bar, int index, bool write);
// Leaving a previewed version without applying it, as the History page's way back does.
void revertVersionPreview(const BarController& bar);
// A configuration file the user picked, loaded as the Load command loads it: reviewed, narrowed
// to the parts `choosing` keeps, applied as one step, saved and kept as a version.
using ConfigurationPartChoice =
    std::function<std::optional<SharedConfigPartSelection>(const SharedConfigImportReview& review)>;
PresetActionResult loadConfigurationFile(const BarController& bar,
                                         const std::filesystem::path& path,
                                         const ConfigurationPartChoice& choosing);
// Configuration bytes loaded whole with every check of a load, as a file the user loads whole
// is once decoded; saved and kept as a version when `persist`. `name` is for the log alone.
PresetActionResult loadConfigurationBytes(const BarController& bar,
                                          const std::vector<std::uint8_t>& bytes,
                                          const std::string& name, bool persist);
// The settings window's reset of the arrangement, or of every setting, as one undoable step.
void resetConfiguration(const BarController& bar, BarResetScope scope);
// The settings window's step back and forward through its undo steps.
void stepBack(const BarController& bar);
void stepForward(const BarController& bar);
// The step back and forward entries of the bar's menu (or of an item's menu), as the menu shows
// them; choosing one (its action) is the user's choice of it. Empty on a bar without the
// program's input router.
std::vector<platform::MenuItem> barStepMenuEntries(const BarController& bar, bool itemMenu);
// The reclaim of stored media no configuration wears, as the launch runs it when the user turned
// it on (nothing while the preference is off).
platform::Task<void> reclaimUnwornMediaAsAtLaunch(const BarController& bar);

} // namespace driving

} // namespace vorlane
