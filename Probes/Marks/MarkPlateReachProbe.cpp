// The mark plate reach check: six item views built off screen over a surface's backdrop, their
// plates read back against what each mark shows alone, their pictures and the verdict.
#include "Probes/Marks/MarkPlateReachProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Layout/DockEdge.h"
#include "Engine/Layout/FlexBox.h"
#include "Engine/Look/CodableBorder.h"
#include "Engine/Rendering/Contrast.h"
#include "Engine/Rendering/ResolvedBox.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/Panel.h"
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

namespace vorlane::probes::marks {

namespace {

constexpr std::string_view plateTag = "MARK-PLATE-1";
constexpr std::size_t plateCaseCount = 6;
// The solver lifts a mark to its floor times this margin.
constexpr double plateSolverMargin = 1.1;
const platform::Rect plateWindowFrame{{0, 0}, {240, 100}};
// The item sits 20 points inside the window frame on every side, so the picture shows bare surface
// around it.
const platform::Rect plateItemFrame{{20, 20}, {200, 60}};

std::string plateFixed(double value, int decimals) {
    return platform::formatFixed(value, decimals);
}

platform::SRGBColor plateSrgbOf(const CodableColor& color) {
    return {color.red, color.green, color.blue, color.alpha};
}

// The surface as the item view's background reader hands it out: 200 x 60 pixels of its colour.
platform::Bitmap plateBackdropOf(const CodableColor& surface) {
    // The size equals that of plateItemFrame, so the backdrop stands for just the area behind the
    // item.
    platform::Bitmap bitmap = platform::Bitmap::blank(200, 60, 1.0);
    const auto channel = [](double value) {
        // Clamped before rounding, so the value fits its byte: 0.93 becomes 237 and 0.12 becomes
        // 31.
        return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
    };
    // The alpha byte is always full, whatever the surface's own alpha. The shifts bind tighter
    // than the bitwise or, so each channel lands in its own byte.
    const std::uint32_t pixel = 0xFF000000u | channel(surface.red) << 16 |
                                channel(surface.green) << 8 | channel(surface.blue);
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), pixel);
    return bitmap;
}

inspection::IndicatorBand plateActiveBand() {
    inspection::IndicatorBand band;
    band.thickness = 10;
    band.edge = DockEdge{Orientation::horizontal, CrossSide::end};
    band.style = ActiveIndicatorStyle::bar;
    band.overflow = MultiplicityOverflow::simple;
    band.multiplicity = MultiplicityStyle::off;
    band.segmentDivision = SegmentDivisionStyle::fit;
    band.towardCenter = true;
    band.alignsToIcon = false;
    band.barWidthFraction = 0.6;
    band.thicknessFraction = 1;
    return band;
}

// One case's views: the item view in a container that is the content of a window never shown.
struct PlateFixture {
    // The fixture holds the window for as long as a case is read; the probe keeps no other
    // reference to it.
    std::shared_ptr<platform::Panel> window;
    std::shared_ptr<platform::View> container;
    std::shared_ptr<driving::FixtureItemView> item;
};

// Builds the item, hangs it in the window, gives it its box, activates it where the case asks for
// that, and lays it out. The plates are read only after this returns, when the frames have been
// settled.
PlateFixture makePlateFixture(const MarkPlateCase& c,
                              const std::shared_ptr<const LeafExtentResolving>& measurer) {
    const platform::Bitmap backdrop = plateBackdropOf(c.surface);
    driving::FixtureItem parameters;
    parameters.identity =
        ItemIdentity{std::string("probe.mark.plate.") + (c.group ? "group" : "active")};
    parameters.section = std::string(builtin::primarySection);
    parameters.fillCornerRadius = 6;
    parameters.measurer = measurer;
    parameters.imageSlot = 32;
    // The plates this check looks for come from the legibility pass, so the fill has to be on in
    // every case.
    parameters.drawsLegibilityFill = true;
    parameters.marqueeSpeedMultiplier = 1;
    // The bitmap is captured by copy because the reader outlives this function's locals. The
    // requested rectangle is ignored: the backdrop is one flat colour, so any part of it looks the
    // same.
    parameters.readBackgroundPixels = [backdrop](platform::Rect) {
        return std::optional<platform::Bitmap>(backdrop);
    };
    // Only an active case gets an indicator band; a group case is judged by its border instead.
    if (!c.group) {
        parameters.band = plateActiveBand();
    }
    PlateFixture fixture;
    fixture.item = std::make_shared<driving::FixtureItemView>(std::move(parameters));
    fixture.item->setFrame(plateItemFrame);
    fixture.item->repaintForAppearance();

    platform::PanelStyle style;
    style.opaque = false;
    fixture.window = std::make_shared<platform::Panel>(style, plateWindowFrame);
    fixture.container = std::make_shared<platform::View>(plateWindowFrame);
    fixture.container->addSubview(fixture.item->asView());
    fixture.window->contentView()->addSubview(fixture.container);

    ResolvedBox box;
    box.box.direction = Axis::row;
    box.decoration.opacity = 1;
    // This translucent one-point border is the group case's mark, which plateMarkOf reads back
    // from the fill layer.
    if (c.group) {
        box.decoration.border = CodableBorder{{1, 1, 1, 0.35}, 1};
    }
    fixture.item->applyBox(box);
    if (!c.group) {
        fixture.item->makeActive();
    }
    // Layout must be done before the fixture is handed back, since plateBelow decides by comparing
    // layer frames.
    fixture.container->layoutSubtreeIfNeeded();
    return fixture;
}

