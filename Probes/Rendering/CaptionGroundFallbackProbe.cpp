// The caption ground fallback probe: six item views built off screen, their plates read back,
// two renders and the verdict.
#include "Probes/Rendering/CaptionGroundFallbackProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Layout/FlexBox.h"
#include "Engine/Layout/Leaf.h"
#include "Engine/Rendering/ResolvedBox.h"
#include "Engine/Rendering/ResolvedImage.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/View.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Rendering/RenderingProbeKit.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/ItemViewFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace vorlane::probes {

namespace {

constexpr std::string_view captionGroundTag = "CAPTION-GROUND-946";
constexpr std::string_view previewAsset = "probe.caption.ground.preview";
const platform::Rect caseFrame{{0, 0}, {160, 56}};

std::uint32_t premultipliedPixel(const CodableColor& color) {
    const auto channel = [](double value) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
    };
    const double alpha = std::clamp(color.alpha, 0.0, 1.0);
    return channel(alpha) << 24 | channel(color.red * alpha) << 16 |
           channel(color.green * alpha) << 8 | channel(color.blue * alpha);
}

// A 64 by 64 point picture of one colour, standing for a live window capture.
platform::Image previewImage(const CodableColor& color) {
    platform::Bitmap bitmap = platform::Bitmap::blank(64, 64, 1.0);
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), premultipliedPixel(color));
    return platform::Image(std::move(bitmap));
}

// One case's views: the host view holds the item view, as a window's content would.
struct CaseFixture {
    std::shared_ptr<platform::View> host;
    std::shared_ptr<driving::FixtureItemView> item;
};

CaseFixture buildCase(const CaptionGroundCase& c,
                      const std::shared_ptr<const LeafExtentResolving>& measurer,
                      const std::shared_ptr<platform::SimulatedAppearanceSource>& appearance) {
    appearance->setAppearance(c.appearanceIsDark ? platform::AppearanceName::dark
                                                 : platform::AppearanceName::light);
    const std::optional<platform::Image> preview =
        c.previewColor ? std::optional(previewImage(*c.previewColor)) : std::nullopt;
    const Leaf content = c.isPreview ? Leaf::image(ImageRef::asset(std::string(previewAsset)))
                                     : Leaf::image(ImageRef::systemSymbol("folder"), 16);
    const Leaf text = Leaf::label("Projects");

    driving::FixtureItem parameters;
    parameters.identity = ItemIdentity{"probe.caption.ground." + c.name};
    parameters.section = std::string(builtin::primarySection);
    parameters.fillCornerRadius = 6;
    parameters.fillCornerRoundness = 1;
    parameters.measurer = measurer;
    parameters.previewWidth = c.isPreview ? 64.0 : 0.0;
    // The capture has no size of its own: like a tower cell's, it fills the item's height.
    if (c.isPreview) {
        parameters.imageSlot = caseFrame.height();
    }
    parameters.resolveImage = [preview](const ImageRef& ref) -> std::optional<platform::Image> {
        if (const auto* asset = ref.as<ImageRef::Asset>()) {
            if (asset->name == previewAsset && preview) {
                return *preview;
            }
            return std::nullopt;
        }
        if (const auto* symbol = ref.as<ImageRef::SystemSymbol>()) {
            return inspection::symbolArtwork(symbol->name);
        }
        return std::nullopt;
    };
    parameters.readBackgroundPixels = [](platform::Rect) -> std::optional<platform::Bitmap> {
        return std::nullopt;
    };
    parameters.surfaceTone = c.surfaceTone;
    if (!c.plainLeaf) {
        FlexBox caption;
        caption.children.push_back(FlexChild{1, FlexContent::leaf(text)});
        parameters.overlayCaption = caption;
    }
    CaseFixture fixture;
    fixture.item = std::make_shared<driving::FixtureItemView>(std::move(parameters));
    fixture.item->setFrame(caseFrame);
    fixture.host = std::make_shared<platform::View>();
    fixture.host->setFrame(caseFrame);
    fixture.host->addSubview(fixture.item->asView());
    fixture.item->repaintForAppearance();

    ResolvedBox box;
    box.box.children.push_back(FlexChild{0, FlexContent::leaf(content)});
    if (c.plainLeaf) {
        box.box.children.push_back(FlexChild{0, FlexContent::leaf(text)});
    }
    fixture.item->applyBox(box);
    fixture.host->layoutSubtreeIfNeeded();
    return fixture;
}

CaptionPlateReading readPlate(const CaptionGroundCase& c, const BoxItemView& item) {
    if (!c.plainLeaf) {
        const auto strip = inspection::partsOf(item).captionStrip;
        return captionStripReading(strip && strip->layer() ? strip->layer()->model().backgroundColor
                                                           : std::nullopt);
    }
    const auto plates = inspection::layersOf(item).legibilityFillPlates;
    return leafPlateReading(!plates.empty() && plates.front().plate
                                ? plates.front().plate->model().backgroundColor
                                : std::nullopt);
}

std::optional<std::filesystem::path> render(platform::View& view, const std::string& name,
                                            const std::optional<std::filesystem::path>& folder) {
    if (view.layer()) {
        view.layer()->setBackgroundColor(
            platform::SystemAppearance::shared().color(platform::SystemColor::windowBackground));
    }
    const platform::Bitmap drawing = inspection::drawingOf(view);
    if (drawing.isEmpty() || !folder) {
        return std::nullopt;
    }
    const auto png = platform::pngBytes(drawing);
    if (!png) {
        return std::nullopt;
    }
    return writeProbeEvidence(*folder, name, *png);
}

} // namespace

