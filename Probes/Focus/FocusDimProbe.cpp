// The focus dim probe.
#include "Probes/Focus/FocusDimProbe.h"

#include "Engine/Look/ImageRef.h"
#include "Engine/Look/RenderAttributes.h"
#include "Engine/Model/ItemFacts.h"
#include "Engine/Rendering/ResolvedBox.h"
#include "Hosting/Focus/FocusMarks.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/Renderer.h"
#include "Platform/UI/Screens.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/ItemViewFixtures.h"
#include "Sources/Common/IdentityGrammar.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

namespace vorlane::probes {

namespace {

constexpr std::string_view decorationCriterion = "dim-decoration-writes-the-shared-away-opacity";
constexpr std::string_view alphaCriterion = "dim-reaches-the-view-as-alpha";
constexpr std::string_view opaqueCriterion = "plain-view-stays-opaque";
constexpr std::string_view rendersCriterion = "dim-renders";
constexpr std::string_view darkerCriterion = "dim-draws-darker-than-its-neighbour";
constexpr std::string_view floorCriterion = "dim-clears-the-legibility-floor";

constexpr double awayOpacity = 0.72;
constexpr double viewSide = 56;
// Points to pixels of the measured bitmaps.
constexpr double bitmapScale = 2;
constexpr int evidenceGap = 48;

// The applications of the two items: the one Focus mode hid and the one it kept.
constexpr std::string_view concealedApplication = "app.vorlane.probe.dim.concealed";
constexpr std::string_view shownApplication = "app.vorlane.probe.dim.shown";

std::uint32_t argbOf(const platform::SRGBColor& color) {
    const auto byte = [](double component) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(component, 0.0, 1.0) * 255));
    };
    return byte(color.alpha) << 24 | byte(color.red) << 16 | byte(color.green) << 8 |
           byte(color.blue);
}

// The render attributes of an item of `application` as the concealed decoration leaves them.
RenderAttributes decorated(FocusConcealedDecoration& decoration, std::string_view application) {
    RenderAttributes attributes;
    attributes.image = ImageRef::systemSymbol("macwindow");
    attributes.opacity = 1.0;
    ItemFacts facts;
    facts.id = std::string(application);
    facts.identity = ItemIdentity{"bundle:" + std::string(application)};
    facts.section = std::string(primarySectionAffinity);
    return decoration.decorate(attributes, facts);
}

std::shared_ptr<platform::View> dimView(double opacity) {
    const platform::QtScreens screens;
    const auto screen = screens.main();
    driving::FixtureItem described;
    described.identity = ItemIdentity{"probe.dim." + platform::formatDouble(opacity)};
    described.section = std::string(primarySectionAffinity);
    described.measurer = inspection::leafMeasurer(screen ? screen->backingScale : 1.0);
    driving::FixtureItemView made(std::move(described));
    const auto view = made.asView();
    view->setFrame({{0, 0}, {viewSide, viewSide}});
    FlexBox box;
    box.children.push_back(
        FlexChild{0, FlexContent::leaf(Leaf::image(ImageRef::systemSymbol("macwindow")))});
    BoxDecoration decoration;
    decoration.restFill = CodableColor{0.85, 0.85, 0.88, 1.0};
    decoration.opacity = opacity;
    made.applyBox(ResolvedBox{box, decoration, std::nullopt, std::nullopt});
    view->layoutSubtreeIfNeeded();
    return view;
}

// The view drawn over the ground at twice its size; none without a layer or pixels.
std::optional<platform::Bitmap> render(const platform::View& view) {
    const auto& layer = view.layer();
    const auto bounds = view.bounds();
    if (!layer || static_cast<int>(bounds.width() * bitmapScale) < 1 ||
        static_cast<int>(bounds.height() * bitmapScale) < 1) {
        return std::nullopt;
    }
    auto bitmap =
        platform::Renderer::renderWindow(*layer, bounds.size, bitmapScale, focusDimGround);
    if (bitmap.isEmpty()) {
        return std::nullopt;
    }
    return bitmap;
}

void writeEvidence(const ProbeLaunch& launch, const platform::View& plain,
                   const platform::View& concealed) {
    if (!launch.has(focusDimFolderVariable)) {
        return;
    }
    const auto folder = probeEvidenceFolder(launch, focusDimFolderVariable, "vorlane-focus-dim-");
    const auto plainImage = render(plain);
    const auto concealedImage = render(concealed);
    if (!folder.folder || !plainImage || !concealedImage) {
        return;
    }
    const auto png = platform::pngBytes(focusDimEvidence(*plainImage, *concealedImage));
    if (png) {
        (void)writeProbeEvidence(*folder.folder, focusDimImageName, *png);
    }
}

} // namespace

