// The group surface picker probe: three item views drawn off screen, written and read back.
#include "Probes/Layout/GroupSurfacePickerRenderProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Layout/FlexBox.h"
#include "Engine/Look/RenderAttributes.h"
#include "Engine/Rendering/ResolvedBox.h"
#include "Hosting/Interaction/GroupAppearanceStrategy.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Layer.h"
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
#include <cstdlib>
#include <utility>

namespace vorlane::probes {

namespace GroupSurfacePicker {

namespace {

constexpr std::string_view surfaceStrategyID = "app.vorlane.groups.appearance.surface";
constexpr std::string_view outlineStrategyID = "app.vorlane.groups.appearance.outline";
// The edge is looked for within this many points of the border.
constexpr double edgeBand = 2;

int channelByte(double value) {
    return static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

platform::SRGBColor srgbOf(const CodableColor& color) {
    return platform::SRGBColor{color.red, color.green, color.blue, color.alpha};
}

int channelSum(const Rgb& color) {
    return color.red + color.green + color.blue;
}

std::string joined(const std::vector<std::string>& texts) {
    std::string line;
    for (const auto& text : texts) {
        if (!line.empty()) {
            line += ",";
        }
        line += text;
    }
    return line;
}

} // namespace

CodableColor background() {
    return CodableColor{0.12, 0.12, 0.12, 1.0};
}

CodableColor solidColor() {
    return CodableColor{0.85, 0.25, 0.35, 1.0};
}

const std::vector<Case>& cases() {
    static const std::vector<Case> all = [] {
        SettingsBag solid;
        solid.values.emplace(std::string(GroupSurfaceKnob::choiceKey),
                             SettingsValue::text("solid"));
        solid.values.emplace(std::string(GroupSurfaceKnob::colorKey),
                             SettingsValue::text(solidColor().settingsToken()));
        SettingsBag off;
        off.values.emplace(std::string(GroupSurfaceKnob::choiceKey),
                           SettingsValue::text("no-surface"));
        return std::vector<Case>{{std::string(unsetCase), SettingsBag::empty()},
                                 {std::string(solidCase), std::move(solid)},
                                 {std::string(offCase), std::move(off)}};
    }();
    return all;
}

std::string caseIdentity(std::string_view caseName) {
    return "group:usergroup." + std::string(caseName);
}

platform::Bitmap solidBitmap(const CodableColor& color, double width, double height) {
    const int columns = std::max(0, static_cast<int>(width));
    const int rows = std::max(0, static_cast<int>(height));
    platform::Bitmap bitmap = platform::Bitmap::blank(columns, rows, 1.0);
    const std::uint32_t pixel = 0xFF000000u |
                                static_cast<std::uint32_t>(channelByte(color.red)) << 16 |
                                static_cast<std::uint32_t>(channelByte(color.green)) << 8 |
                                static_cast<std::uint32_t>(channelByte(color.blue));
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), pixel);
    return bitmap;
}

RenderedCase renderCase(const SettingsBag& bag, const std::string& identity,
                        const CodableColor& ground) {
    platform::assertMainThread("GroupSurfacePicker.renderCase");
    const platform::Rect frame{{0, 0}, {width, height}};
    const platform::Bitmap behind = solidBitmap(ground, width, height);

    driving::FixtureItem parameters;
    parameters.identity = ItemIdentity{identity};
    parameters.section = std::string(builtin::primarySection);
    parameters.fillCornerRadius = 6;
    parameters.imageSlot = 32;
    parameters.drawsLegibilityFill = true;
    parameters.readBackgroundPixels = [behind](platform::Rect) {
        return std::optional<platform::Bitmap>(behind);
    };
    parameters.measurer = inspection::leafMeasurer(mainScreenBackingScale());
    RenderedCase rendered;
    driving::FixtureItemView item(std::move(parameters));
    rendered.view = item.asView();
    item.setFrame(frame);

    platform::PanelStyle style;
    style.opaque = false;
    rendered.window = std::make_shared<platform::Panel>(style, frame);
    rendered.window->contentView()->addSubview(rendered.view);

    RenderAttributes attributes;
    attributes.image = ImageRef::systemSymbol("macwindow");
    const auto fallback = std::make_shared<OutlineGroupAppearanceStrategy>(
        std::string(outlineStrategyID), OutlineGroupAppearanceStrategy::defaultColor(), 1.0);
    const GroupSurfaceAppearanceStrategy strategy(
        std::string(surfaceStrategyID), [bag](const std::string&) { return bag; }, fallback);
    const RenderAttributes decorated = strategy.decorate(attributes, identity);

    ResolvedBox box;
    box.decoration.restFill = decorated.background;
    box.decoration.background = decorated.background;
    box.decoration.border = decorated.border;
    box.decoration.opacity = 1;
    item.applyBox(box);
    item.layoutSubtreeIfNeeded();
    return rendered;
}

std::optional<platform::Bitmap> casePicture(platform::View& view, const CodableColor& ground) {
    platform::assertMainThread("GroupSurfacePicker.casePicture");
    const platform::Rect bounds = view.bounds();
    if (!(bounds.size.width > 0) || !(bounds.size.height > 0) || !view.layer()) {
        return std::nullopt;
    }
    view.layer()->setBackgroundColor(srgbOf(ground));
    const double scale = view.host() ? view.host()->backingScale() : 1.0;
    platform::Bitmap drawn = view.snapshot(bounds, scale > 0 ? scale : 1.0);
    if (drawn.isEmpty()) {
        return std::nullopt;
    }
    return drawn;
}

std::optional<std::filesystem::path> writeCaseSnapshot(const platform::Bitmap& picture,
                                                       std::string_view caseName,
                                                       const std::filesystem::path& folder) {
    const auto png = platform::pngBytes(picture);
    if (!png) {
        return std::nullopt;
    }
    return writeProbeEvidence(folder, std::string(caseName) + ".png", *png);
}

EvidenceFolder evidenceFolder(const ProbeLaunch& launch) {
    if (const auto named = launch.variable(groupSurfacePickerDirVariable)) {
        // An empty or relative value is refused before anything is drawn, so no picture lands
        // in the working folder. A folder that is not there is no refusal: every picture's
        // write fails there and the run reports how few it wrote.
        if (auto refusal = relativeEvidenceFolderRefusal(launch, groupSurfacePickerDirVariable)) {
            return {std::nullopt, std::move(*refusal)};
        }
        return {std::filesystem::path(*named), {}};
    }
    const auto made = probeEvidenceFolder(launch, groupSurfacePickerDirVariable, "group-surface");
    return {made.folder, made.refusal};
}

Rgb rgbOf(const CodableColor& color) {
    return {channelByte(color.red), channelByte(color.green), channelByte(color.blue)};
}

Rgb rgbOfPixel(std::uint32_t argb) {
    const int alpha = platform::alphaOf(argb);
    if (alpha == 0) {
        return {};
    }
    const auto straight = [alpha](int premultiplied) {
        return std::min(255, static_cast<int>(std::lround(premultiplied * 255.0 / alpha)));
    };
    return {straight(platform::redOf(argb)), straight(platform::greenOf(argb)),
            straight(platform::blueOf(argb))};
}

std::optional<SurfaceReading> readSurface(const platform::Bitmap& picture) {
    if (picture.isEmpty() ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height) {
        return std::nullopt;
    }
    const int band = std::max(1, static_cast<int>(std::ceil(edgeBand * picture.scale)));
    const int midX = picture.width / 2;
    const int midY = picture.height / 2;
    std::optional<Rgb> edge;
    const auto consider = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) {
            return;
        }
        const Rgb seen = rgbOfPixel(picture.pixel(x, y));
        if (!edge || channelSum(seen) > channelSum(*edge)) {
            edge = seen;
        }
    };
    for (int step = 0; step < band; ++step) {
        consider(step, midY);
        consider(picture.width - 1 - step, midY);
        consider(midX, step);
        consider(midX, picture.height - 1 - step);
    }
    return SurfaceReading{*edge, rgbOfPixel(picture.pixel(midX, midY))};
}

