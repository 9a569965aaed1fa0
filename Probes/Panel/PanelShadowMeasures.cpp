// The panel shadow probe's measures, texts, simulated window server and verdict.
#include "Probes/Panel/PanelShadowMeasures.h"

#include "Probes/Kit/ProbeReport.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vorlane::probes {

namespace {

std::string truncatedText(double value) {
    return std::to_string(static_cast<long long>(std::trunc(value)));
}

// One decimal loses nothing here: shadowReachOf fills the sizes from whole pixel counts, so a
// below reach is whole and a side reach is a multiple of 0.5. The shadow probe's leg G relies on
// this when it compares two reaches by their texts.
std::string reachText(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

// Meant for a measure with no reach. The stage's reason comes first, so "unreadable" is left for a
// capture that was tried and gave no picture.
std::string notReadText(const ShadowMeasure& measure) {
    return measure.unmeasuredReason ? "unmeasured(" + *measure.unmeasuredReason + ")"
                                    : std::string("unreadable");
}

// A premultiplied 0xAARRGGBB word as RGBA bytes, its alpha (and so its colour) times `alpha`.
void putPixel(std::uint8_t* rgba, std::uint32_t argb, double alpha) {
    // The mask keeps the lowest byte, so callers shift a channel down without masking it. `alpha`
    // must lie in 0 to 1, or the rounded product could leave the range of a byte. A channel of 200
    // at alpha 0.5 gives 100.
    const auto scaled = [alpha](std::uint32_t channel) {
        return static_cast<std::uint8_t>(std::lround(double(channel & 0xFFu) * alpha));
    };
    rgba[0] = scaled(argb >> 16);
    rgba[1] = scaled(argb >> 8);
    rgba[2] = scaled(argb);
    rgba[3] = scaled(argb >> 24);
}

platform::CapturedImage pictureOf(const platform::Bitmap& drawn, double alpha) {
    platform::CapturedImage image;
    image.width = drawn.width;
    image.height = drawn.height;
    // The factors are widened before they are multiplied, so a large bitmap does not overflow int.
    // The zero fill leaves any pixel the bitmap does not supply fully transparent.
    image.rgba.assign(std::size_t(drawn.width) * std::size_t(drawn.height) * 4, 0);
    // Both lengths bound the loop: a bitmap with fewer pixels than its size says leaves the rest
    // transparent, and one with more is cut off at the picture's end.
    for (std::size_t index = 0; index < drawn.pixels.size() && index * 4 + 3 < image.rgba.size();
         ++index) {
        putPixel(&image.rgba[index * 4], drawn.pixels[index], alpha);
    }
    return image;
}

// The margin round the window, black whose alpha falls from 0.35 beside the window to nothing
// at the margin's outer edge.
platform::CapturedImage withShadow(const platform::CapturedImage& window,
                                   SimulatedShadowMargin margin) {
    platform::CapturedImage framed;
    framed.width = window.width + 2 * margin.side;
    // The added height is above and below together. A 100 by 40 window with margins 12, 4 and 18
    // becomes 124 by 62, which ShadowReach reads as a side reach of 12 and a below reach of 22.
    framed.height = window.height + margin.above + margin.below;
    framed.rgba.assign(std::size_t(framed.width) * std::size_t(framed.height) * 4, 0);
    for (int y = 0; y < framed.height; ++y) {
        // Rows outside the window count from 1 beside it up to the full margin at the outer edge;
        // rows level with the window count 0. The columns below work the same way.
        const int dy = y < margin.above                    ? margin.above - y
                       : y >= margin.above + window.height ? y - (margin.above + window.height) + 1
                                                           : 0;
        // Rows level with the window also take the lower margin here, which changes nothing
        // because their dy is 0.
        const int reachY = y < margin.above ? margin.above : margin.below;
        for (int x = 0; x < framed.width; ++x) {
            const int dx = x < margin.side                   ? margin.side - x
                           : x >= margin.side + window.width ? x - (margin.side + window.width) + 1
                                                             : 0;
            // A margin of zero has no pixels to fade over, and the test keeps it from dividing by
            // zero.
            const double fx = margin.side > 0 ? double(dx) / double(margin.side) : 0.0;
            const double fy = reachY > 0 ? double(dy) / double(reachY) : 0.0;
            // The larger share decides, so a corner is as faint as its farther direction. With a
            // side margin of 12, a pixel 6 out and level with the window has fade 0.5 and alpha
            // 45; one 12 out has alpha 0.
            const double fade = 1.0 - std::max(fx, fy);
            // Just the alpha byte is written. The colour bytes stay zero, which is black at any
            // alpha in premultiplied form.
            framed.rgba[(std::size_t(y) * framed.width + x) * 4 + 3] =
                static_cast<std::uint8_t>(std::lround(255.0 * 0.35 * std::max(fade, 0.0)));
        }
    }
    // The window goes on last because the loop also filled its area, where dx and dy are 0, with
    // the full shadow alpha of 89.
    platform::drawOver(framed, window, margin.side, margin.above);
    return framed;
}

// Gives how many entries went, 0 or 1. Settings without a "values" object are left as they are and
// count 0.
std::size_t removeKey(nlohmann::json& settings, std::string_view key) {
    if (!settings.is_object()) {
        return 0;
    }
    const auto values = settings.find("values");
    return values != settings.end() && values->is_object() ? values->erase(std::string(key)) : 0;
}

} // namespace

std::string shadowSizeText(double width, double height, bool unreadable) {
    return unreadable ? std::string("unreadable")
                      : truncatedText(width) + "x" + truncatedText(height);
}

std::string frameSizeText(const ShadowMeasure& measure) {
    return measure.reach
               ? shadowSizeText(measure.reach->frameWidth, measure.reach->frameHeight, false)
               : notReadText(measure);
}

std::string framedSizeText(const ShadowMeasure& measure) {
    return measure.reach
               ? shadowSizeText(measure.reach->framedWidth, measure.reach->framedHeight, false)
               : notReadText(measure);
}

std::string sideReachText(const ShadowMeasure& measure) {
    return measure.reach ? reachText(measure.reach->sideReach()) : notReadText(measure);
}

std::string belowReachText(const ShadowMeasure& measure) {
    return measure.reach ? reachText(measure.reach->belowReach()) : notReadText(measure);
}

bool allEnd(const std::vector<std::string>& entries, std::string_view suffix) {
    return std::all_of(entries.begin(), entries.end(),
                       [&](const std::string& entry) { return entry.ends_with(suffix); });
}

bool carriesPixels(const platform::CapturedImage& image) {
    // The byte count must match the size before the loop below indexes by width and height;
    // otherwise a short buffer would be read past its end.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4) {
        return false;
    }
    for (int y = 0; y < image.height; y += 4) {
        for (int x = 0; x < image.width; x += 4) {
            const std::uint8_t alpha = image.rgba[(std::size_t(y) * image.width + x) * 4 + 3];
            // In bytes the limit falls between 2 (0.0078) and 3 (0.0118), so an alpha of 3 is the
            // faintest that counts.
            if (double(alpha) / 255.0 > 0.01) {
                return true;
            }
        }
    }
    return false;
}

