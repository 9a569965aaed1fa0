// What a check may read of the bar's background and its canvas page: the material worn and what
// it resolves to, the stored media served, the page behind the surface (as a handle that keeps it
// and only questions it), the pointer feed and the frame watchdog. Main thread only.
#pragma once

#include "Engine/Configuration/BarMaterial.h"
#include "Engine/Layout/LeafExtents.h"
#include "Engine/Look/CodableColor.h"
#include "Engine/Look/RenderOverride.h"
#include "Engine/Model/ContextKey.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Rendering/BarMaterialResolver.h"
#include "Engine/Trust/Classification.h"
#include "Platform/Geometry/Color.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/Drags.h"
#include "Platform/UI/View.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vorlane {

class AssetMeasurements;
class BarController;
class BarMaterialRealizerRegistry;
class CanvasPort;
class HostedSurfaceContent;

namespace platform {
class WebCanvasView;
} // namespace platform

namespace inspection {

// The bar runs the program's own settings coordinator, the one that picks and wears media.
bool wearsProgramMedia(const BarController& bar);
// The bar panel wears a background surface now (a picture, a video or a page drawn under the
// items); false without the bar panel.
bool wearsBackgroundSurface(const BarController& bar);
// The samples folder shipped with the program, when it exists.
std::optional<std::filesystem::path> bundledSamplesFolder();
// The color a canvas page draws under its media.
CodableColor canvasFloorColor();
// One value a call into a canvas page hands over: text, a number, a flag, or null.
using CanvasCallArgument = std::variant<std::string, double, bool, std::nullptr_t>;
// The script the bar evaluates in its canvas page to call one of the page's functions with the
// values, as every settings value reaches a canvas page; a page without the function ignores it.
std::string canvasCallScript(std::string_view function,
                             const std::vector<CanvasCallArgument>& arguments);
// A stored color token and a stored playback speed as the bar reads them for its canvas page: the
// token's color, else `fallback`; the speed, 100 unless a number, which is clamped to 0...100.
CodableColor canvasColorSetting(const std::optional<std::string>& stored, CodableColor fallback);
double canvasSpeedSetting(const std::optional<std::string>& stored);

// Lends the realizers the bar's background resolves its materials against to `read`, for that
// call only; false, calling nothing, on a bar without the program's background.
bool readBackgroundRealizers(const BarController& bar,
                             const std::function<void(const BarMaterialRealizerRegistry&)>& read);
// The material the background wears now (a pinned one over the stored choice), and what it
// resolves to with the realizers registered now; none without the program's background.
std::optional<BarMaterial> liveBackgroundMaterial(const BarController& bar);
std::optional<ResolvedBarMaterial> resolvedBackgroundMaterial(const BarController& bar);
// What the background draws for the material, on a view built anew as an apply builds one and
// installed nowhere, laid out `size` points and drawn one pixel a point; none without the
// program's background, when nothing draws the material or the drawing is empty.
std::optional<platform::Bitmap> backgroundSurfacePicture(const BarController& bar,
                                                         const ResolvedBarMaterial& material,
                                                         platform::Size size);

// The hash of the stored media the background's media realizer serves now (the one its canvas
// door answers); none while it serves none, or without the program's media canvas.
std::optional<std::string> servedMediaHash(const BarController& bar);

// The page of a canvas the bar panel wore, as a handle a check holds to question that page
// again: it keeps the page alive while held and gives no way into it but the questions below.
// Empty for no page; two handles are equal when they hold the same page.
class WornCanvasPage {
public:
    WornCanvasPage() = default;
    explicit operator bool() const { return page_ != nullptr; }
    bool operator==(const WornCanvasPage&) const = default;
    // For the inspection's own definitions alone.
    struct Access;

private:
    std::shared_ptr<platform::WebCanvasView> page_;
};
// The page of the canvas behind the background surface the bar panel has installed; empty
// while the panel wears no canvas (a solid fill, no surface at all) or without the bar panel.
WornCanvasPage wornCanvasPage(const BarController& bar);
// Whether the page loads its top document now, and how many pictures the engine painted of it
// so far; none for an empty handle.
struct CanvasPageState {
    bool loading = false;
    std::uint64_t framesPainted = 0;
};
std::optional<CanvasPageState> canvasPageState(const WornCanvasPage& page);
// A script expression evaluated in the page, as the bar's own scripts reach it: `answered` is
// handed the JSON text of its value ("null" for null or undefined), or none when it threw or
// could not run; never, when the page goes away first. Nothing for an empty handle.
void evaluateInCanvasPage(const WornCanvasPage& page, std::string expression,
                          std::function<void(std::optional<std::string> valueJson)> answered);
// The page's window function `name` called with the members of `argumentsJson` (a JSON array,
// handed over as values), its promise awaited (or its value taken), the page asked for the
// outcome every `period` on the executor's clock until `timeout` has passed: the JSON text of
// what it settled to; none when it threw or rejected, could not be called, or did not settle.
platform::Task<std::optional<std::string>>
callInCanvasPage(const WornCanvasPage& page, std::string name, std::string argumentsJson,
                 platform::Executor& executor, platform::Duration timeout,
                 platform::Duration period);

// The bar would push the pointer to its canvas page now: a canvas worn and drawn, the feed's
// setting on; false on a bar without the program's canvas.
bool canvasTakesPointerFeed(const BarController& bar);
// When the bar last pushed the pointer to its canvas page, on its executor's clock; none before
// the first push, or on a bar without the program's input router.
std::optional<platform::MonotonicInstant> lastPointerFeedPush(const BarController& bar);
// The script the bar evaluates in its canvas page to tell it the bar is concealed or shown.
std::string canvasConcealmentScript(bool concealed);

// The material pinned over the settings' choice (the last apply's, or the adopted pick's); none
// while the settings decide.
std::optional<BarMaterial> pinnedMaterial(const BarController& bar);
// The canvas frame watchdog as its last reading left it: the key of the canvas it watches (none
// before a reading saw one), and the run of short intervals it counts, tripped or not; none on a
// bar without the program's watchdog.
struct CanvasWatchdogReading {
    std::optional<std::string> watchedKey;
    std::int64_t consecutiveMisses = 0;
    bool tripped = false;
};
std::optional<CanvasWatchdogReading> canvasWatchdog(const BarController& bar);
// The canvas the watchdog would watch for a pinned material whose stored bytes are of the media
// kind ("video", "svg", ...): its key, the label the status menu names it by, and whether its
// page is read at all; none for a material that wears no stored media.
struct CanvasWatchTargetReading {
    std::string key;
    std::string label;
    bool graded = true;
    bool operator==(const CanvasWatchTargetReading&) const = default;
};
std::optional<CanvasWatchTargetReading> canvasWatchTarget(const std::optional<BarMaterial>& pinned,
                                                          std::string_view mediaKind);

} // namespace inspection

} // namespace vorlane