bool sameColor(const Rgb& a, const Rgb& b) {
    return std::abs(a.red - b.red) <= 1 && std::abs(a.green - b.green) <= 1 &&
           std::abs(a.blue - b.blue) <= 1;
}

bool unsetDrawsOutline(const SurfaceReading& reading, const Rgb& ground) {
    return !sameColor(reading.edge, ground) && channelSum(reading.edge) > channelSum(ground) &&
           sameColor(reading.interior, ground);
}

bool solidDrawsItsFill(const SurfaceReading& reading, const Rgb& fill) {
    return std::abs(reading.interior.red - fill.red) <= 3 &&
           std::abs(reading.interior.green - fill.green) <= 3 &&
           std::abs(reading.interior.blue - fill.blue) <= 3;
}

bool offDrawsNeither(const SurfaceReading& reading, const Rgb& ground) {
    return sameColor(reading.edge, ground) && sameColor(reading.interior, ground);
}

std::string rgbText(const Rgb& color) {
    return std::to_string(color.red) + "," + std::to_string(color.green) + "," +
           std::to_string(color.blue);
}

std::string readingText(const SurfaceReading& reading) {
    return "edge=" + rgbText(reading.edge) + " interior=" + rgbText(reading.interior);
}

std::string finalLine(const std::vector<std::filesystem::path>& written,
                      const std::vector<std::string>& failedCriteria) {
    const bool passed = written.size() == cases().size() && failedCriteria.empty();
    std::vector<std::string> paths;
    for (const auto& path : written) {
        paths.push_back(path.string());
    }
    std::string line = std::string(passed ? "OK" : "FAIL") + " " + std::string(tag) +
                       " wrote=" + std::to_string(written.size()) + "/" +
                       std::to_string(cases().size()) + " paths=" + joined(paths);
    if (!failedCriteria.empty()) {
        line += " failed=" + joined(failedCriteria);
    }
    return line;
}

} // namespace GroupSurfacePicker

