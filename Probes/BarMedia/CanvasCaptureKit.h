// What the bar media canvas probe and its legs share that needs neither a page nor a screen: the
// criterion records a leg hands back and the reporter that prints them into the run's failure
// list, the lower-case line of a reading this machine cannot take, folder listings, the fixture
// files (a flat PNG, the quadrant picture, an MP4 with no decodable picture) and their byte
// builders, and the comparisons of captured pictures, page grids and open panels.
#pragma once

#include "Platform/Desktop/WindowCapture.h"
#include "Platform/Types/ContentTypes.h"
#include "Platform/UI/OpenPanels.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

class ProbeReport;

// One result of a leg: its criterion name, whether it held, and a detail (possibly empty). A
// precondition is what the leg needed before it could measure (a capture or a reading taken):
// held, it prints as a held precondition and counts as no measurement; not held, it fails as a
// criterion does.
struct LegCriterion {
    std::string name;
    bool passed = false;
    std::string detail;
    bool precondition = false;

    bool operator==(const LegCriterion&) const = default;
};

// The record of a precondition the leg now holds, with what it read.
LegCriterion heldPrecondition(std::string name, std::string detail = {});

// A leg's results in the order it reached them.
using LegCriterionList = std::vector<LegCriterion>;

// The names of the criteria that failed, in the order they were reported.
using CriterionFailureList = std::vector<std::string>;

// "PROBE <name>: OK" or ": FAIL", then " (<detail>)" when the detail is not empty; a failed name
// joins `failures` (and the report's own failures).
void reportProbeCriterionIntoTrackedList(ProbeReport& report, std::string_view name, bool passed,
                                         std::string_view detail, CriterionFailureList& failures);

// Every record of a leg's list, in order, through the reporter above; a held precondition as
// "PROBE PRECONDITION <name>: held", with its detail, which joins no list.
void printLeg(ProbeReport& report, const LegCriterionList& list, CriterionFailureList& failures);

// "PROBE <name>: unmeasured (<reason>)": a reading this machine cannot take, neither passed nor
// failed; nothing joins any list.
std::string unmeasuredCriterionLine(std::string_view name, std::string_view reason);
void printUnmeasuredCriterion(ProbeReport& report, std::string_view name, std::string_view reason);

// The last path component of every entry of the folder, hidden ones included, sorted by plain
// byte order; empty when the folder cannot be listed.
std::vector<std::string> sortedFileNames(const std::filesystem::path& folder);

// A PNG of width x height pixels of the opaque sRGB colour (0.4, 0.6, 0.9); none when the size
// is not positive or the encoding fails.
std::optional<std::vector<std::uint8_t>> solidPNGData(int width, int height);

// The quadrant picture's colours (opaque sRGB): top left red, top right green, bottom left blue,
// bottom right yellow.
struct QuadrantFixtureColors {
    static constexpr std::array<double, 4> topLeft{0.9, 0.1, 0.1, 1.0};
    static constexpr std::array<double, 4> topRight{0.1, 0.8, 0.1, 1.0};
    static constexpr std::array<double, 4> bottomLeft{0.1, 0.2, 0.9, 1.0};
    static constexpr std::array<double, 4> bottomRight{0.9, 0.8, 0.1, 1.0};
};

// The quadrant picture as PNG bytes: clear, then four flat rectangles split at column
// 7 * width / 20 (so off the middle: a mirrored draw reads differently) and at height / 2 from
// the bottom, both integer divisions; with an odd height the top row stays clear. None when the
// size is not positive or the encoding fails.
std::optional<std::vector<std::uint8_t>> makeQuadrantFixturePNG(int width, int height);

// One box of the ISO base media file format: the whole length (payload + 8) as a big-endian
// 32-bit number, the four type bytes, the payload.
std::vector<std::uint8_t> mp4Box(std::string_view type, const std::vector<std::uint8_t>& payload);
// The 16.16 fixed-point form of the integer's low 16 bits: big-endian, a zero fraction.
std::array<std::uint8_t, 4> fixed16Dot16(std::uint32_t value);
// A 208-byte MP4 that declares one track of the size (0 ... 65535 each) and holds no sample
// table, so its kind reads as video while no player decodes a frame from it.
std::vector<std::uint8_t> undecodableMP4Data(std::uint32_t width, std::uint32_t height);

// The data holds exactly the expected bytes, in order, and no more.
bool bytesEqual(const std::vector<std::uint8_t>& expected, const std::vector<std::uint8_t>& data);

// One pixel of a captured picture: its four stored bytes (red, green, blue, alpha), compared
// exactly.
using CaptureColor = std::array<std::uint8_t, 4>;
// "rgba(r, g, b, a)", or "none".
std::string captureColorText(const std::optional<CaptureColor>& color);

// The pixel at (x, y), rows counted from the top; none outside the picture or past its bytes.
std::optional<CaptureColor> bitmapColorAt(const platform::CapturedImage& image, std::int64_t x,
                                          std::int64_t y);
// The pixel at floor(x * width), floor(y * height), rows counted from the top; none outside the
// picture (so a fraction of 1.0 is none), for a fraction that is not finite, or for a picture
// whose bytes do not match its size.
std::optional<CaptureColor> bitmapColorAtFraction(const platform::CapturedImage& image, double x,
                                                  double y);
// Different sizes differ without a pixel being read; otherwise the first pixel, rows from the
// top, that is missing on one side only or unequal makes them differ.
bool bitmapsDiffer(const platform::CapturedImage& first, const platform::CapturedImage& second);

// Nine colours of a capture, rows top to bottom and columns left to right.
using PanelGrid = std::vector<std::optional<CaptureColor>>;
// The same count, and at each place both missing or both present and equal.
bool optionalColorArrayEqual(const PanelGrid& first, const PanelGrid& second);

// Nine RGBA samples of the canvas page, rows top to bottom and columns left to right.
using PageGrid = std::vector<std::vector<int>>;
// The same count of samples, each with the same values in order.
bool intArrayArrayEqual(const PageGrid& first, const PageGrid& second);

// Whether the type conforms to one of the panel's allowed types (MIME types or identifiers of
// the built-in table), looked at in order; false for an empty list and for types the table does
// not know.
bool openPanelAccepts(const platform::ContentType& type, const platform::OpenPanelRequest& panel);

} // namespace vorlane::probes
