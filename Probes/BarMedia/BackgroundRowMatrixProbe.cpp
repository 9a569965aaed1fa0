// The Background row matrix probe.
#include "Probes/BarMedia/BackgroundRowMatrixProbe.h"

#include "Engine/Configuration/SettingsRow.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Extensions/Identity.h"
#include "Engine/Rendering/BarMaterialResolver.h"
#include "Hosting/Materials/BarMaterialRealizerRegistry.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Hosting/Materials/MediaKind.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Text/NumberText.h"
#include "Probes/BarMedia/BackgroundPageProbeSupport.h"
#include "Probes/Kit/InertProbeBar.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarReadings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace vorlane::probes {

namespace {

// The early endings through fail() and the final verdict both start with this text, so one search
// finds the outcome however the run ended.
constexpr std::string_view verdictPrefix = "BACKGROUND ASPECT MATRIX PROBE: ";
// It differs from defaultColor in red, green and blue, so a material that ignored the colour it
// was given could not match in leg B.
constexpr CodableColor rowColor{0.85, 0.2, 0.6, 1.0};
// Leg C resolves the solid form with this colour and compares the result with one carrying
// BundledMaterialExtension::floorColor. The two colours therefore have to stay equal for that leg
// to pass.
constexpr CodableColor defaultColor{0.12, 0.12, 0.12, 1.0};
// Leg E stores these one after another and expects the floor for each. If one of them came to draw
// anything else, the verdict would turn to FAIL.
constexpr std::string_view unknownChoices[] = {"gradient", "blobs", "shader"};

// The slash appears only with a sub-kind: ("a", "") gives "a" and ("a", "b") gives "a/b".
std::string kindText(const std::string& kind, const std::string& subKind) {
    return subKind.empty() ? kind : kind + "/" + subKind;
}

std::string colorText(const CodableColor& color) {
    return color.settingsToken();
}

std::string rowLine(const std::string& kind, const std::string& section,
                    const BackgroundRowFacts& facts) {
    // The fields are joined without quoting, so a label with spaces runs on until " key=".
    // Changing the wording or the field order makes every line differ when two listings are
    // compared.
    return "ASPECT: kind=" + kind + " section=" + section + " label=" + facts.label +
           " key=" + facts.key + " default=" + facts.defaultText;
}

// The pixel at the middle of what the bar's background draws for the material at 60 x 60 points.
CentreSample centreSampleOfSurface(const BarController& bar, const ResolvedBarMaterial& material) {
    const auto bitmap = inspection::backgroundSurfacePicture(bar, material, platform::Size{60, 60});
    // No picture gives an unread sample, which drawnSampleIsTheFloor never accepts as a match.
    if (!bitmap) {
        return std::nullopt;
    }
    // The rectangle is measured in the bitmap's own pixels, not in the 60 points asked for, so the
    // middle is right at any scale: a 120 x 120 bitmap is read at (60, 60).
    const platform::Rect whole{
        {0, 0}, {static_cast<double>(bitmap->width), static_cast<double>(bitmap->height)}};
    return inspection::pixelAt(*bitmap, {whole.width() * 0.5, whole.height() * 0.5}, whole);
}

// How long a stored choice may take to reach the store once written, and how often to look.
constexpr platform::Duration choiceApplyWait = std::chrono::seconds(5);
// The same length also serves as the single pause after the store has taken the choice.
constexpr platform::Duration choiceApplyPoll = std::chrono::milliseconds(10);

// The choice written as the settings window's Background picker writes it, waited for until the
// store holds it and the turn that applies it has run; then what the live material draws.
platform::Task<CentreSample> drawnSampleForStoredChoice(std::shared_ptr<BarController> bar,
                                                        platform::Executor& executor,
                                                        std::string choice) {
    // These strings are locals of the coroutine, so they stay valid across its pauses and can be
    // used again for each look at the store.
    const std::string extension(builtin::materials);
    const std::string key(BundledMaterialExtension::materialConfigKey);
    driving::writeSetting(*bar, extension, key, choice);
    const auto deadline = executor.now() + choiceApplyWait;
    // The store is read before the first pause, so a choice already held costs no wait. The
    // deadline uses the clock of the executor that also runs the pauses.
    while (inspection::storedSetting(*bar, extension, key) != choice && executor.now() < deadline) {
        co_await probePause(executor, choiceApplyPoll);
    }
    // The loop ends on a match or on the deadline, so the store is read again to tell them apart.
    // After a time-out the sample is unread, and leg E fails for that choice.
    if (inspection::storedSetting(*bar, extension, key) != choice) {
        co_return std::nullopt;
    }
    // A stored value is not yet an applied one. Without this pause the material read next could
    // still belong to the previous choice.
    co_await probePause(executor, choiceApplyPoll);
    const auto material = inspection::resolvedBackgroundMaterial(*bar);
    co_return material ? centreSampleOfSurface(*bar, *material) : std::nullopt;
}

// Renders the page once per kind and sub-kind and writes each picture as a PNG. Failures become
// facts in the report and nothing is returned, so images have no effect on the verdict.
void writeBackgroundMatrixImages(ProbeReport& report, const EvidenceImageFolder& folder,
                                 const std::string& pageID,
                                 const std::vector<SettingsSection>& sections,
                                 const std::vector<std::string>& kinds) {
    // With no folder asked for, the page is not rendered at all, which spares the run that work.
    if (!folder.requested()) {
        return;
    }
    for (const auto& kind : kinds) {
        for (const auto& subKind : backgroundSubKinds(kind)) {
            // Kind "a" with sub-kind "b" becomes "background-a-b.png", and without a sub-kind
            // "background-a.png", so the pictures of one kind do not overwrite each other.
            const std::string name =
                "background-" + kind + (subKind.empty() ? "" : "-" + subKind) + ".png";
            // It starts empty and the callback below fills it. An empty value after the call means
            // no picture was made, which is reported apart from a picture that could not be
            // written.
            std::optional<std::vector<std::uint8_t>> png;
            renderSettingsPaneForProbe(
                pageID, sections, backgroundKindSettingValues(kind, subKind),
                [&png](const inspection::LentSettingsPage& page) { png = page.picturePNG(); });
            const auto written = writeEvidenceImage(folder, name, png);
            if (written.written) {
                report.fact("IMAGE: " + name);
            } else if (!png) {
                report.fact("IMAGE FAILED: " + kindText(kind, subKind));
            } else {
                report.fact("IMAGE FAILED: " + kindText(kind, subKind) + " | " + written.detail);
            }
        }
    }
}

} // namespace