// The mark's layer and the colour it is drawn in: the indicator's fill, or the fill layer's
// border.
struct PlateMarkOfCase {
    std::shared_ptr<const platform::Layer> layer;
    std::optional<CodableColor> color;
};

PlateMarkOfCase plateMarkOf(const MarkPlateCase& c, const BoxItemView& item) {
    PlateMarkOfCase mark;
    const auto layers = inspection::layersOf(item);
    // The two kinds of case keep their mark in different places: a group's is the border of the
    // fill layer, an active item's is the background of the indicator layer.
    mark.layer = c.group ? layers.fill : layers.activeIndicator;
    // A hidden layer is returned without a colour, and markPlateCaseDetail then fails the case
    // with markColor=none.
    if (!mark.layer || mark.layer->model().hidden) {
        return mark;
    }
    const auto& model = mark.layer->model();
    // A border colour counts only when the border has a width, since without one nothing of it is
    // drawn.
    const auto color = c.group ? (model.borderWidth > 0 ? model.borderColor : std::nullopt)
                               : model.backgroundColor;
    if (color) {
        mark.color = CodableColor{color->red, color->green, color->blue, color->alpha};
    }
    return mark;
}

// Every plate the view's legibility pass placed, with the alpha each shows.
std::vector<PlacedPlate> placedPlatesOf(const BoxItemView& item) {
    std::vector<PlacedPlate> plates;
    // A missing colour counts as alpha 0, and plateBelow passes over such a plate.
    const auto alphaOf = [](const std::optional<platform::SRGBColor>& color) {
        return color ? color->alpha : 0.0;
    };
    // A plate shows its background, or its border when it is a ring.
    const auto shownAlpha = [&alphaOf](const platform::Layer& plate) {
        const auto& model = plate.model();
        const double ring = model.borderWidth > 0 ? alphaOf(model.borderColor) : 0.0;
        // The stronger of the two counts: a plate with no background and a ring at alpha 0.6 is
        // listed with 0.6.
        return std::max(alphaOf(model.backgroundColor), ring);
    };
    const auto layers = inspection::layersOf(item);
    for (const auto& placed : layers.legibilityFillPlates) {
        if (placed.plate) {
            plates.push_back({placed.plate, shownAlpha(*placed.plate)});
        }
    }
    for (const auto& plate : layers.multiplicitySlotFillPlates) {
        plates.push_back({plate, shownAlpha(*plate)});
    }
    // The focus ring's plate is judged by its border alone and is left out while it is hidden.
    if (const auto& ring = layers.focusRingFill; ring && !ring->model().hidden) {
        plates.push_back({ring, alphaOf(ring->model().borderColor)});
    }
    return plates;
}

std::optional<std::filesystem::path> writePlateImage(platform::View& container,
                                                     const MarkPlateCase& c,
                                                     const std::filesystem::path& folder) {
    // The surface is painted into the container for the picture's sake. The item itself learned of
    // the surface through its background reader, and the run has read the plates before it comes
    // here.
    if (container.layer()) {
        container.layer()->setBackgroundColor(plateSrgbOf(c.surface));
    }
    const platform::Bitmap drawing = inspection::drawingOf(container);
    // An empty drawing or a failed encoding yields no path, and a case without a picture cannot
    // pass.
    if (drawing.isEmpty()) {
        return std::nullopt;
    }
    const auto png = platform::pngBytes(drawing);
    if (!png) {
        return std::nullopt;
    }
    // The case's name is the file name, so two cases with the same name would share one file.
    return writeProbeEvidence(folder, c.name + ".png", *png);
}

