// The bar media probe's fixtures, renderings and judgements; the run is in BarMediaProbeRun.cpp.
#include "Probes/BarMedia/BarMediaProbe.h"

#include "Platform/Storage/AtomicFile.h"
#include "Platform/Types/ContentTypes.h"
#include "Platform/UI/Alerts.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/PngEncoding.h"
#include "Probes/BarMedia/BarMediaCanvasScreenCaptureProbe.h"
#include "Probes/BarMedia/CanvasCaptureKit.h"
#include "Probes/Kit/ProbeBytes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <utility>

namespace vorlane::probes {

namespace {

std::uint32_t channel(double value) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

std::uint32_t opaque(double red, double green, double blue) {
    return 0xFF000000u | (channel(red) << 16) | (channel(green) << 8) | channel(blue);
}

void appendBigEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
    }
}

std::vector<std::uint8_t> fileTypeBox(std::string_view brand) {
    std::vector<std::uint8_t> payload;
    appendUTF8Data(payload, brand);
    appendBigEndian(payload, 0);
    appendUTF8Data(payload, brand);
    return mp4Box("ftyp", payload);
}

// A path that ends at `at` in `text`: the end of the text or anything but a name's character.
bool endsAPath(std::string_view text, std::size_t at) {
    if (at >= text.size()) {
        return true;
    }
    const char next = text[at];
    const bool nameCharacter = (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') ||
                               (next >= '0' && next <= '9') || next == '_' || next == '-' ||
                               next == '.';
    return !nameCharacter;
}

bool carries(std::string_view text, const MachineLocalName& name) {
    if (name.text.empty()) {
        return false;
    }
    for (auto at = text.find(name.text); at != std::string_view::npos;
         at = text.find(name.text, at + 1)) {
        if (!name.isFolder || endsAPath(text, at + name.text.size())) {
            return true;
        }
    }
    return false;
}

std::string quotedText(std::string_view text) {
    return nlohmann::json(std::string(text)).dump();
}

} // namespace

std::optional<std::vector<std::uint8_t>> makeGradientPNG(int width, int height) {
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    auto bitmap = platform::Bitmap::blank(width, height, 1.0);
    const double span = std::max(width, 2) - 1;
    for (int x = 0; x < width; ++x) {
        const double t = x / span;
        const auto colour = opaque(t, 0.15, 1.0 - t);
        for (int y = 0; y < height; ++y) {
            bitmap.setPixel(x, y, colour);
        }
    }
    return platform::pngBytes(bitmap);
}

std::optional<std::vector<std::uint8_t>> makeHalfTransparentPNG(int side) {
    if (side <= 0) {
        return std::nullopt;
    }
    // Blank is fully transparent.
    auto bitmap = platform::Bitmap::blank(side, side, 1.0);
    const double span = std::max(side, 2) - 1;
    for (int y = 0; y < side; ++y) {
        const auto colour = opaque(0.9, y / span, 0.1);
        for (int x = 0; x < side / 2; ++x) {
            bitmap.setPixel(x, y, colour);
        }
    }
    return platform::pngBytes(bitmap);
}

std::vector<std::uint8_t> makeMovieFixture(std::string_view brand, std::uint32_t width,
                                           std::uint32_t height) {
    std::vector<std::uint8_t> header(76, 0);
    const auto w = fixed16Dot16(width);
    const auto h = fixed16Dot16(height);
    header.insert(header.end(), w.begin(), w.end());
    header.insert(header.end(), h.begin(), h.end());
    const auto movie = mp4Box("moov", mp4Box("trak", mp4Box("tkhd", header)));
    auto bytes = fileTypeBox(brand);
    bytes.insert(bytes.end(), movie.begin(), movie.end());
    return bytes;
}

std::vector<std::uint8_t> makeMovieWithoutMovieBox(std::string_view brand) {
    return fileTypeBox(brand);
}

std::string pickedSVGText() {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"80\" "
           "viewBox=\"0 0 200 80\">\n"
           "  <rect width=\"200\" height=\"80\" fill=\"#3355ee\"/>\n"
           "</svg>";
}

