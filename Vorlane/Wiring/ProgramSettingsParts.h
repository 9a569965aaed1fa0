// What the program's settings coordinator offers beyond the settings port the bar drives it
// through: the parts it draws the bar's background with, and its own steps over the stored media.
// A reader that must see those parts is handed this, never the coordinator itself, so that it
// depends on what the parts are and not on how the coordinator assembles them.
#pragma once

#include "Engine/Look/CodableColor.h"
#include "Hosting/Settings/SettingsListRow.h"
#include "Platform/Scheduling/Task.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

class BarBackground;
class BarMediaCanvas;
class CanvasBridge;
class CanvasWatchdog;
class SettingsBarHost;
struct BarMediaPickOutcome;

class ProgramSettingsParts {
public:
    virtual ~ProgramSettingsParts() = default;

    // The samples folder shipped with the program, when it exists (the open panel starts there
    // while the bar wears none of the user's media).
    static std::optional<std::filesystem::path> bundledSamplesURL();
    // The colour a canvas page draws under its media: the system's control background.
    static CodableColor canvasFloorColor();

    // The library read again from the store now, as the list shows it after.
    virtual platform::Task<std::vector<SettingsListRow>> rereadMediaLibraryRows() = 0;
    // A pick from the open panel once the user chose `path`: kept in the store and worn, or
    // refused; the library then reads again.
    virtual platform::Task<BarMediaPickOutcome> adoptPickedMedia(std::string path) = 0;
    // The once-per-launch reclaim, run again now (nothing while its preference is off).
    virtual platform::Task<void> runAutomaticAssetSweep() = 0;
    // Whether the canvas page is told where the pointer is now.
    virtual bool canPushPointerFeed() const = 0;

    virtual const std::shared_ptr<BarBackground>& background() const = 0;
    virtual const std::shared_ptr<CanvasWatchdog>& watchdog() const = 0;
    virtual const std::shared_ptr<CanvasBridge>& canvasBridge() const = 0;
    // The port that pins the bar's material (what an adopted media pick writes through).
    virtual std::weak_ptr<SettingsBarHost> barHost() const = 0;
    virtual const std::shared_ptr<BarMediaCanvas>& mediaCanvas() const = 0;
};

} // namespace vorlane
