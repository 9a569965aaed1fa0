// The override label bound probe.
#include "Probes/DragGeometry/OverrideLabelBoundProbe.h"

#include "Engine/Layout/Leaf.h"
#include "Engine/Look/RenderOverride.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/Text.h"
#include "Probes/Seam/BarReadings.h"

#include <array>
#include <cstdint>
#include <memory>

namespace vorlane::probes {

namespace {

constexpr std::size_t labelCap = 64;
constexpr double slack = 40.0;
constexpr std::string_view labelBoundTag = "RENDER-OVERRIDE-LABEL";
// "safe", RIGHT-TO-LEFT OVERRIDE, "txt", POP DIRECTIONAL FORMATTING, ".exe": a name that reads
// as a text file while it is an executable.
constexpr std::string_view disguisedLabel = "safe\xE2\x80\xAEtxt\xE2\x80\xAC.exe";
constexpr std::string_view expectedStripped = "safetxt.exe";

constexpr std::array<char32_t, 12> bidiControlScalars = {
    0x200E, 0x200F, 0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069, 0x061C,
};

// The scalar that starts at `at` and its length in bytes; a byte that starts no well-formed
// sequence reads as a scalar outside the set, one byte long.
std::pair<char32_t, std::size_t> scalarAt(std::string_view text, std::size_t at) {
    constexpr char32_t none = 0xFFFD;
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    std::size_t length = 0;
    char32_t scalar = 0;
    if (lead < 0x80) {
        return {lead, 1};
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        scalar = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        scalar = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        scalar = lead & 0x07;
    } else {
        return {none, 1};
    }
    if (at + length > text.size()) {
        return {none, 1};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return {none, 1};
        }
        scalar = (scalar << 6) | (byte(at + i) & 0x3F);
    }
    return {scalar, length};
}

std::string labelBoundQuoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

OverrideLabelBoundResult failed(const std::string& text) {
    return {false, "FAIL " + std::string(labelBoundTag) + " " + text};
}

std::optional<std::string> appliedLabel(const std::string& label) {
    RenderAttributes base;
    base.label = "placeholder";
    base.opacity = 1.0;
    RenderOverride override;
    override.label = label;
    return override.apply(base).label;
}

} // namespace

bool containsBidiControlScalar(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto [scalar, length] = scalarAt(text, at);
        for (const char32_t control : bidiControlScalars) {
            if (scalar == control) {
                return true;
            }
        }
        at += length;
    }
    return false;
}

OverrideLabelBoundResult
checkOverrideLabelBound(const std::function<double(const std::string&)>& width) {
    using platform::formatDouble;
    const std::string raw(400, 'm');
    const std::string capText(labelCap, 'm');

    const auto capped = appliedLabel(raw);
    if (!capped) {
        return failed("leg A: apply dropped the label entirely, expected a sanitized string");
    }
    const double sanitizedWidth = width(*capped);
    const double capWidth = width(capText);
    if (capWidth + slack < sanitizedWidth) {
        return failed("leg A: sanitized width " + formatDouble(sanitizedWidth) +
                      " exceeds cap width " + formatDouble(capWidth) + " + " + formatDouble(slack) +
                      "pt slack");
    }

    const double rawWidth = width(raw);
    if (rawWidth <= capWidth + capWidth) {
        return failed("leg B: raw 400-char width " + formatDouble(rawWidth) +
                      " is not far past cap width " + formatDouble(capWidth) +
                      "; the negative control is not discriminating");
    }

    const auto stripped = appliedLabel(std::string(disguisedLabel));
    if (!stripped) {
        return failed("leg C: apply dropped the label entirely");
    }
    if (containsBidiControlScalar(*stripped)) {
        return failed("leg C: a bidi control/isolate scalar survived into " +
                      labelBoundQuoted(*stripped));
    }
    if (*stripped != expectedStripped) {
        return failed("leg C: expected " + labelBoundQuoted(expectedStripped) +
                      " with the override pair removed, got " + labelBoundQuoted(*stripped));
    }

    const std::string cap = std::to_string(labelCap);
    return {true, "OK " + std::string(labelBoundTag) + " cap=" + cap + " sanitizedWidth=" +
                      formatDouble(sanitizedWidth) + "pt capWidth=" + formatDouble(capWidth) +
                      "pt rawWidth(400 chars, uncapped)=" + formatDouble(rawWidth) + "pt slack=" +
                      formatDouble(slack) + "pt; a 400-character label sanitizes to " +
                      formatDouble(sanitizedWidth) + "pt, at or under the " + cap +
                      "-character cap's own " + formatDouble(capWidth) +
                      "pt plus slack, far under its " + formatDouble(rawWidth) +
                      "pt uncapped width (leg B), and a bidi RLO/PDF override pair strips to " +
                      labelBoundQuoted(*stripped) + " with no control scalar surviving (leg C)"};
}

void runOverrideLabelBoundProbe(const ProbeRun& run) {
    platform::assertMainThread("OverrideLabelBoundProbe.run");
    const auto measurer = inspection::leafMeasurer(2.0);
    const std::function<double(const std::string&)> width = [&measurer](const std::string& text) {
        return measurer->extent(Leaf::label(text), Axis::row).side(1.0, true);
    };
    const auto result = checkOverrideLabelBound(width);
    std::ostream& out = *run.output.out;
    out << result.line << "\n";
    out.flush();
    run.output.endProcess(result.passed ? 0 : 1);
}

} // namespace vorlane::probes
