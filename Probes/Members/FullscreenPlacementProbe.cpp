// The full-screen placement off-screen probe.
#include "Probes/Members/FullscreenPlacementProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Layout/FlexBox.h"
#include "Engine/Rendering/ResolvedBox.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/Images.h"
#include "Platform/UI/PngEncoding.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Rendering/RenderingProbeKit.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/ItemViewFixtures.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace vorlane::probes {

namespace FullscreenPlacementChecks {

namespace {

struct FixtureItem {
    std::string identifier;
    bool fullscreen = false;
};

const std::vector<FixtureItem>& fixture() {
    static const std::vector<FixtureItem> items{
        {"a", false}, {"b", true}, {"c", false}, {"d", true}};
    return items;
}

constexpr double itemSide = 44;
constexpr double itemGap = 6;
constexpr double canvasInset = 10;
constexpr int canvasHeight = 64;
// The icon every fixture view shows, from the kit's own artwork.
constexpr std::string_view iconName = "macwindow";

} // namespace

std::vector<std::string> arrangedIdentities(FullscreenPlacement mode) {
    const auto arranged = arrangeBySection(
        mode, fixture(), [](const FixtureItem&) { return std::string(builtin::primarySection); },
        [](const FixtureItem& item) { return item.fullscreen; });
    std::vector<std::string> identifiers;
    for (const auto& item : arranged) {
        identifiers.push_back(item.identifier);
    }
    return identifiers;
}

std::vector<std::string> expectedIdentities(FullscreenPlacement mode) {
    switch (mode) {
    case FullscreenPlacement::inPlace:
        return {"a", "b", "c", "d"};
    case FullscreenPlacement::gatherTrailing:
        return {"a", "c", "b", "d"};
    case FullscreenPlacement::gatherLeading:
        return {"b", "d", "a", "c"};
    }
    return {};
}

PlacedRow layOutRow(const std::vector<std::pair<std::string, double>>& widths) {
    PlacedRow row;
    double x = 0;
    for (std::size_t index = 0; index < widths.size(); ++index) {
        if (index > 0) {
            x += widths[index - 1].second + itemGap;
        }
        row.placed.emplace_back(widths[index].first, x);
        row.extent = x + widths[index].second;
    }
    return row;
}

namespace {

CodableColor itemColor(bool fullscreen) {
    return fullscreen ? CodableColor{1.0, 0.584, 0.0, 1.0} : CodableColor{0.0, 0.478, 1.0, 1.0};
}

driving::FixtureItemView makePlacementItemView(const std::string& name, bool fullscreen) {
    driving::FixtureItem described;
    described.identity = ItemIdentity{"probe.fsplace." + name};
    if (fullscreen) {
        described.traits.insert("signify:fullscreen");
    }
    described.section = std::string(builtin::primarySection);
    described.measurer = inspection::leafMeasurer(mainScreenBackingScale());
    described.fillCornerRadius = 6;
    described.imageSlot = itemSide;
    described.drawsLegibilityFill = true;
    described.resolveImage = [](const ImageRef&) {
        return platform::Symbols::image(std::string(iconName), itemSide, 1.0);
    };
    driving::FixtureItemView made(std::move(described));
    const auto view = made.asView();
    view->setFrame({{0, 0}, {itemSide, itemSide}});
    FlexBox box;
    box.children.push_back(FlexChild{
        0, FlexContent::leaf(Leaf::image(ImageRef::systemSymbol(std::string(iconName))))});
    BoxDecoration decoration;
    decoration.restFill = itemColor(fullscreen);
    decoration.background = decoration.restFill;
    decoration.opacity = 1;
    made.applyBox(ResolvedBox{box, decoration, std::nullopt, std::nullopt});
    view->layoutSubtreeIfNeeded();
    return made;
}

// One premultiplied pixel over another.
std::uint32_t over(std::uint32_t top, std::uint32_t bottom) {
    const std::uint32_t alpha = top >> 24;
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 24; shift += 8) {
        const std::uint32_t t = (top >> shift) & 0xFF;
        const std::uint32_t b = (bottom >> shift) & 0xFF;
        out |= std::min<std::uint32_t>(255, t + (b * (255 - alpha) + 127) / 255) << shift;
    }
    return out;
}

std::string listText(const std::vector<std::string>& identifiers) {
    return quotedTexts(identifiers);
}

// Draws each mode's arrangement into the folder, printing one line for each picture written.
void renderPlacementPNGs(ProbeReport& report, const std::filesystem::path& folder) {
    const std::vector<std::pair<std::string, FullscreenPlacement>> modes{
        {"00-inPlace", FullscreenPlacement::inPlace},
        {"01-gatherTrailing", FullscreenPlacement::gatherTrailing},
        {"02-gatherLeading", FullscreenPlacement::gatherLeading}};
    std::map<std::string, bool> flags;
    for (const auto& item : fixture()) {
        flags[item.identifier] = item.fullscreen;
    }
    for (const auto& [label, mode] : modes) {
        const auto order = arrangedIdentities(mode);
        std::vector<std::pair<std::string, std::shared_ptr<platform::View>>> views;
        std::vector<std::pair<std::string, double>> widths;
        for (const auto& identifier : order) {
            auto view = makePlacementItemView(identifier, flags[identifier]).asView();
            widths.emplace_back(identifier, view->frame().width());
            views.emplace_back(identifier, std::move(view));
        }
        const auto row = layOutRow(widths);
        auto canvas = platform::Bitmap::blank(static_cast<int>(row.extent + 2 * canvasInset),
                                              canvasHeight, 1);
        if (canvas.isEmpty()) {
            continue;
        }
        std::fill(canvas.pixels.begin(), canvas.pixels.end(), 0xFF1F1F1Fu);
        for (std::size_t index = 0; index < views.size(); ++index) {
            const auto& view = views[index].second;
            view->setFrame(
                {{row.placed[index].second + canvasInset, canvasInset}, {itemSide, itemSide}});
            const auto drawn = inspection::drawingOf(*view);
            const int left = static_cast<int>(std::lround(view->frame().minX()));
            // The view's bottom edge stands `canvasInset` above the canvas's; rows run from the
            // top.
            const int top = canvasHeight - static_cast<int>(canvasInset) - drawn.height;
            for (int y = 0; y < drawn.height; ++y) {
                for (int x = 0; x < drawn.width; ++x) {
                    const int cx = left + x;
                    const int cy = top + y;
                    if (cx >= 0 && cy >= 0 && cx < canvas.width && cy < canvas.height) {
                        canvas.setPixel(cx, cy, over(drawn.pixel(x, y), canvas.pixel(cx, cy)));
                    }
                }
            }
        }
        const auto png = platform::pngBytes(canvas);
        const auto written = png ? writeProbeEvidence(folder, label + ".png", *png) : std::nullopt;
        if (!written) {
            continue;
        }
        std::string frames;
        for (const auto& [identifier, x] : row.placed) {
            frames += (frames.empty() ? "" : ",") + identifier + "@" + platform::formatDouble(x);
        }
        report.fact(std::string(tag) + " PNG: mode=" + rawValue(mode) +
                    " order=" + listText(order) + " frames=" + frames +
                    " extent=" + platform::formatDouble(row.extent) + " file=" + written->string());
    }
}

} // namespace

} // namespace FullscreenPlacementChecks

void runFullscreenPlacementProbe(const ProbeRun& run) {
    using namespace FullscreenPlacementChecks;
    platform::assertMainThread("FullscreenPlacementOffscreenProbe.run");
    ProbeReport report(run.output);
    const auto folder = probeEvidenceFolder(run.launch, fullscreenPlacementFolderVariable,
                                            "vorlane-fullscreen-placement-");
    if (!folder.folder) {
        report.endWith("UNMEASURED " + std::string(tag) +
                           " unmeasured=every-leg reason=" + folder.missingReason(),
                       2);
        return;
    }
    bool ok = true;
    std::string lines;
    for (const auto mode : allFullscreenPlacements()) {
        const auto order = arrangedIdentities(mode);
        ok = ok && order == expectedIdentities(mode);
        lines += (lines.empty() ? "" : "; ") + rawValue(mode) + " order=" + listText(order);
    }
    renderPlacementPNGs(report, *folder.folder);
    report.endWith(std::string(ok ? "OK " : "FAIL ") + std::string(tag) + " " + lines, ok ? 0 : 1);
}

} // namespace vorlane::probes