std::optional<platform::CapturedImage>
simulatedWindowCapture(const inspection::PanelWindowState& window, platform::CaptureVariant variant,
                       SimulatedCaptureKnobs knobs) {
    if (!knobs.captureAvailable || !window.mapped || window.drawn.isEmpty()) {
        return std::nullopt;
    }
    // The clamp keeps putPixel's products within a byte. A mapped window at alpha 0 still gives a
    // picture of its full size, with each pixel transparent.
    auto picture = pictureOf(window.drawn, std::clamp(window.alpha, 0.0, 1.0));
    const double scale = window.drawn.scale > 0 ? window.drawn.scale : 1.0;
    if (variant.nominalResolution && scale != 1.0) {
        // A bitmap of 2880 by 128 at scale 2 becomes 1440 by 64. The lower bound of 1 keeps a very
        // thin window from rounding to an empty picture.
        picture = platform::resizedImage(std::move(picture),
                                         std::max(1, int(std::lround(picture.width / scale))),
                                         std::max(1, int(std::lround(picture.height / scale))));
    }
    // Without a margin the framed capture has the same size as the bare one, so its reach is 0 and
    // framedBeyondFrame is false. This is how a shadow that is off shows up in the sizes.
    if (variant.ignoresFraming || !knobs.framingAvailable || !window.hasShadow) {
        return picture;
    }
    // The margin is given in points, so it grows with the picture: at its own scale of 2 it is 24,
    // 8 and 36 pixels, at nominal resolution 12, 4 and 18.
    const double marginScale = variant.nominalResolution ? 1.0 : scale;
    const SimulatedShadowMargin margin{int(std::lround(simulatedShadowMargin.side * marginScale)),
                                       int(std::lround(simulatedShadowMargin.above * marginScale)),
                                       int(std::lround(simulatedShadowMargin.below * marginScale))};
    return withShadow(picture, margin);
}

