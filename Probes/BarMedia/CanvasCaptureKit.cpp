// The canvas probe's shared records, fixtures and comparisons.
#include "Probes/BarMedia/CanvasCaptureKit.h"

#include "Platform/Numbers/Clamp.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/PngEncoding.h"
#include "Probes/Kit/ProbeBytes.h"
#include "Probes/Kit/ProbeReport.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace vorlane::probes {

namespace {

// Supplies a capture probe with generated image and movie bytes, pixel reads and comparisons, and
// the bookkeeping of passed and failed criteria. The PNG makers fill a bitmap with packed colour
// words and encode it, while the MP4 maker nests length-prefixed boxes. Pixel reads by fraction
// and whole-image comparison both go through bitmapColorAt, which answers none outside the image.
// Criteria flow from a leg's records to the report, and the failed names gather in a list the
// caller owns.
std::uint32_t opaqueWord(const std::array<double, 4>& color) {
    const auto byte = [](double component) {
        // Clamping comes first because a component above 1 would spill into the neighbouring byte
        // once shifted.
        return std::uint32_t(std::lround(platform::clampToBand(component, 0.0, 1.0) * 255.0));
    };
    // Every fixture colour is opaque, so the premultiplied word is the straight one.
    return (byte(color[3]) << 24) | (byte(color[0]) << 16) | (byte(color[1]) << 8) | byte(color[2]);
}

void appendBigEndian32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    bytes.push_back(std::uint8_t(value >> 24));
    bytes.push_back(std::uint8_t(value >> 16));
    bytes.push_back(std::uint8_t(value >> 8));
    bytes.push_back(std::uint8_t(value));
}

std::string decimal(int value) {
    return std::to_string(value);
}

} // namespace

std::optional<CaptureColor> bitmapColorAt(const platform::CapturedImage& image, std::int64_t x,
                                          std::int64_t y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
        return std::nullopt;
    }
    // Four bytes per pixel, rows stored one after another: in an image 10 wide, (3, 2) starts at
    // (2 * 10 + 3) * 4 = 92. The factors are widened before multiplying so that a large image does
    // not overflow int.
    const std::size_t offset = (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4;
    // The buffer may be shorter than the stated width and height imply; such a pixel reads as
    // none.
    if (offset + 4 > image.rgba.size()) {
        return std::nullopt;
    }
    return CaptureColor{image.rgba[offset], image.rgba[offset + 1], image.rgba[offset + 2],
                        image.rgba[offset + 3]};
}

void reportProbeCriterionIntoTrackedList(ProbeReport& report, std::string_view name, bool passed,
                                         std::string_view detail, CriterionFailureList& failures) {
    report.criterion(name, passed, detail);
    if (!passed) {
        failures.emplace_back(name);
    }
}

LegCriterion heldPrecondition(std::string name, std::string detail) {
    return {std::move(name), true, std::move(detail), true};
}

void printLeg(ProbeReport& report, const LegCriterionList& list, CriterionFailureList& failures) {
    for (const auto& record : list) {
        // Only a precondition that held is printed as one. A failed precondition goes down the
        // criterion path, so its name reaches the failure list like that of any failed check.
        if (record.precondition && record.passed) {
            report.precondition(record.name, record.detail);
        } else {
            reportProbeCriterionIntoTrackedList(report, record.name, record.passed, record.detail,
                                                failures);
        }
    }
}

std::string unmeasuredCriterionLine(std::string_view name, std::string_view reason) {
    return "PROBE " + std::string(name) + ": unmeasured (" + std::string(reason) + ")";
}

void printUnmeasuredCriterion(ProbeReport& report, std::string_view name, std::string_view reason) {
    // Reported as a plain fact, so an unmeasured criterion adds nothing to a failure list.
    report.fact(unmeasuredCriterionLine(name, reason));
}

// Lists the direct entries, subfolders included, by name only. An unreadable folder gives the same
// empty list as an empty one. The sort is needed because directory iteration has no specified
// order.
std::vector<std::string> sortedFileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        return {};
    }
    for (const std::filesystem::directory_iterator end; entries != end; entries.increment(error)) {
        if (error) {
            return {};
        }
        names.push_back(entries->path().filename().string());
    }
    // A failed increment turns the iterator into the end iterator, so the loop stops without
    // reaching its own check; this one keeps a partial list from being returned.
    if (error) {
        return {};
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::vector<std::uint8_t>> solidPNGData(int width, int height) {
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    auto bitmap = platform::Bitmap::blank(width, height, 1.0);
    // The components become 102, 153, 230 and 255, which pack to 0xFF6699E6.
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), opaqueWord({0.4, 0.6, 0.9, 1.0}));
    return platform::pngBytes(bitmap);
}

std::optional<std::vector<std::uint8_t>> makeQuadrantFixturePNG(int width, int height) {
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    // Multiplied before dividing, since 7 / 20 alone is zero in integers. A width of 640 puts the
    // split at column 224.
    const int split = 7 * width / 20;
    const int half = height / 2;
    const std::uint32_t topLeft = opaqueWord(QuadrantFixtureColors::topLeft);
    const std::uint32_t topRight = opaqueWord(QuadrantFixtureColors::topRight);
    const std::uint32_t bottomLeft = opaqueWord(QuadrantFixtureColors::bottomLeft);
    const std::uint32_t bottomRight = opaqueWord(QuadrantFixtureColors::bottomRight);
    auto bitmap = platform::Bitmap::blank(width, height, 1.0);
    for (int row = 0; row < height; ++row) {
        // The rectangles are laid out from the bottom edge up.
        const int fromBottom = height - 1 - row;
        // An odd height leaves its top row as the blank bitmap had it: with height 5, half is 2,
        // rows 0 and 1 from the bottom are lower, 2 and 3 upper, and 4 is neither.
        const bool upper = fromBottom >= half && fromBottom < 2 * half;
        const bool lower = fromBottom < half;
        if (!upper && !lower) {
            continue;
        }
        for (int column = 0; column < width; ++column) {
            const bool left = column < split;
            bitmap.setPixel(column, row,
                            upper ? (left ? topLeft : topRight)
                                  : (left ? bottomLeft : bottomRight));
        }
    }
    return platform::pngBytes(bitmap);
}

