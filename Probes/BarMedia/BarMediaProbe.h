// The bar media probe: real picks of background files driven through the settings coordinator of
// real bars over a scratch store, one check after another. A pick lands without a relaunch,
// deduplicates by its bytes, outlives the picked file and a reopen, and is written by its content
// alone; refused picks change neither the file, the store, the configuration, the surface nor the
// media row; stored media that cannot be read falls to the floor with a notice; every fill mode
// lands and the last one survives a reopen; the open panel offers the image and video types and
// no family; a real video and a picked SVG land and come back after a reopen. The first check
// that fails ends the run with "FAIL BAR-MEDIA <why>" and status 1.
#pragma once

#include "Engine/Configuration/BarMaterial.h"
#include "Hosting/Media/BarMediaFormats.h"
#include "Probes/Kit/ProbeRun.h"
#include "Vorlane/Background/MediaPick.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view barMediaVariable = "VORLANE_PROBE_BAR_MEDIA";
inline constexpr std::string_view barMediaRefusalImagesVariable =
    "VORLANE_PROBE_BAR_MEDIA_REFUSAL_IMAGES_DIR";
inline constexpr std::string_view barMediaTag = "BAR-MEDIA";
inline constexpr std::string_view barMediaStartLine =
    "bar media probe: driving a real pick against a live controller";

// A 320 x 80 (or any size) PNG whose columns run from blue to red: red t, green 0.15, blue 1 - t,
// with t = x / (max(width, 2) - 1). None when it cannot be encoded.
std::optional<std::vector<std::uint8_t>> makeGradientPNG(int width, int height);
// A square PNG whose left half (side / 2 columns) is opaque, red 0.9, green y / (max(side, 2) - 1),
// blue 0.1, and whose right half is fully transparent.
std::optional<std::vector<std::uint8_t>> makeHalfTransparentPNG(int side);

// The file type box of `brand` (the brand, a zero minor version, the brand as the one compatible
// brand), then moov > trak > tkhd whose header ends with the width and height in 16.16.
std::vector<std::uint8_t> makeMovieFixture(std::string_view brand, std::uint32_t width,
                                           std::uint32_t height);
// The file type box of makeMovieFixture alone: a container that holds no movie.
std::vector<std::uint8_t> makeMovieWithoutMovieBox(std::string_view brand);
// A 200 x 80 SVG of one blue rectangle, three lines with no final newline.
std::string pickedSVGText();

// A name that would tie a written configuration to this machine: a plain text, or a folder path
// that counts only where the path ends there ("/home/al" is not inside "/home/alice").
struct MachineLocalName {
    std::string text;
    bool isFolder = false;
};
// The two picked file stems, the home folder (as the environment names it and in its usual
// "/home/<login>" form) and the scratch folder. Empty texts are left out.
std::vector<MachineLocalName> machineLocalNames(std::string_view homeFolder,
                                                std::string_view loginName,
                                                std::string_view scratchFolder);
// The first of `names` that `text` carries, in the list's order; none when it carries none.
std::optional<std::string> firstMachineLocalName(const std::vector<MachineLocalName>& names,
                                                 std::string_view text);

// Readable renderings for the failure lines: the case and its labelled payload (a pick's outcome
// is written by the capture probe's pickOutcomeText).
std::string mediaSummaryText(const BarMediaSummary& summary);
std::string materialText(const std::optional<BarMaterial>& material);
// ["a", "b"]
std::string entryListText(const std::vector<std::string>& names);

// The stored file `hash`, filling the bar over the usual floor: what an adopted pick pins.
BarMaterial expectedImageMaterial(const std::string& hash);
// Whether `material` is the stored file `hash` drawn with `fill` (the fallback not compared).
bool fillHasLanded(const std::optional<BarMaterial>& material, const std::string& hash,
                   MediaFill fill);
// Whether `material` is the stored file `hash`, whatever its fill.
bool namesStoredFile(const std::optional<BarMaterial>& material, const std::string& hash);

// The media open panel's offer, judged: every type of "mp4", "m4v", "mov", "webm", "png" and
// "gif" is among `panelTypes` (MIME types, as the panel takes them), and none of them names a
// family (a wildcard such as "image/*", or a type of the table that has no extension of its own).
bool panelOffersOwnTypesAndNoFamily(const std::vector<std::string>& panelTypes);
// The MIME types of the six extensions, in their order (one the table does not know left out).
std::vector<std::string> expectedPanelTypes();

// One refused pick and what it must leave alone.
struct RefusalLeg {
    std::string_view fixture;
    BarMediaPickOutcome expected;
    std::string_view outcomePrefix;
    std::string_view outcomeSuffix;
    // None where the leg has no picked file to read back.
    std::optional<std::string_view> fileMessage;
    std::string_view storeMessage;
    std::string_view configurationMessage;
    std::string_view surfaceMessage;
    // None for the first leg, which takes the row as it stands as the row before.
    std::optional<std::string_view> rowMessage;
};
// F, F1, F2 and F3 in their order.
const std::array<RefusalLeg, 4>& refusalLegs();

// What a refusal is judged on: the picked file read back (none: unreadable or absent), the
// store's listing, the pinned material, the installed surface (by identity) and the media row.
struct RefusalState {
    std::optional<std::vector<std::uint8_t>> file;
    std::vector<std::string> listing;
    std::optional<BarMaterial> material;
    const void* surface = nullptr;
    BarMediaSummary row;
};
// The first failed check of a refused pick in the order file, store, configuration, surface,
// row; none when the outcome is the refusal and nothing changed. `written` is what the probe
// wrote to the picked file; `held` the one hash the store should list.
std::optional<std::string> refusalFailure(const RefusalLeg& leg, const BarMediaPickOutcome& outcome,
                                          const std::vector<std::uint8_t>& written,
                                          const std::string& held, const RefusalState& before,
                                          const RefusalState& after);

// With a folder, the five refusal alerts drawn as "refusal-<name>.png" files into it (rows that
// cannot be drawn or written are skipped, the folder is never made) and one line on standard
// error that says 5 were written there; without one nothing at all.
void writeRefusalAlertImages(const std::optional<std::string>& folder);

// The probe's entry: the start line on standard error, then the run on the main executor.
void startBarMediaProbe(const ProbeRun& run);

} // namespace vorlane::probes