std::string plateColorText(const CodableColor& color) {
    return plateFixed(color.red, 3) + "," + plateFixed(color.green, 3) + "," +
           plateFixed(color.blue, 3) + "," + plateFixed(color.alpha, 3);
}

} // namespace

const std::vector<MarkPlateCase>& markPlateCases() {
    using platform::AppearanceName;
    static const CodableColor light{0.93, 0.93, 0.93, 1};
    static const CodableColor dark{0.12, 0.12, 0.12, 1};
    // Each entry gives name, appearance, surface and whether the mark is a group's. Their number
    // has to agree with plateCaseCount, because the verdict passes only when that many cases held.
    // The list is built once, so the returned reference stays good.
    static const std::vector<MarkPlateCase> cases = {
        {"active-light-surface-dark-appearance", AppearanceName::dark, light, false},
        {"active-light-surface-light-appearance", AppearanceName::light, light, false},
        {"active-dark-surface-dark-appearance", AppearanceName::dark, dark, false},
        {"group-light-surface-dark-appearance", AppearanceName::dark, light, true},
        {"group-light-surface-light-appearance", AppearanceName::light, light, true},
        {"group-dark-surface-dark-appearance", AppearanceName::dark, dark, true},
    };
    return cases;
}

PlateNeed plateNeed(double ratio, double floor) {
    // The negated comparison sends a NaN ratio to the plate side as well, which a plain less-than
    // would not.
    if (!(ratio >= floor)) {
        return PlateNeed::plate;
    }
    // A hair below the product, so that a ratio of exactly the floor times the margin reaches it.
    return ratio >= floor * plateSolverMargin - 1e-9 ? PlateNeed::none : PlateNeed::either;
}

std::string_view plateNeedText(PlateNeed need) {
    switch (need) {
    case PlateNeed::plate:
        return "plate";
    case PlateNeed::none:
        return "none";
    case PlateNeed::either:
        return "either";
    }
    return "either";
}

bool plateMeetsNeed(PlateNeed need, bool plated) {
    // A plate that is not needed fails just like a needed one that is missing; only the middle
    // zone accepts both.
    return need == PlateNeed::either || plated == (need == PlateNeed::plate);
}

double aloneRatio(const CodableColor& mark, const CodableColor& surface) {
    // A translucent mark is first laid over the surface at its own alpha, so the ratio is that of
    // the colour seen and not of the colour declared.
    const CodableColor shown =
        Contrast::composited(mark, surface, std::clamp(mark.alpha, 0.0, 1.0));
    return Contrast::ratio(Contrast::relativeLuminance(shown),
                           Contrast::relativeLuminance(surface));
}

// Looks for plates among the mark's sibling layers that touch its frame and come earlier in the
// list, which means they are drawn beneath it. The result is empty when no plate qualifies, and
// otherwise holds an alpha above 0, so having a value is what counts as plated.
std::optional<double> plateBelow(const platform::Layer& mark,
                                 const std::vector<PlacedPlate>& plates) {
    const platform::Layer* host = mark.superlayer();
    // A mark outside any layer has no siblings to search.
    if (!host) {
        return std::nullopt;
    }
    const auto& sublayers = host->sublayers();
    const auto indexOf = [&sublayers](const platform::Layer* layer) {
        return std::find_if(sublayers.begin(), sublayers.end(),
                            [layer](const auto& at) { return at.get() == layer; });
    };
    const auto markAt = indexOf(&mark);
    std::optional<double> found;
    for (const PlacedPlate& plate : plates) {
        // Plates that show nothing or do not touch the mark are passed over. The negated test also
        // drops a NaN alpha.
        if (!plate.layer || !(plate.alpha > 0) ||
            !plate.layer->model().frame.intersects(mark.model().frame)) {
            continue;
        }
        const auto plateAt = indexOf(plate.layer.get());
        // A plate hosted by another layer is not found here and is skipped, since its frame is in
        // other coordinates and its place in the order says nothing about this mark. In a list of
        // plate then mark the plate counts; in mark then plate it lies on top and does not.
        if (plateAt == sublayers.end() || markAt == sublayers.end() || plateAt >= markAt) {
            continue;
        }
        // Overlapping plates are not added up; the strongest one stands for them, so 0.3 and 0.6
        // give 0.6.
        found = std::max(found.value_or(0.0), plate.alpha);
    }
    return found;
}