std::optional<double> focusDimBrightness(const platform::Bitmap& bitmap) {
    if (bitmap.isEmpty() || bitmap.pixels.empty()) {
        return std::nullopt;
    }
    double sum = 0;
    for (const auto pixel : bitmap.pixels) {
        sum += platform::redOf(pixel) + platform::greenOf(pixel) + platform::blueOf(pixel);
    }
    return sum / (3.0 * static_cast<double>(bitmap.pixels.size()));
}

FocusCriterionReading focusDimAlphaReading(double alpha, double expected) {
    return {std::abs(alpha - expected) < 0.001, "alphaValue=" + platform::formatDouble(alpha)};
}

FocusCriterionReading focusDimDarkerReading(double plain, double concealed) {
    const auto whole = [](double value) { return std::to_string(static_cast<long long>(value)); };
    return {plain - concealed > 0, "plain=" + whole(plain) + " concealed=" + whole(concealed) +
                                       " delta=" + whole(plain - concealed)};
}

FocusCriterionReading focusDimFloorReading(double plain, double concealed) {
    return {plain - concealed >= focusDimLegibilityFloor,
            "delta=" + std::to_string(static_cast<long long>(plain - concealed)) +
                " against a floor of " +
                std::to_string(static_cast<long long>(focusDimLegibilityFloor))};
}

platform::Bitmap focusDimEvidence(const platform::Bitmap& plain,
                                  const platform::Bitmap& concealed) {
    const int width = plain.width + evidenceGap + concealed.width;
    const int height = std::max(plain.height, concealed.height);
    auto composed = platform::Bitmap::blank(width, height, plain.scale);
    std::fill(composed.pixels.begin(), composed.pixels.end(), argbOf(focusDimGround));
    const auto draw = [&composed, height](const platform::Bitmap& image, int left) {
        const int top = height - image.height;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                composed.setPixel(left + x, top + y, image.pixel(x, y));
            }
        }
    };
    draw(plain, 0);
    draw(concealed, plain.width + evidenceGap);
    return composed;
}

void runFocusDimProbe(const ProbeRun& probe) {
    platform::assertMainThread("FocusDimProbe.run");
    ProbeReport report(probe.output);

    // The decoration as Focus mode installs it, marking, with one application hidden.
    FocusConcealedDecoration decoration(
        "app.vorlane.focus.concealed", [] { return true; },
        [] { return std::set<std::string>{std::string(concealedApplication)}; });
    const double concealedOpacity = decorated(decoration, concealedApplication).opacity;
    const double plainOpacity = decorated(decoration, shownApplication).opacity;

    const auto plain = dimView(plainOpacity);
    const auto concealed = dimView(concealedOpacity);

    report.criterion(decorationCriterion,
                     std::abs(concealedOpacity - awayOpacity) < 0.001 &&
                         FocusConcealedDecoration::concealedOpacity == awayOpacity,
                     platform::formatDouble(concealedOpacity));
    reportFocusCriterion(report, alphaCriterion,
                         focusDimAlphaReading(concealed->alpha(), concealedOpacity));
    reportFocusCriterion(report, opaqueCriterion, focusDimAlphaReading(plain->alpha(), 1.0));

    const auto plainImage = render(*plain);
    const auto concealedImage = render(*concealed);
    const auto plainBrightness = plainImage ? focusDimBrightness(*plainImage) : std::nullopt;
    const auto concealedBrightness =
        concealedImage ? focusDimBrightness(*concealedImage) : std::nullopt;
    if (!plainBrightness || !concealedBrightness) {
        report.criterion(rendersCriterion, false, "one of the two views produced no bitmap");
    } else {
        reportFocusCriterion(report, darkerCriterion,
                             focusDimDarkerReading(*plainBrightness, *concealedBrightness));
        reportFocusCriterion(report, floorCriterion,
                             focusDimFloorReading(*plainBrightness, *concealedBrightness));
        writeEvidence(probe.launch, *plain, *concealed);
    }
    finishFocusProbe(report, focusDimName, probe.tag);
}

} // namespace vorlane::probes
