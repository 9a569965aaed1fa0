// The preview badge probe.
#include "Probes/DragGeometry/PreviewBadgeProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Look/BadgeLookDeclaration.h"
#include "Engine/Look/CodableBadge.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Images.h"
#include "Platform/UI/PngEncoding.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Rendering/BadgeProbeItems.h"
#include "Probes/Rendering/RenderingProbeKit.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/ItemViewFixtures.h"
#include "Probes/Seam/LentViewReadings.h"

#include <memory>
#include <utility>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;
using End = BadgeCorner::AxisEnd;

constexpr double barItemSide = 36;
constexpr double previewWidths[] = {470, 250};
constexpr double previewAspect = 0.64;

std::string whole(double value) {
    return std::to_string(static_cast<long long>(value));
}

std::string_view arrangementName(BadgeArrangement arrangement) {
    return arrangement == BadgeArrangement::corner ? "corner" : "line";
}

CodableBadge probeBadge(std::string kind) {
    return CodableBadge(BadgeCorner{End::end, End::end}, false, std::move(kind),
                        CodableBadge::Value::text("3"), BadgeLookDeclaration(BadgeLook::value));
}

driving::FixtureItemView makeChip(std::string identity, const CodableBadge& badge, double width,
                                  double height, double slot, std::optional<double> previewWidth,
                                  BadgeArrangement arrangement, bool withCloseChip) {
    driving::FixtureItem p;
    p.identity = ItemIdentity{std::move(identity)};
    p.section = std::string(builtin::primarySection);
    p.measurer = inspection::leafMeasurer(mainScreenBackingScale());
    p.fillCornerRadius = 6;
    p.imageSlot = slot;
    p.previewWidth = previewWidth;
    p.hoverEffect = HoverEffect::standard;
    p.drawsLegibilityFill = true;
    p.badgeSize = BadgeDraw::BadgeSize::medium;
    p.badgeArrangement = arrangement;
    p.resolveImage = [slot](const ImageRef&) { return platform::Symbols::image("app", slot, 1.0); };
    // Shown for the picture only: nothing is closed.
    p.closeChip = withCloseChip;
    driving::FixtureItemView made(std::move(p));
    const auto view = made.asView();
    FlexBox box;
    box.children.push_back(
        FlexChild{0, FlexContent::leaf(Leaf::image(ImageRef::systemSymbol("app")))});
    BoxDecoration decoration;
    decoration.opacity = 1;
    decoration.badges = {badge};
    made.applyBox(ResolvedBox{box, decoration, std::nullopt, std::nullopt});
    view->setFrame({{0, 0}, {width, height}});
    view->layoutSubtreeIfNeeded();
    return made;
}

std::shared_ptr<platform::View> makeHost(platform::Size size, std::shared_ptr<platform::View> chip,
                                         platform::Point at) {
    auto host = makeWhiteCanvas(size);
    chip->setFrame({at, chip->frame().size});
    host->addSubview(std::move(chip));
    return host;
}

} // namespace

std::string previewBadgeMeasureLine(std::string_view fileName, const PreviewBadgeMeasure& m) {
    using platform::formatDouble;
    return "PREVIEW-BADGE: " + std::string(fileName) + " badgeSide=" + formatDouble(m.badgeSide) +
           "pt chipSide=" + formatDouble(m.chipSide) + "pt gap=" + formatDouble(m.gap) +
           "pt sameSize=" + (m.sameSize ? "true" : "false");
}

bool writePreviewBadgeImage(std::ostream& out, platform::View& view, const fs::path& folder,
                            std::string_view fileName) {
    view.layoutSubtreeIfNeeded();
    const platform::Rect bounds = view.bounds();
    const platform::Bitmap bitmap = bounds.width() > 0 && bounds.height() > 0
                                        ? view.snapshot(bounds, mainScreenBackingScale())
                                        : platform::Bitmap{};
    if (bitmap.isEmpty()) {
        out << "PREVIEW-BADGE: image=none (" << fileName << ")\n";
        return false;
    }
    const auto png = platform::pngBytes(bitmap);
    if (!png) {
        return false;
    }
    // A failed write says so rather than naming a file that is not there; the picture was
    // rendered all the same, which is all the verdict asks.
    const auto written = writeProbeEvidence(folder, fileName, *png);
    if (!written) {
        out << "PREVIEW-BADGE: image=none (write failed: " << fileName << ")\n";
        return true;
    }
    out << "PREVIEW-BADGE: image=" << written->string() << " size=" << whole(bounds.width()) << "x"
        << whole(bounds.height()) << "\n";
    return true;
}

