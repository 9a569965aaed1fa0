// The three surfaces the groups appearance page offers a group (no choice, a solid fill of the
// group's own colour, no surface), each drawn once through the group surface look onto an item
// view off screen and written as a PNG for review. Each picture is also read back: an unset
// surface draws only an outline lighter than the ground, a solid one fills its interior with the
// chosen colour, and an off one leaves edge and interior the ground. It needs no bar and no store.
#pragma once

#include "Engine/Configuration/SettingsBag.h"
#include "Engine/Look/CodableColor.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/View.h"
#include "Probes/Kit/ProbeRun.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view groupSurfacePickerVariable = "VORLANE_PROBE_GROUP_SURFACE_PICKER";
inline constexpr std::string_view groupSurfacePickerDirVariable =
    "VORLANE_PROBE_GROUP_SURFACE_PICKER_DIR";

namespace GroupSurfacePicker {

inline constexpr std::string_view tag = "GROUP-SURFACE-PICKER-RENDER";
inline constexpr std::string_view unsetCase = "group-surface-unset-draws-outline";
inline constexpr std::string_view solidCase = "group-surface-solid-draws-its-own-fill";
inline constexpr std::string_view offCase = "group-surface-off-draws-neither";
inline constexpr double width = 160;
inline constexpr double height = 48;

struct Case {
    std::string name;
    SettingsBag bag;
};

// The ground every case is drawn over: sRGB (0.12, 0.12, 0.12, 1).
CodableColor background();
// The solid case's own colour: (0.85, 0.25, 0.35, 1).
CodableColor solidColor();
// The three cases in order: unset, solid, off.
const std::vector<Case>& cases();
// "group:usergroup." and the case name: no real user group's token.
std::string caseIdentity(std::string_view caseName);

struct RenderedCase {
    // The case's item view.
    std::shared_ptr<platform::View> view;
    // The window holding the view, never ordered on screen.
    std::shared_ptr<platform::Panel> window;
};
// The case's item view, 160 by 48 points, boxed with the group surface look's decoration of a
// plain window item. Main thread; needs the toolkit's application.
RenderedCase renderCase(const SettingsBag& bag, const std::string& identity,
                        const CodableColor& background);

// A bitmap of `width` by `height` whole pixels, every one the colour's bytes at full alpha.
platform::Bitmap solidBitmap(const CodableColor& color, double width, double height);

// The view drawn over its bounds with its layer's background the ground; none when nothing
// could be drawn.
std::optional<platform::Bitmap> casePicture(platform::View& view, const CodableColor& background);
// The picture as "<case name>.png" in the folder, replacing an earlier one; the path only when
// the file was written.
std::optional<std::filesystem::path> writeCaseSnapshot(const platform::Bitmap& picture,
                                                       std::string_view caseName,
                                                       const std::filesystem::path& folder);

// The folder the pictures go to: the one the directory variable names, used as it is (a folder
// that does not exist fails every write), else a private folder in the temporary folder. An
// empty or relative name is refused.
struct EvidenceFolder {
    std::optional<std::filesystem::path> folder;
    std::string refusal;
};
EvidenceFolder evidenceFolder(const ProbeLaunch& launch);

// A pixel's colour bytes.
struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;

    bool operator==(const Rgb&) const = default;
};
// The colour's bytes (each channel times 255, rounded).
Rgb rgbOf(const CodableColor& color);
// Un-premultiplied bytes of one pixel; black for a fully transparent one.
Rgb rgbOfPixel(std::uint32_t argb);

// What one picture shows: its edge (the lightest pixel within two points of the border along
// the middle row and the middle column) and its interior (the middle pixel).
struct SurfaceReading {
    Rgb edge;
    Rgb interior;

    bool operator==(const SurfaceReading&) const = default;
};
// None for an empty picture.
std::optional<SurfaceReading> readSurface(const platform::Bitmap& picture);

// Two colours alike within one step per channel (what rounding of 8-bit samples leaves).
bool sameColor(const Rgb& a, const Rgb& b);
// The criterion each case's picture must meet over `ground`.
bool unsetDrawsOutline(const SurfaceReading& reading, const Rgb& ground);
bool solidDrawsItsFill(const SurfaceReading& reading, const Rgb& fill);
bool offDrawsNeither(const SurfaceReading& reading, const Rgb& ground);
// "edge=r,g,b interior=r,g,b", and " ground=r,g,b" or " want=r,g,b" after it.
std::string readingText(const SurfaceReading& reading);
std::string rgbText(const Rgb& color);

// "OK" or "FAIL", " GROUP-SURFACE-PICKER-RENDER wrote=<n>/3 paths=<paths joined by ,>", then
// " failed=<names joined by ,>" when a criterion failed. OK only with three pictures and no
// failed criterion.
std::string finalLine(const std::vector<std::filesystem::path>& written,
                      const std::vector<std::string>& failedCriteria);

} // namespace GroupSurfacePicker

// The probe's entry, called inside the router's dispatch; it ends the process.
void runGroupSurfacePickerRenderProbe(const ProbeRun& run);

} // namespace vorlane::probes