// The media kind is blanked for any kind but the media form, so a leftover value cannot satisfy a
// row's condition. The watchdog is on for all kinds, which keeps rows that depend on it comparable
// from kind to kind.
std::map<std::string, std::string> backgroundKindSettingValues(const std::string& kind,
                                                               const std::string& mediaKind) {
    return {
        {std::string(BundledMaterialExtension::materialConfigKey), kind},
        {std::string(BundledMaterialExtension::mediaKindConfigKey),
         kind == BundledMaterialExtension::mediaFormChoice ? mediaKind : std::string()},
        {std::string(BundledMaterialExtension::watchdogEnabledConfigKey), "true"},
    };
}

std::optional<std::string> backgroundKindSettingValue(const std::string& key,
                                                      const std::string& kind,
                                                      const std::string& mediaKind) {
    const auto values = backgroundKindSettingValues(kind, mediaKind);
    const auto found = values.find(key);
    // An unknown key gives nothing, while the media-kind key of a non-media kind gives an empty
    // string. A row's condition can see that difference.
    return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
}

std::vector<std::string> backgroundSubKinds(const std::string& kind) {
    if (kind != BundledMaterialExtension::mediaFormChoice) {
        // One empty token, not an empty list, makes the callers' inner loops run once for a kind
        // without sub-kinds. With an empty list that kind would be neither listed nor drawn.
        return {std::string()};
    }
    std::vector<std::string> tokens;
    for (const auto& media : MediaKindToken::all()) {
        tokens.push_back(media.token);
    }
    return tokens;
}