bool renderBarItemBadge(std::ostream& out, const fs::path& folder) {
    auto chip = makeChip("bar-item", probeBadge("probe.baritem"), barItemSide, barItemSide,
                         barItemSide, std::nullopt, BadgeArrangement::corner, false);
    auto host = makeHost({76, 76}, chip.asView(), {20, 20});
    return writePreviewBadgeImage(out, *host, folder, "bar-item-badge.png");
}

bool renderPreviewBadge(std::ostream& out, const fs::path& folder, BadgeArrangement arrangement,
                        double width) {
    const double height = width * previewAspect;
    const std::string fileName =
        std::string(arrangement == BadgeArrangement::corner ? "preview-before-"
                                                            : "preview-after-") +
        whole(width) + ".png";
    auto chip =
        makeChip("preview-" + std::string(arrangementName(arrangement)),
                 probeBadge("probe.preview"), width, height, width, width, arrangement, true);
    // As a pointer entering it would: hovered, fill re-applied, marquee started, close chip shown.
    chip.setHovered(true);
    chip.layoutSubtreeIfNeeded();
    const auto badges = inspection::placedBadgeFrames(chip.view());
    if (badges.empty()) {
        out << "PREVIEW-BADGE: FAIL no placed badge (" << fileName << ")\n";
        return false;
    }
    const platform::Rect badge = badges.front();
    PreviewBadgeMeasure measure;
    measure.badgeSide = badge.height();
    double closeMinX = -1;
    if (const auto frame = inspection::closeChipFrame(chip.view())) {
        measure.chipSide = frame->height();
        closeMinX = frame->minX();
    }
    measure.gap = closeMinX - badge.maxX();
    measure.sameSize = measure.badgeSide == measure.chipSide;
    out << previewBadgeMeasureLine(fileName, measure) << "\n";

    auto host = makeHost({width + 40, height + 60}, chip.asView(), {20, 40});
    auto caption = std::make_shared<platform::Label>();
    caption->setFontSize(10);
    caption->setTextColor(platform::SRGBColor{0, 0, 0, 1});
    caption->setText(std::string(arrangementName(arrangement)) + " width=" + whole(width) +
                     " badge=" + whole(measure.badgeSide) + " chip=" + whole(measure.chipSide) +
                     " gap=" + whole(measure.gap));
    caption->setFrame({{8, 8}, caption->fittingSize()});
    host->addSubview(caption);
    return writePreviewBadgeImage(out, *host, folder, fileName);
}

void runPreviewBadgeProbe(const ProbeRun& run) {
    platform::assertMainThread("PreviewBadgeProbe.run");
    std::ostream& out = *run.output.out;
    const auto folder = run.launch.variable(previewBadgeDirVariable);
    if (!folder) {
        out << "PREVIEW-BADGE PROBE: UNMEASURED no " << previewBadgeDirVariable << "\n";
        out.flush();
        run.output.endProcess(2);
        return;
    }
    bool ok = renderBarItemBadge(out, *folder);
    for (const double width : previewWidths) {
        ok = renderPreviewBadge(out, *folder, BadgeArrangement::corner, width) && ok;
        ok = renderPreviewBadge(out, *folder, BadgeArrangement::line, width) && ok;
    }
    out << (ok ? "PREVIEW-BADGE PROBE: OK" : "PREVIEW-BADGE PROBE: FAIL") << "\n";
    out.flush();
    run.output.endProcess(ok ? 0 : 1);
}

} // namespace vorlane::probes
