// The picked shader probe: its judgements, its reads of the shader page and its run on one
// started bar.
#include "Probes/MediaCanvas/PickedShaderProbe.h"
#include "Probes/Kit/UserStoreFiles.h"

#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Configuration/SettingsValue.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Hosting/Media/BarMediaFormats.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Platform/Types/ContentTypes.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/PngEncoding.h"
#include "Probes/BarMedia/BarMediaCanvasScreenCaptureProbe.h"
#include "Probes/BarMedia/CanvasPageScripts.h"
#include "Probes/CanvasContainment/CanvasContainmentKit.h"
#include "Probes/CanvasContainment/WaveShaderInstaller.h"
#include "Probes/Kit/ProbeBytes.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarPartsReadings.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/CanvasActs.h"
#include "Probes/Stores/StoreProbeBar.h"
#include "Vorlane/Background/MediaFacts.h"
#include "Vorlane/Background/MediaPick.h"
#include "Vorlane/Controller/ControllerPorts.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

namespace vorlane::probes {

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;
namespace criterion = PickedShaderCriterion;

// Picks a bundled fragment shader through the bar's own pick path, reads back what the canvas page
// draws and how its clock runs, then repeats the pick with a shader that cannot compile.
// runPickedShaderProbe spawns drivePickedShader, which shares one PickedShaderRun with its legs.
// Readings come from scripts run in the page; their JSON answers pass through parsers that give
// nullopt for anything unusable, and the judging functions turn the parsed values into criterion
// records. An absent reading is a failed criterion or an unmeasured one, depending on the leg. The
// sample's legs must finish before the broken shader is picked.
constexpr std::string_view probeName = "picked-shader";
constexpr auto pageLoadLimit = 8s;
constexpr auto loadSettle = 600ms;
constexpr auto readbackGap = 900ms;
constexpr auto pickedShaderSpeedSettle = 400ms;
// speedRecords spells this length out as "0.9s" in its details, so the two have to change
// together.
constexpr auto clockWindow = 900ms;
constexpr auto brokenSettle = 900ms;
// Every wait above is bounded and the run takes well under a minute; past this a page call is
// stuck in the engine, and the run ends naming the leg it was in.
constexpr auto runDeadline = 120s;
// How far from the floor, in one byte of one colour channel, a sample still reads as floor.
constexpr int floorTolerance = 2;

constexpr std::string_view verdictSummary =
    " (a person's own fragment shader adopted through the real pick path, compiled and linked by "
    "the page, drawing something other than the bar's own floor and changing over a real "
    "second, with the Speed row's own value scaling the time it reads, and a shader that cannot "
    "compile drawing nothing and reported)";

// Reads the pixels inside an animation frame callback because a WebGL drawing buffer that is not
// preserved may be emptied once the frame is composited. getContext returns null for a type other
// than the one the canvas already has, so the second call finds a page that uses WebGL 1.
// Array.from matters too: a typed array serialises to JSON as an object with index keys, which
// parseShaderReadback would turn down.
constexpr std::string_view readbackScript =
    "function(){return new Promise(function(resolve){requestAnimationFrame(function(){"
    "var c=document.getElementById('vorlane-shader');if(!c){resolve(null);return;}"
    "var gl=c.getContext('webgl2')||c.getContext('webgl');if(!gl){resolve(null);return;}"
    "var w=c.width,h=c.height;var p=new Uint8Array(w*h*4);"
    "gl.readPixels(0,0,w,h,gl.RGBA,gl.UNSIGNED_BYTE,p);"
    "resolve({width:w,height:h,pixels:Array.from(p)});});});}";
// Comparing with true makes an unset flag answer false, so the page's reply is a boolean either
// way.
constexpr std::string_view shaderFailedExpression = "window.__vorlaneShaderFailed === true";
constexpr std::string_view shaderTimeExpression =
    "typeof window.__vorlaneShaderLastTime === 'number' ? window.__vorlaneShaderLastTime : null";

// Does not throw on bad text: with exceptions off, malformed JSON gives a discarded value, which
// fails the is_object, is_boolean and is_number tests of the callers just as the null value for no
// answer does.
nlohmann::json parsedAnswer(const std::optional<std::string>& json) {
    if (!json) {
        return nlohmann::json();
    }
    return nlohmann::json::parse(*json, nullptr, false);
}

// Truncates, it does not round: 0.5 gives 127.5 and so 127. A page that rounds to 128 is still
// within floorTolerance.
int floorByte(double component) {
    return int(component * 255.0);
}

std::string floorText(double red, double green, double blue) {
    return "(" + std::to_string(floorByte(red)) + ", " + std::to_string(floorByte(green)) + ", " +
           std::to_string(floorByte(blue)) + ")";
}

std::string secondsText(double seconds) {
    return platform::formatDouble(seconds) + "s";
}

bool allTransparent(const ShaderGrid& grid) {
    return std::all_of(grid.begin(), grid.end(),
                       [](const std::array<int, 4>& sample) { return sample[3] == 0; });
}

} // namespace