std::string markPlateCaseDetail(const MarkPlateCase& c, const MarkPlateReading& reading,
                                bool& passed) {
    const double floor = Contrast::nonTextFloor;
    std::string detail = std::string("mark=") + (c.group ? "group" : "active");
    // Without a colour there is no ratio to judge, so the case fails here, whatever plate was
    // found.
    if (!reading.markColor) {
        passed = false;
        return detail + " markColor=none";
    }
    const double ratio = aloneRatio(*reading.markColor, c.surface);
    const PlateNeed need = plateNeed(ratio, floor);
    const bool plated = reading.plateAlpha.has_value();
    // The picture is part of the verdict: a case with the right plate but no written image still
    // fails.
    passed = plateMeetsNeed(need, plated) && reading.image.has_value();
    // The surface is reported by its red channel alone, which is enough for the greys in the case
    // list.
    return detail + " markColor=" + plateColorText(*reading.markColor) +
           " surface=" + plateFixed(c.surface.red, 2) + " alone=" + plateFixed(ratio, 2) +
           " floor=" + plateFixed(floor, 1) + " needs=" + std::string(plateNeedText(need)) +
           " plated=" + (plated ? "yes" : "no") +
           " plateAlpha=" + (plated ? plateFixed(*reading.plateAlpha, 3) : std::string("none")) +
           " image=" + (reading.image ? reading.image->string() : std::string("none"));
}

std::string markPlateVerdictLine(const std::vector<std::filesystem::path>& written, int held) {
    std::string paths;
    for (const auto& path : written) {
        paths += (paths.empty() ? "" : ",") + path.string();
    }
    // Pictures and passed cases are counted apart, and both must be complete. Six pictures with
    // five cases held give a line that starts with FAIL and reads wrote=6/6 cases=5/6.
    const bool passed = written.size() == plateCaseCount && held == int(plateCaseCount);
    return std::string(passed ? "OK " : "FAIL ") + std::string(plateTag) +
           " wrote=" + std::to_string(written.size()) + "/" + std::to_string(plateCaseCount) +
           " cases=" + std::to_string(held) + "/" + std::to_string(plateCaseCount) +
           " paths=" + paths;
}

void runMarkPlateReachProbe(const ProbeRun& run) {
    ProbeReport report(run.output);
    const ProbeEvidenceFolder evidence =
        probeEvidenceFolder(run.launch, markPlateEvidenceVariable, "mark-plate");
    // Without a folder the run ends as unmeasured with 2, apart from 0 for a pass and 1 for a
    // failure. It stops before the appearance source is replaced, so there is nothing to put back.
    if (!evidence.folder) {
        report.endWith("UNMEASURED " + std::string(plateTag) + " " + evidence.missingReason(), 2);
        return;
    }
    // The cases' appearances are the program's own while they run.
    auto appearance = std::make_shared<platform::SimulatedAppearanceSource>();
    platform::SystemAppearance::shared().setSource(appearance);
    const std::shared_ptr<const LeafExtentResolving> measurer =
        inspection::leafMeasurer(mainScreenBackingScale());
    std::vector<std::filesystem::path> written;
    int held = 0;
    for (const MarkPlateCase& c : markPlateCases()) {
        // The appearance is set before the fixture is built, because the item paints itself for
        // the current appearance during construction.
        appearance->setAppearance(c.appearance);
        const PlateFixture fixture = makePlateFixture(c, measurer);
        MarkPlateReading reading;
        const PlateMarkOfCase mark = plateMarkOf(c, fixture.item->view());
        reading.markColor = mark.color;
        if (mark.layer) {
            // Plates are read before the picture is taken, since writePlateImage changes the
            // container's background.
            reading.plateAlpha = plateBelow(*mark.layer, placedPlatesOf(fixture.item->view()));
        }
        reading.image = writePlateImage(*fixture.container, c, *evidence.folder);
        if (reading.image) {
            written.push_back(*reading.image);
        }
        bool passed = false;
        const std::string detail = markPlateCaseDetail(c, reading, passed);
        report.criterion(c.name, passed, detail);
        if (passed) {
            ++held;
        }
    }
    // The simulated source is taken out after the last fixture is gone. A return from inside the
    // loop would leave it installed for whatever runs next.
    platform::SystemAppearance::shared().setSource(nullptr);
    const std::string verdict = markPlateVerdictLine(written, held);
    // The result code is read off the verdict's own text, so the two cannot disagree. It depends
    // on the exact prefix that markPlateVerdictLine writes, including the space after OK.
    report.endWith(verdict, verdict.starts_with("OK ") ? 0 : 1);
}

} // namespace vorlane::probes::marks