std::vector<MachineLocalName> machineLocalNames(std::string_view homeFolder,
                                                std::string_view loginName,
                                                std::string_view scratchFolder) {
    std::vector<MachineLocalName> names{{"chosen-wallpaper", false},
                                        {"a-copy-under-another-name", false}};
    std::string home(homeFolder);
    while (home.size() > 1 && home.back() == '/') {
        home.pop_back();
    }
    if (home.size() > 1) {
        names.push_back({home, true});
    }
    if (!loginName.empty()) {
        const std::string usual = "/home/" + std::string(loginName);
        if (usual != home) {
            names.push_back({usual, true});
        }
    }
    if (!scratchFolder.empty()) {
        names.push_back({std::string(scratchFolder), false});
    }
    return names;
}

std::optional<std::string> firstMachineLocalName(const std::vector<MachineLocalName>& names,
                                                 std::string_view text) {
    for (const auto& name : names) {
        if (carries(text, name)) {
            return name.text;
        }
    }
    return std::nullopt;
}

std::string mediaSummaryText(const BarMediaSummary& summary) {
    using Kind = BarMediaSummary::Kind;
    switch (summary.kind) {
    case Kind::drawing:
        return ".drawing(pixelWidth: " + std::to_string(summary.pixelWidth) +
               ", pixelHeight: " + std::to_string(summary.pixelHeight) + ")";
    case Kind::nothingChosen:
        return ".nothingChosen";
    case Kind::drawingDocument:
        return summary.document == BarMediaSummary::Document::shader ? ".drawingShader"
                                                                     : ".drawingDocument";
    case Kind::unreadable:
        return ".unreadable";
    }
    return ".unknown";
}

std::string materialText(const std::optional<BarMaterial>& material) {
    if (!material) {
        return "absent";
    }
    try {
        return toJson(*material).dump();
    } catch (const std::exception&) {
        // A colour component that is not finite has no JSON form.
        return "a material with a colour that is not finite";
    }
}

std::string entryListText(const std::vector<std::string>& names) {
    std::string text = "[";
    for (std::size_t index = 0; index < names.size(); ++index) {
        text += (index ? ", " : "") + quotedText(names[index]);
    }
    return text + "]";
}

BarMaterial expectedImageMaterial(const std::string& hash) {
    return BarMaterial::image(ImageRef::file(hash), MediaFill::fill, BarMaterial::defaultFallback);
}

bool fillHasLanded(const std::optional<BarMaterial>& material, const std::string& hash,
                   MediaFill fill) {
    const auto* image = material ? material->as<BarMaterial::Image>() : nullptr;
    return image && image->ref == ImageRef::file(hash) && image->fill == fill;
}

bool namesStoredFile(const std::optional<BarMaterial>& material, const std::string& hash) {
    const auto* image = material ? material->as<BarMaterial::Image>() : nullptr;
    return image && image->ref == ImageRef::file(hash);
}

std::vector<std::string> expectedPanelTypes() {
    const auto& table = platform::ContentTypeTable::builtIn();
    const auto data = table.type(platform::ContentTypeIdentifiers::data);
    std::vector<std::string> types;
    if (!data) {
        return types;
    }
    for (const std::string_view extension : {"mp4", "m4v", "mov", "webm", "png", "gif"}) {
        const auto type = table.typeForFilenameExtension(extension, *data);
        const auto mime = type ? type->preferredMIMEType() : std::nullopt;
        if (mime) {
            types.push_back(*mime);
        }
    }
    return types;
}

bool panelOffersOwnTypesAndNoFamily(const std::vector<std::string>& panelTypes) {
    const auto expected = expectedPanelTypes();
    if (expected.size() != 6) {
        return false;
    }
    for (const auto& type : expected) {
        if (std::find(panelTypes.begin(), panelTypes.end(), type) == panelTypes.end()) {
            return false;
        }
    }
    const auto& table = platform::ContentTypeTable::builtIn();
    const auto data = table.type(platform::ContentTypeIdentifiers::data);
    return std::none_of(panelTypes.begin(), panelTypes.end(), [&](const std::string& entry) {
        if (entry.ends_with("/*")) {
            return true;
        }
        const auto type = data ? table.typeForMIMEType(entry, *data) : std::nullopt;
        return type && type->filenameExtensions().empty();
    });
}