bool pickedShaderProbeRequested(const ProbeLaunch& launch) {
    return launch.has(pickedShaderVariable);
}

// Assigns a vec3 to a float, which GLSL rejects because it has no such conversion. The rest is an
// ordinary fragment shader with a main and gl_FragColor, so the broken shader leg can expect the
// file to be typed as a shader and to fail only when the page compiles it.
std::string brokenShaderSource() {
    return "precision mediump float;\n"
           "void main() {\n"
           "  float wrong = vec3(1.0, 0.0, 0.0);\n"
           "  gl_FragColor = vec4(wrong, 0.0, 0.0, 1.0);\n"
           "}";
}

// Accepts only an object whose width and height are whole numbers of at least 1 and whose pixel
// list has exactly width x height x 4 numbers; anything else gives nullopt, which the drawing legs
// report as no readback. A 2 by 2 canvas needs 16 numbers.
std::optional<ShaderReadback> parseShaderReadback(const std::optional<std::string>& answerJson) {
    const auto answer = parsedAnswer(answerJson);
    if (!answer.is_object()) {
        return std::nullopt;
    }
    const auto width = answer.find("width");
    const auto height = answer.find("height");
    const auto pixels = answer.find("pixels");
    if (width == answer.end() || height == answer.end() || pixels == answer.end() ||
        !width->is_number() || !height->is_number() || !pixels->is_array()) {
        return std::nullopt;
    }
    const double w = width->get<double>();
    const double h = height->get<double>();
    // Written as a negated conjunction so that a NaN would be refused too. The cap of 1e8 pixels
    // comes before the conversion to int and the allocation, so both stay bounded: at most 4e8
    // bytes.
    if (!(w >= 1 && h >= 1 && w == std::floor(w) && h == std::floor(h) && w * h <= 1e8)) {
        return std::nullopt;
    }
    ShaderReadback readback;
    readback.width = int(w);
    readback.height = int(h);
    const std::size_t rowBytes = std::size_t(readback.width) * 4;
    if (pixels->size() != rowBytes * std::size_t(readback.height)) {
        return std::nullopt;
    }
    readback.rows.assign(std::size_t(readback.height), std::vector<std::uint8_t>(rowBytes));
    std::size_t index = 0;
    for (const auto& value : *pixels) {
        if (!value.is_number()) {
            return std::nullopt;
        }
        // Splits the flat list into rows: with a width of 2 a row is 8 bytes, so index 13 is row
        // 1, byte 5, the green of that row's second pixel. Values are clamped to 0 to 255 and lose
        // their fraction. Row 0 is the bottom of the canvas, as readPixels delivers it.
        readback.rows[index / rowBytes][index % rowBytes] =
            std::uint8_t(std::clamp(value.get<double>(), 0.0, 255.0));
        ++index;
    }
    // A canvas read while it held no drawn frame answers nothing but transparent zeros: that is
    // no reading of what the shader draws.
    if (allTransparent(sampleShaderGrid(readback))) {
        return std::nullopt;
    }
    return readback;
}

// Takes nine pixels from the centres of a 3 by 3 division, row by row in the readback's order. For
// a height of 64 the rows are 10, 32 and 53, from 10.67, 32 and 53.33 truncated. A canvas less
// than 3 pixels wide or high repeats some of them. Without a full pixel in the first row the grid
// is empty.
ShaderGrid sampleShaderGrid(const ShaderReadback& readback) {
    const std::size_t height = readback.rows.size();
    if (height == 0 || readback.rows[0].size() < 4) {
        return {};
    }
    ShaderGrid grid;
    for (int i = 0; i < 3; ++i) {
        const std::size_t y = std::min(height - 1, std::size_t((i + 0.5) / 3.0 * double(height)));
        const auto& row = readback.rows[y];
        const std::size_t width = row.size() / 4;
        for (int j = 0; j < 3; ++j) {
            if (width == 0) {
                return {};
            }
            const std::size_t x = std::min(width - 1, std::size_t((j + 0.5) / 3.0 * double(width)));
            grid.push_back({row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]});
        }
    }
    return grid;
}