const std::vector<CaptionGroundCase>& captionGroundCases() {
    static const std::vector<CaptionGroundCase> cases = {
        {"icon-row/no-tone/dark", false, true, std::nullopt, std::nullopt, false, false},
        {"icon-row/no-tone/light", false, false, std::nullopt, std::nullopt, false, false},
        {"icon-row/declared-dark-under-light-ambient", false, false,
         CodableColor{0.08, 0.08, 0.08, 1.0}, std::nullopt, false, false},
        {"icon-row/declared-light-under-dark-ambient", false, true,
         CodableColor{0.95, 0.95, 0.95, 1.0}, std::nullopt, false, false},
        {"preview/live-capture", true, true, std::nullopt, CodableColor{0.98, 0.98, 0.98, 1.0},
         true, false},
        {"icon-row/plain-leaf-no-caption", false, true, std::nullopt, std::nullopt, false, true},
    };
    return cases;
}

std::string captionFillText(const platform::SRGBColor& color) {
    return "r=" + platform::formatFixed(color.red, 3) +
           " g=" + platform::formatFixed(color.green, 3) +
           " b=" + platform::formatFixed(color.blue, 3) +
           " a=" + platform::formatFixed(color.alpha, 3);
}

CaptionPlateReading captionStripReading(const std::optional<platform::SRGBColor>& color) {
    if (!color) {
        return {};
    }
    return {color->alpha > 0, captionFillText(*color)};
}

CaptionPlateReading leafPlateReading(const std::optional<platform::SRGBColor>& color) {
    if (!color) {
        return {};
    }
    return {true, captionFillText(*color)};
}

std::string captionGroundCaseLine(const CaptionGroundCase& c, const CaptionPlateReading& reading) {
    return std::string(reading.plate == c.expectsPlate ? "OK" : "FAIL") + " " + c.name +
           " ground=" + (c.isPreview ? "live-capture" : "panel-surface") +
           " pass=" + (c.plainLeaf ? "applyLeafFills" : "applyCaptionFills") +
           " plate=" + truthText(reading.plate) + " expected=" + truthText(c.expectsPlate) +
           " fill=[" + reading.fill + "]";
}

std::string captionGroundEvidenceName(std::string_view caseName) {
    std::string name(caseName);
    std::replace(name.begin(), name.end(), '/', '-');
    return "946-" + name + ".png";
}

CaptionGroundOutcome runCaptionGroundCases(const std::optional<std::filesystem::path>& folder) {
    // The cases' appearances are the program's own while they run.
    auto appearance = std::make_shared<platform::SimulatedAppearanceSource>();
    platform::SystemAppearance::shared().setSource(appearance);
    const std::shared_ptr<const LeafExtentResolving> measurer =
        inspection::leafMeasurer(mainScreenBackingScale());
    CaptionGroundOutcome outcome;
    for (const CaptionGroundCase& c : captionGroundCases()) {
        const CaseFixture fixture = buildCase(c, measurer, appearance);
        const CaptionPlateReading reading = readPlate(c, fixture.item->view());
        if (reading.plate != c.expectsPlate) {
            ++outcome.failures;
        }
        outcome.lines.push_back(captionGroundCaseLine(c, reading));
        if (c.name == "icon-row/no-tone/dark" || c.name == "preview/live-capture") {
            if (auto path = render(*fixture.host, captionGroundEvidenceName(c.name), folder)) {
                outcome.images.push_back(std::move(*path));
            } else {
                ++outcome.failures;
                outcome.lines.push_back("FAIL " + c.name + " render produced no PNG");
            }
        }
    }
    platform::SystemAppearance::shared().setSource(nullptr);
    return outcome;
}

void runCaptionGroundFallbackProbe(const ProbeRun& run) {
    ProbeReport report(run.output);
    // A named folder is used as it is; a missing one, or an empty or relative name (which would
    // write wherever the program was started), is refused before any case is drawn. Without one
    // the renders go to a private folder of their own, never a fixed name in the shared
    // temporary folder.
    std::optional<std::filesystem::path> folder;
    if (const auto named = run.launch.variable(captionGroundEvidenceVariable)) {
        if (const auto refusal =
                namedEvidenceFolderRefusal(run.launch, captionGroundEvidenceVariable)) {
            report.endWith("UNMEASURED " + std::string(captionGroundTag) + " " + *refusal, 2);
            return;
        }
        folder = std::filesystem::path(*named);
    } else {
        folder =
            probeEvidenceFolder(run.launch, captionGroundEvidenceVariable, "caption-ground").folder;
    }
    const CaptionGroundOutcome outcome = runCaptionGroundCases(folder);
    for (const std::string& line : outcome.lines) {
        report.fact(line);
    }
    for (const std::filesystem::path& image : outcome.images) {
        report.fact("IMAGE " + image.string());
    }
    if (outcome.failures == 0) {
        report.endWith("PASS " + std::string(captionGroundTag), 0);
        return;
    }
    report.endWith("FAIL " + std::string(captionGroundTag) +
                       " failures=" + std::to_string(outcome.failures),
                   1);
}

} // namespace vorlane::probes