// Asks the row for one control type after another, and the first one it holds decides the three
// texts. A control type not asked for here ends at the last line, with the row key as both label
// and key.
BackgroundRowFacts backgroundRowFacts(const SettingsRow& row) {
    // This marks controls whose default is not listed, so that they cannot be mistaken for a
    // control whose default is an empty text.
    const std::string none = "<none>";
    if (const auto* toggle = row.control<SettingsToggle>()) {
        return {toggle->label, toggle->binding.key, truthText(toggle->defaultValue)};
    }
    if (const auto* picker = row.control<SettingsPicker>()) {
        return {picker->label, picker->binding.key, picker->defaultValue};
    }
    if (const auto* field = row.control<SettingsTextField>()) {
        return {field->label, field->binding.key, none};
    }
    if (const auto* slider = row.control<SettingsSlider>()) {
        return {slider->label, slider->binding.key, slider->defaultValue};
    }
    // This slider's default is a number and needs formatting, whereas the default of the slider
    // above is passed on as it is.
    if (const auto* slider = row.control<SettingsContinuousSlider>()) {
        return {slider->label, slider->binding.key, platform::formatDouble(slider->defaultValue)};
    }
    if (const auto* color = row.control<SettingsColor>()) {
        return {color->label, color->binding.key, color->defaultValue.settingsToken()};
    }
    if (const auto* custom = row.control<SettingsCustomViewKey>()) {
        return {custom->label, custom->key, none};
    }
    // The label is put in the key's place too, so renaming a matrix changes both fields of its
    // line.
    if (const auto* matrix = row.control<SettingsMatrix>()) {
        return {matrix->label, matrix->label, none};
    }
    if (const auto* list = row.control<SettingsList>()) {
        return {list->label, list->key, none};
    }
    return {row.rowKey(), row.rowKey(), none};
}

std::vector<std::string> backgroundRowLines(const std::vector<SettingsSection>& sections,
                                            const std::vector<std::string>& kinds) {
    std::vector<std::string> lines;
    for (const auto& section : sections) {
        for (const auto& row : section.rows) {
            // Rows without a condition are collected before the loop over kinds. Inside that loop
            // they would be repeated for each kind and sub-kind.
            if (!row.visibility()) {
                lines.push_back(rowLine("<every>", section.title, backgroundRowFacts(row)));
            }
        }
    }
    for (const auto& kind : kinds) {
        for (const auto& subKind : backgroundSubKinds(kind)) {
            // Conditions are answered from the fixed table, not from the bar's store, so the
            // listing depends only on the sections and kinds passed in. The references it captures
            // are used within the same turn of the loop.
            const auto reader = [&kind, &subKind](const std::string& key) {
                return backgroundKindSettingValue(key, kind, subKind);
            };
            for (const auto& section : sections) {
                for (const auto& row : section.rows) {
                    if (row.visibility() && row.visibility()->isSatisfied(reader)) {
                        lines.push_back(rowLine(kindText(kind, subKind), section.title,
                                                backgroundRowFacts(row)));
                    }
                }
            }
        }
    }
    return lines;
}

// With realizable keys {a, b} and options a, b, c, the projection is a, b and passes, and c counts
// as drawn by the host. Without option b it fails, because a realizable key is no longer offered.
PickerProjection projectPickerKinds(const std::set<std::string>& realizableKeys,
                                    const std::vector<PickerOption>& options) {
    PickerProjection projection;
    for (const auto& option : options) {
        if (realizableKeys.contains(option.value)) {
            projection.projected.push_back(option.value);
        }
    }
    std::set<std::string> expected = realizableKeys;
    // The media form is removed from the expected side only, so the check holds when the picker's
    // realizable options are exactly the other keys.
    expected.erase(std::string(BundledMaterialExtension::mediaFormChoice));
    // Comparing as sets leaves the order of the options out of the result, while
    // projection.projected keeps the picker's order for the report.
    const std::set<std::string> projected(projection.projected.begin(), projection.projected.end());
    // Without the check for an empty set, no keys and no projected options would compare as equal
    // and pass.
    projection.passes = !realizableKeys.empty() && projected == expected;
    return projection;
}