std::vector<std::uint8_t> mp4Box(std::string_view type, const std::vector<std::uint8_t>& payload) {
    std::vector<std::uint8_t> box;
    box.reserve(payload.size() + 8);
    // The length counts its own four bytes and the four of the type, so 64 payload bytes give 72.
    // The type must therefore be exactly four bytes long.
    appendBigEndian32(box, std::uint32_t(payload.size() + 8));
    appendUTF8Data(box, type);
    box.insert(box.end(), payload.begin(), payload.end());
    return box;
}

// Big-endian 16.16 with a zero fraction: 640 is 0x0280 and gives 02 80 00 00. Bits above the low
// sixteen are dropped, so values past 65535 do not survive.
std::array<std::uint8_t, 4> fixed16Dot16(std::uint32_t value) {
    return {std::uint8_t((value >> 8) & 0xFF), std::uint8_t(value & 0xFF), 0, 0};
}

std::vector<std::uint8_t> undecodableMP4Data(std::uint32_t width, std::uint32_t height) {
    // Made from its first brand rather than appended to empty: g++ 12's optimiser misreads an
    // insert into an empty vector as a write past its end.
    std::vector<std::uint8_t> brands = makeUTF8Data("isom");
    appendBigEndian32(brands, 0);
    appendUTF8Data(brands, "isomiso2mp41");

    // In a version 0 track header, width and height follow 76 bytes of other fields, here all
    // zero. The payload comes to 84 bytes and the box to 92.
    std::vector<std::uint8_t> header(76, 0);
    const auto widthBytes = fixed16Dot16(width);
    const auto heightBytes = fixed16Dot16(height);
    header.insert(header.end(), widthBytes.begin(), widthBytes.end());
    header.insert(header.end(), heightBytes.begin(), heightBytes.end());

    auto file = mp4Box("ftyp", brands);
    // The track holds a header and nothing else, so the file states a size but describes no media
    // to decode; the data box is just zeros.
    const auto movie = mp4Box("moov", mp4Box("trak", mp4Box("tkhd", header)));
    const auto data = mp4Box("mdat", std::vector<std::uint8_t>(64, 0));
    file.insert(file.end(), movie.begin(), movie.end());
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

bool bytesEqual(const std::vector<std::uint8_t>& expected, const std::vector<std::uint8_t>& data) {
    return expected == data;
}

std::string captureColorText(const std::optional<CaptureColor>& color) {
    if (!color) {
        return "none";
    }
    return "rgba(" + decimal((*color)[0]) + ", " + decimal((*color)[1]) + ", " +
           decimal((*color)[2]) + ", " + decimal((*color)[3]) + ")";
}

std::optional<CaptureColor> bitmapColorAtFraction(const platform::CapturedImage& image, double x,
                                                  double y) {
    // NaN has to be caught here, because it would pass each of the range comparisons below.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return std::nullopt;
    }
    const double column = std::floor(x * double(image.width));
    const double row = std::floor(y * double(image.height));
    // Checked while still double, since converting an out-of-range double to an integer is
    // undefined. At width 200, 0.25 reads column 50, while 1.0 gives column 200 and therefore
    // none.
    if (column < 0 || row < 0 || column >= double(image.width) || row >= double(image.height)) {
        return std::nullopt;
    }
    return bitmapColorAt(image, std::int64_t(column), std::int64_t(row));
}

bool bitmapsDiffer(const platform::CapturedImage& first, const platform::CapturedImage& second) {
    if (first.width != second.width || first.height != second.height) {
        return true;
    }
    for (int row = 0; row < first.height; ++row) {
        for (int column = 0; column < first.width; ++column) {
            // Optionals are compared, so a pixel missing from both buffers counts as equal and one
            // missing from a single buffer as a difference.
            if (bitmapColorAt(first, column, row) != bitmapColorAt(second, column, row)) {
                return true;
            }
        }
    }
    return false;
}

bool optionalColorArrayEqual(const PanelGrid& first, const PanelGrid& second) {
    return first == second;
}

bool intArrayArrayEqual(const PageGrid& first, const PageGrid& second) {
    return first == second;
}

bool openPanelAccepts(const platform::ContentType& type, const platform::OpenPanelRequest& panel) {
    const auto& table = platform::ContentTypeTable::builtIn();
    const auto root = table.type(platform::ContentTypeIdentifiers::data);
    for (const auto& allowed : panel.contentTypes) {
        std::optional<platform::ContentType> allowedType = table.type(allowed);
        // Each entry is tried as a type identifier first and as a MIME type second. An entry that
        // resolves neither way is skipped, and an empty list accepts nothing.
        if (!allowedType && root) {
            allowedType = table.typeForMIMEType(allowed, *root);
        }
        if (allowedType && type.conformsTo(*allowedType)) {
            return true;
        }
    }
    return false;
}

} // namespace vorlane::probes