ShadowReach shadowReachOf(const platform::CapturedImage& frame,
                          const platform::CapturedImage& framed) {
    return ShadowReach{double(frame.width), double(frame.height), double(framed.width),
                       double(framed.height)};
}

std::optional<std::vector<std::uint8_t>>
withoutShadowChoice(const std::vector<std::uint8_t>& configuration, std::string_view chromeID,
                    std::string_view shadowKey) {
    // With exceptions turned off, bytes that are not JSON come back as a discarded value, which
    // the next test turns into none.
    auto document =
        nlohmann::json::parse(configuration.begin(), configuration.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        return std::nullopt;
    }
    const auto config = document.find("config");
    if (config == document.end() || !config->is_object()) {
        return std::nullopt;
    }
    std::size_t removed = 0;
    const auto strategy = config->find("chromeStrategy");
    // The key is looked for before the indexing below, since operator[] on a JSON object would add
    // a missing "settings" entry.
    if (strategy != config->end() && strategy->is_object() &&
        strategy->value("id", std::string()) == chromeID && strategy->contains("settings")) {
        removed += removeKey((*strategy)["settings"], shadowKey);
    }
    const auto extensions = config->find("extensionSettings");
    if (extensions != config->end() && extensions->is_array()) {
        for (auto& entry : *extensions) {
            if (entry.is_object() && entry.value("id", std::string()) == chromeID &&
                entry.contains("settings")) {
                removed += removeKey(entry["settings"], shadowKey);
            }
        }
    }
    // The caller's bytes go back as they came, because dumping the document could change its
    // layout. A caller can then compare the two and skip a needless write.
    if (removed == 0) {
        return configuration;
    }
    const std::string text = document.dump();
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

PanelShadowVerdict panelShadowVerdict(const PanelShadowTally& tally) {
    const std::string tag(panelShadowTag);
    const std::string notes = "[" + joinedTexts(tally.notes, " | ") + "]";
    // Each branch but the OK one sets a reason, so the last return can read it.
    std::optional<std::string_view> reason;
    if (tally.aFailed) {
        reason = "leg A: a configuration with no shadow choice did not draw the shadow";
    } else if (tally.bFailed) {
        reason = "leg B: the owner's off choice left the window drawing past its frame, or "
                 "changed the bar's own pixels";
    } else if (tally.cFailed) {
        reason = "leg C: turning the shadow back on did not take effect live";
    } else if (tally.dFailed) {
        reason = "leg D: a conceal path left the shadow on, or a reveal did not return it";
    } else if (!tally.modal && tally.eSamplesOn == 0 && tally.fPassed && tally.gPassed) {
        // OK is tested before E, F and G, so its condition has to rule those out itself. After it
        // fails, the last branch is reached just when a modal window is what remains. With both a
        // modal window and a failed G, the line names G.
        std::string line = "OK " + tag +
                           " the bar casts a shadow by default, the owner's off choice reaches "
                           "the live panel, and no conceal path pays for one ";
        // On a stage that could not read A and C, for example, this adds
        // "unmeasured=A.framed_beyond_frame,C.framed_beyond_frame " before the notes, and the
        // status is still 0.
        if (!tally.unmeasured.empty()) {
            line += "unmeasured=" + joinedTexts(tally.unmeasured, ",") + " ";
        }
        return {line + notes, 0};
    } else if (tally.eSamplesOn > 0) {
        reason = "leg E: a shadow the owner turned off was paid for on some sample";
    } else if (!tally.fPassed) {
        reason = "leg F: the shadow moved the bar's frame or the space it reserves";
    } else if (!tally.gPassed) {
        reason = "leg G: a reshaped panel did not carry its shadow to the new outline";
    } else {
        reason = "a blocking alert stood on the path";
    }
    return {"FAIL " + tag + " " + std::string(*reason) + " " + notes, 1};
}

} // namespace vorlane::probes