std::string describeBarMaterial(const BarMaterial& material) {
    if (const auto* solid = material.as<BarMaterial::Solid>()) {
        return "solid(color=" + colorText(solid->color) + ")";
    }
    if (const auto* named = material.as<BarMaterial::Material>()) {
        return "material(key=" + named->key + " fallback=" + colorText(named->fallback) + ")";
    }
    // The image reference is left out of the text, so two images with the same fill and fallback
    // read alike.
    if (const auto* image = material.as<BarMaterial::Image>()) {
        return "image(fill=" + toString(image->fill) + " fallback=" + colorText(image->fallback) +
               ")";
    }
    return "unknown";
}

std::string sampleRGBText(const CentreSample& sample) {
    if (!sample) {
        return "unread";
    }
    // Channels are rounded, not cut off: 0.85 x 255 = 216.75 becomes 217, so rowColor reads "r=217
    // g=51 b=153". Alpha is not part of the text, and leg E prints it separately.
    const auto whole = [](double channel) { return std::to_string(std::lround(channel * 255.0)); };
    return "r=" + whole(sample->red) + " g=" + whole(sample->green) + " b=" + whole(sample->blue);
}

bool drawnSampleIsTheFloor(const CentreSample& drawn, const CentreSample& floor) {
    // Exact equality works because both samples are drawn and read by the same function. Asking
    // for alpha 1 keeps two equally transparent pixels from passing, and two unread samples do not
    // match either.
    return drawn && floor && drawn->red == floor->red && drawn->green == floor->green &&
           drawn->blue == floor->blue && drawn->alpha == floor->alpha && drawn->alpha == 1.0;
}

