// The section boundary mark probe.
#include "Probes/DragGeometry/SectionBoundaryMarkProbe.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/View.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/SectionBoundaryScenarios.h"
#include "Probes/Rendering/RenderingProbeKit.h"
#include "Probes/Seam/BarReadings.h"

#include <cmath>
#include <memory>
#include <system_error>
#include <utility>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;

constexpr double fixtureCross = 44;
constexpr double visibilityThickness = 4.0;
constexpr platform::SRGBColor itemTint{0, 0.478, 1, 0.35};

struct AlignScenario {
    std::string_view name;
    double thickness;
};
constexpr AlignScenario alignScenarios[] = {{"min", 1.0}, {"mid", 4.0}, {"max", 8.0}};

const platform::Rect rawAlignFrames[] = {{{20.5, 6}, {44, 32}}, {{76.9, 6}, {44, 32}}};

struct BoundaryMarkFixture {
    std::shared_ptr<platform::View> view;
    std::vector<platform::Rect> frames;
};

BoundaryMarkFixture makeBoundaryMarkFixture(double width, std::vector<platform::Rect> frames) {
    auto view = std::make_shared<platform::View>(platform::Rect{{0, 0}, {width, fixtureCross}});
    view->layer()->setBackgroundColor(
        platform::SystemAppearance::shared().color(platform::SystemColor::windowBackground));
    for (const auto& frame : frames) {
        auto item = std::make_shared<platform::View>(frame);
        item->layer()->setBackgroundColor(itemTint);
        item->layer()->setCornerRadius(4);
        view->addSubview(std::move(item));
    }
    view->layoutSubtreeIfNeeded();
    return {std::move(view), std::move(frames)};
}

BoundaryMarkFixture makeBoundaryFixtureView() {
    return makeBoundaryMarkFixture(200, {{{20, 6}, {32, 32}}, {{64, 6}, {32, 32}}});
}

// The frames as placement aligns them before it places marks.
BoundaryMarkFixture makeAlignedBoundaryFixture() {
    std::vector<platform::Rect> aligned;
    for (const auto& raw : rawAlignFrames) {
        aligned.push_back(inspection::sectionMarkAlignedFrame(raw));
    }
    return makeBoundaryMarkFixture(140, std::move(aligned));
}

inspection::DrawnSectionMarks reconcileMarks(const BoundaryMarkFixture& fixture,
                                             const std::vector<std::string>& sections,
                                             SectionBoundaryStyle style, double thickness) {
    const platform::SRGBColor label =
        platform::SystemAppearance::shared().color(platform::SystemColor::label);
    return inspection::drawSectionMarks(
        *fixture.view, fixture.frames, sections, Orientation::horizontal, fixtureCross, style,
        thickness, CodableColor{label.red, label.green, label.blue, label.alpha});
}

// The picture of one fixture; whether it was written.
bool writePicture(SectionBoundaryPart& part, const platform::View& view, const std::string& prefix,
                  const fs::path& folder, std::string_view name) {
    const platform::Bitmap bitmap = view.snapshot(view.bounds(), mainScreenBackingScale());
    if (bitmap.isEmpty()) {
        part.lines.push_back(prefix + ": could not create bitmap rep FAIL");
        return false;
    }
    const auto png = platform::pngBytes(bitmap);
    if (!png) {
        part.lines.push_back(prefix + ": could not encode PNG FAIL");
        return false;
    }
    const fs::path file = folder / fs::path(std::string(name));
    try {
        // A relative folder would drop pictures wherever the program happens to run.
        if (!folder.is_absolute()) {
            throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                                    "the folder is not an absolute path: " + folder.string());
        }
        platform::writeFileAtomically(file, *png);
    } catch (const std::system_error& error) {
        part.lines.push_back(prefix + ": image write failed " + error.what() + " FAIL");
        return false;
    }
    part.lines.push_back(prefix + ": wrote " + file.string());
    return true;
}

} // namespace

