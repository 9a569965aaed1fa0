// The icon density check.
#include "Probes/Marks/IconDensityProbe.h"

#include "Platform/Applications/DesktopEntryDirectory.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/Images.h"
#include "Probes/Seam/BarReadings.h"

#include <iostream>
#include <utility>

namespace vorlane::probes {

std::optional<IconDensitySubject>
iconDensitySubject(const std::vector<platform::RunningApplication>& running,
                   const platform::ApplicationDirectory& applications) {
    for (const auto& application : running) {
        if (application.activationPolicy != platform::ActivationPolicy::regular ||
            !application.bundleID) {
            continue;
        }
        const auto entry = applications.lookup(*application.bundleID);
        if (!entry || !entry->icon || entry->icon->path.empty()) {
            continue;
        }
        auto icon = platform::Images::fromFile(entry->icon->path, iconDensityReadScale);
        if (!icon || !inspection::iconNeedsCrop(*icon)) {
            continue;
        }
        return IconDensitySubject{*application.bundleID, std::move(*icon)};
    }
    return std::nullopt;
}

platform::Image makeFullBleedImage(double side) {
    const int pixels = static_cast<int>(side * 2);
    platform::Bitmap bitmap = platform::Bitmap::blank(pixels, pixels, 2.0);
    for (auto& pixel : bitmap.pixels) {
        pixel = 0xFF000000u;
    }
    return platform::Image(std::move(bitmap));
}

std::string iconSizeText(platform::Size size) {
    return "(" + platform::formatDouble(size.width) + ", " + platform::formatDouble(size.height) +
           ")";
}

std::optional<std::string> iconBackingFailure(double pointWidth, int pixelWidth, int pixelHeight) {
    const double density = double(pixelWidth) / pointWidth;
    // A width of no points gives no number, which is below the floor too.
    if (!(density >= iconDensityFloor)) {
        return "FAIL: density (CGImage.width/size.width = " + platform::formatDouble(density) +
               ") below the " + platform::formatDouble(iconDensityFloor) + "x retina floor";
    }
    if (pixelWidth > iconRenderPixelCap || pixelHeight > iconRenderPixelCap) {
        return "FAIL: backing CGImage " + std::to_string(pixelWidth) + "x" +
               std::to_string(pixelHeight) + " exceeds the " +
               platform::formatDouble(iconRenderPixelCap) + " render pixel cap";
    }
    return std::nullopt;
}

void runIconDensityProbe(const ProbeRun& run) {
    platform::assertMainThread("IconDensityProbe.run");
    ProbeReport report(run.output);
    std::shared_ptr<platform::ApplicationDirectory> applications = run.applications;
    if (!applications) {
        applications = platform::DesktopEntryDirectory::fromEnvironment();
    }
    const auto subject =
        run.desktop.workspace && applications
            ? iconDensitySubject(run.desktop.workspace->runningApplications(), *applications)
            : std::nullopt;
    if (!subject) {
        report.endWith(iconDensityNoSubjectLine, 1);
        return;
    }
    std::cerr << "icon-density probe: probing " << subject->bundleID << "'s icon, logical size "
              << iconSizeText(subject->icon.size()) << '\n'
              << std::flush;

    const ImageRef subjectKey = ImageRef::hostImage(std::string(iconDensitySubjectToken));
    const platform::Image trimmed = inspection::normalizedIcon(subjectKey, subject->icon);
    const platform::Image repeated = inspection::normalizedIcon(subjectKey, subject->icon);
    if (!(trimmed == repeated)) {
        report.endWith("FAIL: a repeat normalized(_:_:) call on the same ImageRef returned a "
                       "different instance, not a cache hit",
                       1);
        return;
    }

    const std::size_t entriesBefore = inspection::normalizedIconCacheEntries();
    const platform::Image fullBleed = makeFullBleedImage(64);
    const platform::Image fullBleedResult = inspection::normalizedIcon(
        ImageRef::hostImage(std::string(iconDensityFullBleedToken)), fullBleed);
    if (!(fullBleedResult == fullBleed)) {
        report.endWith("FAIL: a full-bleed (already opaque-to-canvas) input was not returned as "
                       "the caller's own instance",
                       1);
        return;
    }
    if (inspection::normalizedIconCacheEntries() != entriesBefore) {
        report.endWith("FAIL: a no-op (full-bleed) result grew the cache, which should skip it", 1);
        return;
    }

    if (trimmed.isNull()) {
        report.endWith("FAIL: trimmed image yielded no CGImage to measure density from", 1);
        return;
    }
    const platform::Bitmap& backing = trimmed.bitmap();
    const platform::Size size = trimmed.size();
    std::cerr << "icon-density probe: trimmed size " << iconSizeText(size) << ", backing CGImage "
              << backing.width << "x" << backing.height << ", density "
              << platform::formatDouble(double(backing.width) / size.width) << ", render pixel cap "
              << platform::formatDouble(iconRenderPixelCap) << '\n'
              << std::flush;
    // The same readings on standard output, where the lane sees what the verdict judged.
    report.fact("icon-density: readings trimmed=" + iconSizeText(size) +
                " backing=" + std::to_string(backing.width) + "x" + std::to_string(backing.height) +
                " density=" + platform::formatDouble(double(backing.width) / size.width));
    if (const auto failure = iconBackingFailure(size.width, backing.width, backing.height)) {
        report.endWith(*failure, 1);
        return;
    }
    report.endWith("OK", 0);
}

} // namespace vorlane::probes