platform::Task<void> runBackgroundRowMatrix(ProbeOutput output, ProbeLaunch launch,
                                            ProbeBarStage stage) {
    platform::assertMainThread("BackgroundRowMatrixProbe.run");
    ProbeReport report(output);
    // This ends the report but not the coroutine, so each use is followed by co_return.
    const auto fail = [&](std::string_view reason) {
        report.endWith(std::string(verdictPrefix) + "FAIL " + std::string(reason), 1);
    };
    platform::Executor& clock = stage.executor ? *stage.executor : platform::mainExecutor();
    const auto bar = makeBackgroundPageProbeBar(stage);
    if (!bar) {
        fail("no-fixture-bar");
        co_return;
    }
    std::set<std::string> realizable;
    // The registry is used only inside the callback, and its keys are copied out for the legs that
    // follow. A false result means there was no registry to read.
    const bool hasRealizers = inspection::readBackgroundRealizers(
        *bar, [&](const BarMaterialRealizerRegistry& materials) {
            realizable = materials.realizableKeys();
        });
    if (!hasRealizers) {
        fail("no-realizer-union");
        co_return;
    }

    // The set hands out its keys in sorted order, so this line is the same from run to run for the
    // same keys.
    report.fact("UNION: realizableKeys=" +
                joinedTexts(std::vector<std::string>(realizable.begin(), realizable.end()), ","));
    const auto options = BundledMaterialExtension::backgroundPickerOptions(realizable);
    for (const auto& option : options) {
        report.fact("KIND: value=" + option.value + " label=" + option.label +
                    " drawnBy=" + (realizable.contains(option.value) ? "realizer" : "host"));
    }

    const std::string pageOwner = std::string(Identity::extensionNamespace) + ".materials";
    const auto panes = inspection::settingsPanes(*bar);
    const auto pane = std::find_if(panes.begin(), panes.end(), [&pageOwner](const auto& one) {
        return one.extensionID == pageOwner;
    });
    if (pane == panes.end()) {
        fail("no-background-page");
        co_return;
    }
    // The reference points into panes, which is a local and so keeps the page alive for the rest
    // of the run.
    const auto& page = pane->page;
    std::vector<std::string> kinds;
    for (const auto& option : options) {
        kinds.push_back(option.value);
    }
    for (const auto& line : backgroundRowLines(page.sections, kinds)) {
        report.fact(line);
    }
    writeBackgroundMatrixImages(report, evidenceImageFolder(launch, backgroundRowMatrixDirVariable),
                                page.id, page.sections, kinds);

    const auto projection = projectPickerKinds(realizable, options);
    // hostDrawn cannot go below zero, since each option adds at most one projected entry: 5
    // options with 4 projected leave 1.
    report.fact("LEG A: the picker projects every realizable key = " +
                truthText(projection.passes) + " (realizable=" + std::to_string(realizable.size()) +
                " projected=" + std::to_string(projection.projected.size()) +
                " hostDrawn=" + std::to_string(options.size() - projection.projected.size()) + ")");

    const std::string solid(BundledMaterialExtension::solidFormChoice);
    // Both stay empty if the callback does not run, and the check after it then ends the run
    // before either is dereferenced.
    std::optional<BarMaterial> withRowColor;
    std::optional<BarMaterial> atDefault;
    bool solidRealizable = false;
    inspection::readBackgroundRealizers(*bar, [&](const BarMaterialRealizerRegistry& materials) {
        withRowColor = BundledMaterialExtension::resolveMaterial(solid, materials, rowColor);
        atDefault = BundledMaterialExtension::resolveMaterial(solid, materials, defaultColor);
        solidRealizable = materials.isRealizable(solid);
    });
    if (!withRowColor || !atDefault) {
        fail("no-realizer-union");
        co_return;
    }
    // Equality covers the key as well as the colour, so the right colour under another form's key
    // does not pass.
    const bool legB = withRowColor == BarMaterial::material(solid, rowColor);
    report.fact(
        "LEG B: the solid form resolves through its own realizer, carrying its row's colour = " +
        truthText(legB) + " (" + describeBarMaterial(*withRowColor) + ")");

    const bool legC =
        atDefault == BarMaterial::material(solid, BundledMaterialExtension::floorColor);
    report.fact("LEG C: the solid form at its default carries the floor it always drew = " +
                truthText(legC));

    report.fact("LEG D: unmeasured (the solid form now draws through its own realizer, #921)");
    // A copy is sorted, so projection.projected keeps the picker's order.
    auto projectedSorted = projection.projected;
    std::sort(projectedSorted.begin(), projectedSorted.end());
    report.fact("LEG D: unmeasured=" + joinedTexts(projectedSorted, ","));
    // The verdict counts it, so a failing run says so.
    report.fact("LEG D: solid realizable = " + truthText(solidRealizable));

    // The reference is drawn straight from the floor colour and before any unknown choice is
    // stored, so it does not depend on what the store holds.
    const auto floor = centreSampleOfSurface(
        *bar, ResolvedBarMaterial::solidColor(BundledMaterialExtension::floorColor));
    // Without a floor sample the leg has already failed, yet the loop still runs and reports each
    // choice.
    bool legE = floor.has_value();
    for (const auto choice : unknownChoices) {
        // The choices share one setting key, so each has to be written, applied and drawn before
        // the next is stored.
        const auto drawn = co_await drawnSampleForStoredChoice(bar, clock, std::string(choice));
        const bool passes = drawnSampleIsTheFloor(drawn, floor);
        legE = legE && passes;
        report.fact("LEG E: a stored " + std::string(choice) +
                    " choice draws the floor = " + truthText(passes) +
                    " (drawn=" + sampleRGBText(drawn) + " floor=" + sampleRGBText(floor) +
                    " alpha=" + platform::formatDouble(drawn ? drawn->alpha : 0.0) + ")");
    }

    const bool passed = projection.passes && legB && legC && solidRealizable && legE;
    report.endWith(std::string(verdictPrefix) + (passed ? "OK" : "FAIL"), passed ? 0 : 1);
}

void runBackgroundRowMatrixProbe(const ProbeRun& run) {
    // The task is detached and nothing waits for it. The run ends itself through the report, on
    // the early exits as well as at the verdict.
    platform::spawn(*run.executor, &runBackgroundRowMatrix, run.output, run.launch,
                    ProbeBarStage::program())
        .detach();
}

} // namespace vorlane::probes