SectionBoundaryPart runBoundaryVisibilityCheck(const std::optional<fs::path>& folder) {
    platform::assertMainThread("SectionBoundaryMarkProbe.visibility");
    SectionBoundaryPart part;
    for (const auto& scenario : sectionBoundaryScenarios()) {
        const BoundaryMarkFixture fixture = makeBoundaryFixtureView();
        const auto drawn =
            reconcileMarks(fixture, scenario.sections, scenario.style, visibilityThickness);
        const auto& layers = drawn.marks;
        const bool gotVisible = !layers.empty() && !layers.front().hidden;
        const bool ok = gotVisible == scenario.expectVisible;
        part.passed = part.passed && ok;
        const std::string prefix = "SECTION BOUNDARY " + scenario.name;
        part.lines.push_back(prefix + ": expectVisible=" + truthText(scenario.expectVisible) +
                             " gotVisible=" + truthText(gotVisible) + " poolCount=" +
                             std::to_string(layers.size()) + " " + (ok ? "OK" : "FAIL"));
        if (folder && !writePicture(part, *fixture.view, prefix, *folder,
                                    "boundary-" + scenario.name + ".png")) {
            part.passed = false;
        }
    }
    return part;
}

SectionBoundaryPart runBoundaryAlignCheck(const std::optional<fs::path>& folder) {
    platform::assertMainThread("SectionBoundaryMarkProbe.align");
    using platform::formatDouble;
    SectionBoundaryPart part;
    const double rawGapCenter = (rawAlignFrames[0].maxX() + rawAlignFrames[1].minX()) * 0.5;
    for (const auto& scenario : alignScenarios) {
        const BoundaryMarkFixture fixture = makeAlignedBoundaryFixture();
        const auto drawn = reconcileMarks(fixture, {"launchers", "primary"},
                                          SectionBoundaryStyle::line, scenario.thickness);
        const auto& layers = drawn.marks;
        // The gap the marks must centre on is that of the frames with whole-point origins, worked
        // out here rather than read back from the frames placement aligned.
        const auto wholeOrigin = [](const platform::Rect& r) {
            return platform::Rect{{std::round(r.origin.x), std::round(r.origin.y)}, r.size};
        };
        const double alignedGapCenter =
            (wholeOrigin(rawAlignFrames[0]).maxX() + wholeOrigin(rawAlignFrames[1]).minX()) * 0.5;
        const double markCenter = layers.empty() ? -1.0 : layers.front().frame.midX();
        const bool ok = std::abs(markCenter - alignedGapCenter) < 0.01 &&
                        std::abs(markCenter - rawGapCenter) > 0.01;
        part.passed = part.passed && ok;
        const std::string prefix = "SECTION BOUNDARY ALIGN " + std::string(scenario.name);
        part.lines.push_back(prefix + ": thickness=" + formatDouble(scenario.thickness) +
                             " markCenter=" + formatDouble(markCenter) +
                             " alignedGapCenter=" + formatDouble(alignedGapCenter) +
                             " rawGapCenter=" + formatDouble(rawGapCenter) + " " +
                             (ok ? "OK" : "FAIL"));
        if (folder && !writePicture(part, *fixture.view, prefix, *folder,
                                    "boundary-align-" + std::string(scenario.name) + ".png")) {
            part.passed = false;
        }
    }
    return part;
}

void runSectionBoundaryMarkProbe(const ProbeRun& run) {
    if (const auto refusal = namedEvidenceFolderRefusal(run.launch, boundaryDirVariable)) {
        *run.output.out << "SECTION BOUNDARY PROBE: UNMEASURED (" << *refusal << ")\n";
        run.output.out->flush();
        run.output.endProcess(2);
        return;
    }
    std::optional<fs::path> folder;
    if (auto value = run.launch.variable(boundaryDirVariable)) {
        folder = fs::path(*value);
    }
    const SectionBoundaryPart visibility = runBoundaryVisibilityCheck(folder);
    const SectionBoundaryPart align = runBoundaryAlignCheck(folder);
    std::ostream& out = *run.output.out;
    for (const auto* part : {&visibility, &align}) {
        for (const auto& line : part->lines) {
            out << line << "\n";
        }
    }
    const bool passed = visibility.passed && align.passed;
    out << (passed ? "SECTION BOUNDARY PROBE: OK" : "SECTION BOUNDARY PROBE: FAIL") << "\n";
    out.flush();
    run.output.endProcess(passed ? 0 : 1);
}

} // namespace vorlane::probes