// True only when all nine samples lie within floorTolerance of the floor in red, green and blue;
// alpha is not compared. A floor component of 0.1 becomes 25, so 23 to 27 match, and one sample at
// 28 makes the whole grid differ. An empty grid matches, which judgeDrawsOffTheFloor turns into a
// failed criterion.
bool gridMatchesFloor(const ShaderReadback& readback, double red, double green, double blue) {
    const std::array<int, 3> floor{floorByte(red), floorByte(green), floorByte(blue)};
    const auto grid = sampleShaderGrid(readback);
    return std::all_of(grid.begin(), grid.end(), [&floor](const std::array<int, 4>& sample) {
        for (std::size_t channel = 0; channel < 3; ++channel) {
            if (std::abs(sample[channel] - floor[channel]) > floorTolerance) {
                return false;
            }
        }
        return true;
    });
}

std::string shaderGridText(const ShaderGrid& grid) {
    std::vector<std::string> samples;
    for (const auto& sample : grid) {
        samples.push_back("[" + std::to_string(sample[0]) + ", " + std::to_string(sample[1]) +
                          ", " + std::to_string(sample[2]) + ", " + std::to_string(sample[3]) +
                          "]");
    }
    return "[" + joinedTexts(samples, ", ") + "]";
}

// Turns the readback upside down, since WebGL delivers the bottom row first and the bitmap starts
// at the top: with a height of 64, bitmap row 0 comes from readback row 63. Bytes 0x10, 0x20,
// 0x30, 0xFF in RGBA order pack to 0xFF102030.
platform::Bitmap shaderReadbackBitmap(const ShaderReadback& readback) {
    auto bitmap = platform::Bitmap::blank(readback.width, readback.height, 1.0);
    for (int r = 0; r < readback.height; ++r) {
        const auto& row = readback.rows[std::size_t(readback.height - 1 - r)];
        for (int x = 0; x < readback.width; ++x) {
            const auto at = std::size_t(x) * 4;
            // WebGL reads premultiplied bytes, as the bitmap keeps them.
            bitmap.pixels[std::size_t(r) * std::size_t(readback.width) + std::size_t(x)] =
                (std::uint32_t(row[at + 3]) << 24) | (std::uint32_t(row[at]) << 16) |
                (std::uint32_t(row[at + 1]) << 8) | std::uint32_t(row[at + 2]);
        }
    }
    return bitmap;
}

// Has three outcomes: true, false, and nullopt for no usable answer. The legs compare the optional
// with the value they want, so an absent answer satisfies neither test.
std::optional<bool> shaderFlagAnswer(const std::optional<std::string>& answerJson) {
    const auto answer = parsedAnswer(answerJson);
    return answer.is_boolean() ? std::optional<bool>(answer.get<bool>()) : std::nullopt;
}