void runGroupSurfacePickerRenderProbe(const ProbeRun& run) {
    using namespace GroupSurfacePicker;
    platform::assertMainThread("runGroupSurfacePickerRenderProbe");
    ProbeReport report(run.output);
    const EvidenceFolder evidence = evidenceFolder(run.launch);
    if (!evidence.refusal.empty()) {
        report.finishUnmeasured(tag, evidence.refusal);
        return;
    }
    const CodableColor ground = background();
    const Rgb groundBytes = rgbOf(ground);
    std::vector<std::filesystem::path> written;
    for (const Case& c : cases()) {
        const RenderedCase rendered = renderCase(c.bag, caseIdentity(c.name), ground);
        const auto picture = casePicture(*rendered.view, ground);
        const auto reading = picture ? readSurface(*picture) : std::nullopt;
        if (!reading) {
            report.criterion(c.name, false, "no picture could be drawn");
        } else if (c.name == unsetCase) {
            report.criterion(c.name, unsetDrawsOutline(*reading, groundBytes),
                             readingText(*reading) + " ground=" + rgbText(groundBytes));
        } else if (c.name == solidCase) {
            const Rgb fill = rgbOf(solidColor());
            report.criterion(c.name, solidDrawsItsFill(*reading, fill),
                             readingText(*reading) + " want=" + rgbText(fill));
        } else {
            report.criterion(c.name, offDrawsNeither(*reading, groundBytes),
                             readingText(*reading) + " ground=" + rgbText(groundBytes));
        }
        if (picture && evidence.folder) {
            if (auto path = writeCaseSnapshot(*picture, c.name, *evidence.folder)) {
                written.push_back(std::move(*path));
            }
        }
    }
    const std::string line = finalLine(written, report.failures());
    report.endWith(line, line.starts_with("OK") ? 0 : 1);
}

} // namespace vorlane::probes