const std::array<RefusalLeg, 4>& refusalLegs() {
    static const std::array<RefusalLeg, 4> legs = {{
        {"not-media.png", BarMediaPickOutcome::undrawable(), "leg F: an undrawable file reported ",
         " rather than being refused",
         "leg F (#643 AC10): the undrawable file the person picked was not left byte-identical",
         "leg F: a refused file left something in the store",
         "leg F: a refused file changed the configuration",
         "leg F: a refused file changed the surface the bar was already drawing", std::nullopt},
        {"never-written.png", BarMediaPickOutcome::unreadableSource(),
         "leg F1: a file that was never written reported ", " rather than .unreadableSource",
         std::nullopt, "leg F1: a file that could not be read left something in the store",
         "leg F1: a file that could not be read changed the configuration",
         "leg F1: a file that could not be read changed the surface the bar was already drawing",
         "leg F1: the chooser row's report changed for a refused pick"},
        {"empty.png", BarMediaPickOutcome::emptyFile(), "leg F2: an empty file reported ",
         " rather than .emptyFile",
         "leg F2: the empty file the person picked was not left exactly as it was",
         "leg F2: an empty file left something in the store",
         "leg F2: an empty file changed the configuration",
         "leg F2: an empty file changed the surface the bar was already drawing",
         "leg F2: the chooser row's report changed for a refused pick"},
        {"too-large.png", BarMediaPickOutcome::oversized(4000, 3100),
         "leg F3: an oversized image reported ", " rather than .oversized",
         "leg F3: the oversized file the person picked was not left byte-identical",
         "leg F3: an oversized image left something in the store",
         "leg F3: an oversized image changed the configuration",
         "leg F3: an oversized image changed the surface the bar was already drawing",
         "leg F3: the chooser row's report changed for a refused pick"},
    }};
    return legs;
}

std::optional<std::string> refusalFailure(const RefusalLeg& leg, const BarMediaPickOutcome& outcome,
                                          const std::vector<std::uint8_t>& written,
                                          const std::string& held, const RefusalState& before,
                                          const RefusalState& after) {
    if (outcome != leg.expected) {
        return std::string(leg.outcomePrefix) + pickOutcomeText(outcome) +
               std::string(leg.outcomeSuffix);
    }
    if (leg.fileMessage && (!after.file || *after.file != written)) {
        return std::string(*leg.fileMessage);
    }
    if (after.listing != std::vector<std::string>{held}) {
        return std::string(leg.storeMessage);
    }
    if (after.material != before.material) {
        return std::string(leg.configurationMessage);
    }
    if (after.surface != before.surface) {
        return std::string(leg.surfaceMessage);
    }
    if (leg.rowMessage && after.row != before.row) {
        return std::string(*leg.rowMessage);
    }
    return std::nullopt;
}

void writeRefusalAlertImages(const std::optional<std::string>& folder) {
    if (!folder) {
        return;
    }
    const std::filesystem::path into(*folder);
    if (folder->empty() || into.is_relative()) {
        const std::string line = "bar media probe: refused the refusal image folder \"" + *folder +
                                 "\": it is not an absolute path\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        return;
    }
    const std::array<std::pair<std::string_view, BarMediaPickOutcome>, 5> rows = {{
        {"unreadable-source", BarMediaPickOutcome::unreadableSource()},
        {"empty-file", BarMediaPickOutcome::emptyFile()},
        {"undrawable", BarMediaPickOutcome::undrawable()},
        {"oversized", BarMediaPickOutcome::oversized(4000, 3100)},
        {"store-refused", BarMediaPickOutcome::storeRefused()},
    }};
    for (const auto& [name, outcome] : rows) {
        const auto alert = MediaPick::pickRefusalAlert(outcome);
        const auto png = alert ? platform::alertPNG(*alert) : std::nullopt;
        if (!png) {
            continue;
        }
        try {
            platform::writeFileAtomically(into / ("refusal-" + std::string(name) + ".png"), *png);
        } catch (const std::exception&) {
            // A folder that is not there, or not writable, takes no image.
        }
    }
    const std::string line = "bar media probe: wrote " + std::to_string(rows.size()) +
                             " refusal alert images to " + *folder + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace vorlane::probes