std::optional<double> shaderTimeAnswer(const std::optional<std::string>& answerJson) {
    const auto answer = parsedAnswer(answerJson);
    if (!answer.is_number()) {
        return std::nullopt;
    }
    const double value = answer.get<double>();
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

std::string optionalFlagText(const std::optional<bool>& flag) {
    if (!flag) {
        return "nil";
    }
    return *flag ? "Optional(true)" : "Optional(false)";
}

ShaderCriterionRecord judgeDrawsOffTheFloor(const ShaderReadback& first, double red, double green,
                                            double blue) {
    return {std::string(criterion::drawsOffTheFloor), !gridMatchesFloor(first, red, green, blue),
            "grid=" + shaderGridText(sampleShaderGrid(first)) +
                " floor=" + floorText(red, green, blue)};
}

// Compares the samples exactly, alpha included, so a change of 1 in one channel of one sample is
// enough; movement that stays between the nine sample points does not register.
ShaderCriterionRecord judgeSurfaceChanges(const ShaderReadback& first,
                                          const ShaderReadback& second) {
    const auto before = sampleShaderGrid(first);
    const auto after = sampleShaderGrid(second);
    return {std::string(criterion::surfaceChanges), before != after,
            "first=" + shaderGridText(before) + " second=" + shaderGridText(after)};
}

// At speed 0 the clock must stand exactly still, with no tolerance. The other two records need
// both readings, so when one is absent only the zero record comes back.
std::vector<ShaderCriterionRecord> speedRecords(double atZero, std::optional<double> atFifty,
                                                std::optional<double> atHundred) {
    std::vector<ShaderCriterionRecord> records;
    records.push_back({std::string(criterion::zeroHoldsClock), atZero == 0.0,
                       "advanced " + secondsText(atZero) + " over 0.9s"});
    if (!atFifty || !atHundred) {
        return records;
    }
    const std::string both = "50%=" + secondsText(*atFifty) + " 100%=" + secondsText(*atHundred);
    records.push_back(
        {std::string(criterion::aboveZeroAdvances), *atFifty > 0 && *atHundred > 0, both});
    // A clock that scales linearly gives a ratio of 2; asking for more than 1.5 leaves room for
    // readings that fall on different frames. With 0.45s at 50% the limit is 0.675s, so 0.9s
    // passes and 0.6s fails.
    records.push_back({std::string(criterion::hundredBeatsFifty), 1.5 * *atFifty < *atHundred,
                       both + " over the same 0.9s window"});
    return records;
}

// A failure hides the unmeasured list: with both present the line says FAIL and the status is 1.
std::pair<std::string, int> pickedShaderVerdict(bool anyFailure,
                                                const std::vector<std::string>& unmeasured) {
    const std::string head = "PROBE " + std::string(pickedShaderTag) + ": ";
    if (anyFailure) {
        return {head + "FAIL" + std::string(verdictSummary), 1};
    }
    if (!unmeasured.empty()) {
        return {head + "UNMEASURED (" + joinedTexts(unmeasured, ", ") + ")", 2};
    }
    return {head + "OK" + std::string(verdictSummary), 0};
}

namespace {

struct PickedShaderRun {
    explicit PickedShaderRun(ProbeRun launch) : probe(std::move(launch)), report(probe.output) {}

    ProbeRun probe;
    ProbeReport report;
    StoreProbeBar bar;
    std::optional<fs::path> evidence;
    // The criteria this run could not measure, for the verdict.
    std::vector<std::string> unmeasured;

    platform::Executor& executor() const { return *probe.executor; }
    bool wearsSurface() const { return inspection::wearsBackgroundSurface(*bar.controller); }
    void reportAll(const std::vector<ShaderCriterionRecord>& records) {
        for (const auto& record : records) {
            report.criterion(record.name, record.ok, record.detail);
        }
    }
    void reportUnmeasured(std::string_view name, std::string_view reason) {
        report.fact("PROBE " + std::string(name) + ": unmeasured (" + std::string(reason) + ")");
        unmeasured.emplace_back(name);
    }
};

// Stops the bar, prints the failure summary after a whole run, runs the clean-up and ends with
// the verdict. A run that ended early failed, whatever it reported.
void finishPickedShaderProbe(PickedShaderRun& run, bool endedEarly) {
    stopStoreProbeBar(run.bar);
    const auto& failures = run.report.failures();
    if (!endedEarly && !failures.empty()) {
        run.report.fact("PROBE " + std::string(pickedShaderTag) +
                        " FAILURES: " + joinedTexts(failures, ", "));
    }
    const auto [line, status] =
        pickedShaderVerdict(endedEarly || !failures.empty(), run.unmeasured);
    // Comes after the bar was stopped and before the verdict: it removes the bar's root, where the
    // broken shader leg also wrote its file, and endWith is the last act of the run.
    clearProbeStoresAndRemoveDirectory(run.bar.root);
    run.report.endWith(line, status);
}

// An unset, empty or non-directory value gives no folder, and the run goes on without images. The
// error_code overload keeps is_directory from throwing on a path it cannot examine.
std::optional<fs::path> pickedShaderEvidenceFolder(const ProbeLaunch& launch) {
    const auto value = launch.variable(pickedShaderEvidenceVariable);
    std::error_code error;
    if (!value || value->empty() || !fs::is_directory(*value, error)) {
        return std::nullopt;
    }
    return fs::path(*value);
}

platform::Task<std::optional<bool>> readShaderFailed(std::shared_ptr<CanvasPage> page) {
    const auto answer = co_await page->evaluate(std::string(shaderFailedExpression));
    co_return shaderFlagAnswer(answer);
}

platform::Task<std::optional<double>> readShaderLastTime(std::shared_ptr<CanvasPage> page) {
    const auto answer = co_await page->evaluate(std::string(shaderTimeExpression));
    co_return shaderTimeAnswer(answer);
}

platform::Task<std::optional<ShaderReadback>>
readShaderCanvasPixels(std::shared_ptr<CanvasPage> page, std::optional<fs::path> folder,
                       std::string name) {
    const auto answer = co_await page->call(std::string(readbackScript), "[]");
    auto readback = parseShaderReadback(answer);
    // The image is written only for a readback that parsed, and the outcome of the write is
    // ignored, so a full disk does not change the judgement.
    if (readback && folder) {
        if (const auto png = platform::pngBytes(shaderReadbackBitmap(*readback))) {
            (void)writeProbeEvidence(*folder, name + ".png", *png);
        }
    }
    co_return readback;
}

// The page of the canvas the bar wears once it loaded; null when no canvas came or its page
// did not load in time.
platform::Task<std::shared_ptr<CanvasPage>> loadedPickedPage(std::shared_ptr<PickedShaderRun> run,
                                                             inspection::WornCanvasPage before,
                                                             bool keepsCanvas) {
    // A canvas that did not come, a canvas without a page and a page that did not load all come
    // back as the same null; pickTheSample repeats these steps itself to report the canvas and the
    // page as separate criteria.
    const auto canvas =
        co_await waitForPickedCanvas(run->bar.controller, before, keepsCanvas, &run->executor());
    if (!canvas) {
        co_return nullptr;
    }
    const auto page = wornCanvasPageOf(canvas, run->executor());
    if (!page) {
        co_return nullptr;
    }
    const bool loaded = co_await waitForCanvasPageLoad(page, pageLoadLimit);
    co_return loaded ? page : nullptr;
}

platform::Task<void> writeSpeed(std::shared_ptr<PickedShaderRun> run, int percent) {
    const std::string key(BundledMaterialExtension::playbackSpeedConfigKey);
    const std::string extension = builtin::materials;
    co_await driving::writeSettingAsWindow(*run->bar.controller, extension, key,
                                           std::to_string(percent));
}

// What the clock advanced over the window at `percent`; none when the page gave no time.
platform::Task<std::optional<double>> clockAdvance(std::shared_ptr<PickedShaderRun> run,
                                                   std::shared_ptr<CanvasPage> page, int percent) {
    // The speed is written and left to settle before the first reading, so that the window holds
    // only time at the new speed. If the clock follows real time scaled by the percentage, 50 over
    // 900ms gives about 0.45s.
    co_await writeSpeed(run, percent);
    co_await probePause(run->executor(), pickedShaderSpeedSettle);
    const auto t0 = co_await readShaderLastTime(page);
    co_await probePause(run->executor(), clockWindow);
    const auto t1 = co_await readShaderLastTime(page);
    if (!t0 || !t1) {
        co_return std::nullopt;
    }
    co_return *t1 - *t0;
}

platform::Task<std::vector<ShaderCriterionRecord>>
measureShaderSpeedLeg(std::shared_ptr<PickedShaderRun> run, std::shared_ptr<CanvasPage> page) {
    // Zero comes first because its record is the one speedRecords cannot do without. If 50 gives
    // no time, 100 is not tried; the zero record is still judged while the scaling is reported
    // unmeasured.
    const auto atZero = co_await clockAdvance(run, page, 0);
    if (!atZero) {
        run->reportUnmeasured(criterion::speedScalesClock, "the page reported no time");
        co_return std::vector<ShaderCriterionRecord>{};
    }
    const auto atFifty = co_await clockAdvance(run, page, 50);
    std::optional<double> atHundred;
    if (atFifty) {
        atHundred = co_await clockAdvance(run, page, 100);
    }
    if (!atFifty || !atHundred) {
        run->reportUnmeasured(criterion::speedScalesClock, "the page reported no time");
    }
    co_return speedRecords(*atZero, atFifty, atHundred);
}

platform::Task<std::vector<ShaderCriterionRecord>>
runBrokenShaderLeg(std::shared_ptr<PickedShaderRun> run) {
    std::vector<ShaderCriterionRecord> records;
    const auto file = run->bar.root / brokenShaderFileName;
    const auto bytes = makeUTF8Data(brokenShaderSource());
    {
        // The inner block closes the stream, and so flushes the file, before pickMedia below is
        // given its path.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    const auto token = mediaKindToken(bytes);
    records.push_back(
        {std::string(criterion::brokenTypedShader), token == "shader", "typed " + token});

    // The worn canvas and the pinned hash have to be taken before the pick, which may replace
    // both; the wait afterwards needs them to tell a new canvas from the old.
    const auto before = wornBackgroundCanvas(*run->bar.controller);
    const auto pinnedBefore = pinnedMediaHashOf(*run->bar.controller);
    const auto outcome = co_await driving::pickMedia(*run->bar.controller, file.string());
    const bool adopted = outcome.kind == BarMediaPickOutcome::Kind::adopted;
    records.push_back({std::string(criterion::brokenAdopted), adopted,
                       adopted ? std::string() : "reported " + pickOutcomeText(outcome)});
    if (!adopted) {
        co_return records;
    }
    // True when the adopted hash was already pinned before the pick, which tells the wait that the
    // pick brought no new content.
    const bool keepsCanvas = pinnedBefore == std::optional<std::string>(outcome.hash);
    const auto page = co_await loadedPickedPage(run, before, keepsCanvas);
    if (!page) {
        records.push_back({std::string(criterion::brokenPageLoaded), false, {}});
        co_return records;
    }
    // Compiling may come after the load, so the page gets time to set its failure flag before it
    // is read.
    co_await probePause(run->executor(), brokenSettle);
    const auto failed = co_await readShaderFailed(page);
    records.push_back({std::string(criterion::pageReportsBroken), failed == true,
                       "reported " + optionalFlagText(failed)});
    records.push_back(
        {std::string(criterion::barNotice),
         inspection::backgroundCanvasKind(*run->bar.controller) == BarMediaSummary::unreadable(),
         {}});
    records.push_back({std::string(criterion::nothingDegraded), run->wearsSurface(),
                       "the panel still wears a surface"});
    co_return records;
}

// Legs a and b; the page of the adopted sample, or null when the run ended early.
platform::Task<std::shared_ptr<CanvasPage>> pickTheSample(std::shared_ptr<PickedShaderRun> run) {
    enterProbeLeg("leg-a");
    const auto samples = inspection::bundledSamplesFolder();
    const char* home = std::getenv("HOME");
    const auto request = MediaPick::mediaOpenPanelRequest(
        false, samples ? std::optional<std::string>(samples->string()) : std::nullopt,
        home ? home : "/");
    const auto type =
        platform::ContentTypeTable::builtIn().type(BarMediaFormats::fragmentShaderIdentifier);
    const auto mime = type ? type->preferredMIMEType() : std::nullopt;
    const auto extension = type ? type->preferredFilenameExtension() : std::nullopt;
    const bool accepts = mime && std::find(request.contentTypes.begin(), request.contentTypes.end(),
                                           *mime) != request.contentTypes.end();
    run->report.criterion(criterion::panelAcceptsShader, accepts,
                          "preferred extension=" + extension.value_or("none"));
    const auto sample = bundledWaveShaderURL();
    if (!samples) {
        run->report.criterion(criterion::sampleOnDisk, false, "no bundle resources");
    } else {
        run->report.criterion(criterion::sampleOnDisk, sample.has_value(),
                              (*samples / bundledWaveShaderName).string());
    }
    if (!sample) {
        co_return nullptr;
    }

    enterProbeLeg("leg-b");
    const auto before = wornBackgroundCanvas(*run->bar.controller);
    const auto pinnedBefore = pinnedMediaHashOf(*run->bar.controller);
    const auto outcome = co_await driving::pickMedia(*run->bar.controller, sample->string());
    const bool adopted = outcome.kind == BarMediaPickOutcome::Kind::adopted;
    run->report.criterion(criterion::sampleAdopted, adopted,
                          adopted ? std::string() : "reported " + pickOutcomeText(outcome));
    if (!adopted) {
        co_return nullptr;
    }
    const auto token = mediaKindToken(readProbeFile(*sample));
    run->report.criterion(criterion::sampleTypedShader, token == "shader", "typed " + token);
    const bool keepsCanvas = pinnedBefore == std::optional<std::string>(outcome.hash);
    const auto canvas =
        co_await waitForPickedCanvas(run->bar.controller, before, keepsCanvas, &run->executor());
    if (!canvas) {
        run->report.criterion(criterion::canvasInstalled, false);
        co_return nullptr;
    }
    const auto page = wornCanvasPageOf(canvas, run->executor());
    bool loaded = false;
    if (page) {
        loaded = co_await waitForCanvasPageLoad(page, pageLoadLimit);
    }
    if (!loaded) {
        run->report.criterion(criterion::samplePageLoaded, false);
        co_return nullptr;
    }
    // A loaded page need not have linked its shader or drawn yet; without this pause leg c could
    // read the failure flag too soon.
    co_await probePause(run->executor(), loadSettle);
    co_return page;
}

platform::Task<void> drawingLegs(std::shared_ptr<PickedShaderRun> run,
                                 std::shared_ptr<CanvasPage> page) {
    enterProbeLeg("leg-c");
    const auto failed = co_await readShaderFailed(page);
    // An absent answer differs from false, so a page that does not reply fails here.
    run->report.criterion(criterion::compiledAndLinked, failed == false,
                          "reported " + optionalFlagText(failed));

    enterProbeLeg("leg-d");
    const auto floor = inspection::canvasFloorColor();
    const auto first = co_await readShaderCanvasPixels(page, run->evidence, "picked-shader-first");
    co_await probePause(run->executor(), readbackGap);
    const auto second =
        co_await readShaderCanvasPixels(page, run->evidence, "picked-shader-second");
    if (first) {
        run->reportAll({judgeDrawsOffTheFloor(*first, floor.red, floor.green, floor.blue)});
    }
    if (first && second) {
        run->reportAll({judgeSurfaceChanges(*first, *second)});
    }
    // Without the first readback both criteria go unmeasured; with only the second absent, the
    // floor was still judged above and just the change is unmeasured.
    if (!first) {
        run->reportUnmeasured(criterion::drawsOffTheFloor, "no readback");
    }
    if (!first || !second) {
        run->reportUnmeasured(criterion::surfaceChanges, "no readback pair");
    }
}

platform::Task<void> drivePickedShader(ProbeRun probe) {
    platform::assertMainThread("PickedShaderProbe.run");
    auto run = std::make_shared<PickedShaderRun>(std::move(probe));
    const std::string tag(pickedShaderTag);
    armProbeWideDeadline(run->executor(), run->probe.output, tag, runDeadline);
    run->evidence = pickedShaderEvidenceFolder(run->probe.launch);
    auto bar = startStoreProbeBar(run->probe, probeName, true);
    // No bar came back, so there is none to stop, and this exit skips finishPickedShaderProbe.
    if (!bar) {
        run->report.endWith("PROBE " + tag + ": FAIL" + std::string(verdictSummary), 1);
        co_return;
    }
    run->bar = std::move(*bar);
    if (!inspection::wearsProgramMedia(*run->bar.controller) ||
        !inspection::bridgesSettings(*run->bar.controller)) {
        finishPickedShaderProbe(*run, true);
        co_return;
    }
    // The frame watchdog does not run: its checks would pause the canvas the legs read.
    driving::cancelCanvasWatchdog(*run->bar.controller);

    const auto page = co_await pickTheSample(run);
    if (!page) {
        finishPickedShaderProbe(*run, true);
        co_return;
    }
    co_await drawingLegs(run, page);
    enterProbeLeg("leg-f");
    // Speed is measured while the sample's page is still worn; leg g picks another file, after
    // which `page` may no longer stand for what the bar shows.
    const auto speed = co_await measureShaderSpeedLeg(run, page);
    run->reportAll(speed);
    enterProbeLeg("leg-g");
    const auto broken = co_await runBrokenShaderLeg(run);
    run->reportAll(broken);
    finishPickedShaderProbe(*run, false);
}

} // namespace

// drivePickedShader takes the run by value, so the detached task does not rely on the caller's
// object after this returns.
void runPickedShaderProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &drivePickedShader, run).detach();
}

} // namespace vorlane::probes
