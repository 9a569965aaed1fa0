// What the web canvas costs the bar's process while the bar sits idle: resident memory and CPU
// time, summed over the process and every process below it (the engine's own processes), with
// no canvas, with a solid canvas, a still picture, a still SVG, with a shader page whose
// graphics cannot draw (the engine gives no WebGL where its GPU is blocked, as on software GL)
// and with a looping video (a clip the engine records first). Beside the cost, each reports the
// pictures the engine painted and the animation frames the page asked for during the window.
// Resident memory counts pages shared between the processes once per process; the proportional
// sum beside it counts them once in all. Each run holds its canvas for a two-second window of the
// event loop and reports what the window cost; nothing is asserted. A program of its own, never run
// by ctest: the engine is readied before the application object and its processes outlive a
// benchmark, so the scenarios run in the order they are declared and the first one has no engine
// process yet.
#include "Hosting/Canvas/CanvasContentRuleList.h"
#include "Hosting/Canvas/CanvasEngineSwitches.h"
#include "Hosting/Canvas/CanvasPages.h"
#include "Hosting/Media/AssetSchemeHandler.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Web/CanvasWebViewFactory.h"
#include "Platform/Web/WebEngine.h"
#include "tests/PlatformWeb/Support/AssetStoreAnswer.h"
#include "tests/PlatformWeb/Support/WebMClip.h"

#include <QApplication>
#include <QBuffer>
#include <QColor>
#include <QEventLoop>
#include <QImage>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace vorlane;
using namespace vorlane::platform;
namespace fs = std::filesystem;

// The canvas as large as a bar along a wide screen, at one pixel per point.
constexpr Size canvasSize{1200, 64};
constexpr auto idleWindow = 2s;
constexpr auto settling = 1500ms;

// --- the process tree, from /proc ---

struct ProcessSample {
    // Resident kibibytes and CPU clock ticks (user and system) of each process.
    std::map<int, std::int64_t> residentKiB;
    // The proportional share of each: a shared page (the engine's processes are forked from one
    // another) is split between all that map it, other programs' included, so the sum counts it
    // once but varies with what else runs on the machine.
    std::map<int, std::int64_t> proportionalKiB;
    std::map<int, std::int64_t> cpuTicks;
};

// The fields after the command's closing parenthesis, which may itself hold spaces.
std::vector<std::string> statFields(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const auto close = line.rfind(')');
    std::vector<std::string> fields;
    if (close == std::string::npos) {
        return fields;
    }
    std::istringstream rest(line.substr(close + 1));
    for (std::string field; rest >> field;) {
        fields.push_back(field);
    }
    return fields;
}

// The kibibytes of a "Name:   value kB" line of a file of /proc/<pid>.
std::int64_t kibibytesIn(int pid, const std::string& file, const std::string& name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(name, 0) == 0) {
            return std::atoll(line.c_str() + name.size());
        }
    }
    return 0;
}

// This process and its descendants, found through every process's parent.
std::vector<int> processTree() {
    std::multimap<int, int> children;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const auto fields = statFields(std::atoi(name.c_str()));
        if (fields.size() > 1) {
            children.emplace(std::atoi(fields[1].c_str()), std::atoi(name.c_str()));
        }
    }
    std::vector<int> tree{int(::getpid())};
    for (std::size_t at = 0; at < tree.size(); ++at) {
        const auto [first, last] = children.equal_range(tree[at]);
        for (auto child = first; child != last; ++child) {
            tree.push_back(child->second);
        }
    }
    return tree;
}

// The CPU time of every process first, then, only when asked, their memory: reading the memory
// costs CPU time of its own, which must fall outside the window measured.
ProcessSample sampleTree(const std::vector<int>& tree, bool withMemory) {
    ProcessSample sample;
    for (const int pid : tree) {
        const auto fields = statFields(pid);
        // utime and stime are the stat file's 14th and 15th fields, the 12th and 13th after
        // the command.
        if (fields.size() >= 13) {
            sample.cpuTicks[pid] = std::atoll(fields[11].c_str()) + std::atoll(fields[12].c_str());
        }
    }
    if (withMemory) {
        for (const auto& [pid, ticks] : sample.cpuTicks) {
            sample.residentKiB[pid] = kibibytesIn(pid, "status", "VmRSS:");
            sample.proportionalKiB[pid] = kibibytesIn(pid, "smaps_rollup", "Pss:");
        }
    }
    return sample;
}

// --- the event loop ---

void runFor(std::chrono::milliseconds span) {
    QEventLoop loop;
    QTimer::singleShot(int(span.count()), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        runFor(20ms);
    }
    return true;
}

bool called(WebCanvasView& view, const std::string& name, const nlohmann::json& arguments) {
    std::optional<WebScriptResult> result;
    view.callFunction(name, arguments.dump(),
                      [&result](WebScriptResult answer) { result = std::move(answer); });
    return runUntil([&] { return result.has_value(); }, 10s) &&
           result->outcome == WebScriptResult::Outcome::value;
}

// --- the canvases ---

struct Scratch {
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "vorlane-canvas-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            folder = pattern;
        }
    }
    ~Scratch() {
        std::error_code ignored;
        if (!folder.empty()) {
            fs::remove_all(folder, ignored);
        }
    }
    fs::path folder;
};

const std::optional<fs::path>& clip() {
    static Scratch scratch;
    static const std::optional<fs::path> recorded = testing::recordWebMClip(scratch.folder);
    return recorded;
}

const std::string mediaBase = std::string(AssetSchemeHandler::scheme) + "://media/";

// Where the still files are kept.
fs::path& storeFolder() {
    static fs::path folder;
    return folder;
}

// Counts the animation frames the page asks for from now on: every request goes through the
// window's function, which the page's script looks up at each call.
constexpr const char* frameRequestCounter =
    "(function(){if(window.__benchFrameRequests===undefined){window.__benchFrameRequests=0;"
    "var kept=window.requestAnimationFrame.bind(window);"
    "window.requestAnimationFrame=function(callback){window.__benchFrameRequests+=1;"
    "return kept(callback);};}var n=window.__benchFrameRequests;window.__benchFrameRequests=0;"
    "return n;})()";

// The frames the page asked for since the previous call; -1 when the page did not answer.
double frameRequests(WebCanvasView& view) {
    std::optional<std::optional<std::string>> answer;
    view.evaluateScript(frameRequestCounter,
                        [&answer](std::optional<std::string> value) { answer = value; });
    if (!runUntil([&] { return answer.has_value(); }, 10s) || !answer->has_value()) {
        return -1;
    }
    return std::atof((*answer)->c_str());
}

std::shared_ptr<WebCanvasView> loadedCanvas(WebSchemeAnswer answer, const std::string& html,
                                            const std::string& base) {
    CanvasWebView canvas = CanvasWebViewFactory::makeWebView(
        std::move(answer), CanvasUserScript::source(), vorlane::CanvasContentRuleList::encoded());
    canvas.view->setCanvasSize(canvasSize, 1.0);
    canvas.view->loadHtml(html, base);
    if (!runUntil([&] { return !canvas.view->isLoading(); }, 15s)) {
        return nullptr;
    }
    return canvas.view;
}

// The canvas of a scenario, or an error that skips it.
struct Scenario {
    std::shared_ptr<WebCanvasView> view;
    std::string error;
};

Scenario solidCanvas() {
    auto view = loadedCanvas(nullptr, SolidCanvasDocument::html(),
                             std::string(AssetSchemeHandler::scheme) + "://solid/");
    if (!view || !called(*view, "__vorlaneSetSolid", {0.2, 0.3, 0.6, 1.0})) {
        return {nullptr, "the solid canvas did not load"};
    }
    return {view, ""};
}

// A file of the scratch folder named by its hash, as the asset store keeps it.
std::optional<std::string> storedFile(const std::string& bytes) {
    static Scratch scratch;
    if (scratch.folder.empty()) {
        return std::nullopt;
    }
    const std::string hash = sha256Hex(bytes);
    std::ofstream out(scratch.folder / hash, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        return std::nullopt;
    }
    storeFolder() = scratch.folder;
    return hash;
}

Scenario stillMedia(const std::string& bytes, const std::string& kind) {
    const auto hash = storedFile(bytes);
    if (!hash) {
        return {nullptr, "the still file could not be written"};
    }
    auto view = loadedCanvas(testing::assetStoreAnswer(storeFolder(), {*hash}),
                             MediaCanvasDocument::html(), mediaBase);
    if (!view ||
        !called(*view, "__vorlaneSetMedia", {mediaBase + *hash, kind, "fill", 0, 0, 0, 1}) ||
        !called(*view, "__vorlaneSetPlaybackSpeed", {100})) {
        return {nullptr, "the media canvas did not load"};
    }
    return {view, ""};
}

Scenario stillPicture() {
    QImage image(320, 48, QImage::Format_RGB32);
    image.fill(QColor(40, 190, 90));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return {nullptr, "the picture could not be encoded"};
    }
    return stillMedia(png.toStdString(), "image");
}

Scenario stillSVG() {
    return stillMedia("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 320 48\">"
                      "<rect width=\"320\" height=\"48\" fill=\"#3366cc\"/>"
                      "<circle cx=\"160\" cy=\"24\" r=\"20\" fill=\"#ffcc00\"/></svg>",
                      "svg");
}

// The shipped shader at full speed. Where the engine gives no WebGL its page can only lay the
// floor colour down; with WebGL it animates, and the figures are those of a drawing shader.
Scenario shaderPage() {
    auto view = loadedCanvas(nullptr, ShaderCanvasDocument::html(),
                             std::string(AssetSchemeHandler::scheme) + "://media/");
    if (!view || !called(*view, "__vorlaneSetShader",
                         {0.1, 0.12, 0.2, 1, 0.3, 0.14, 0.36, 1, 100, 0.9, 0.9, 0.9, 1, nullptr})) {
        return {nullptr, "the shader canvas did not load"};
    }
    return {view, ""};
}

Scenario loopingVideo() {
    const auto& file = clip();
    if (!file) {
        return {nullptr, "the engine recorded no clip"};
    }
    const std::string hash = file->filename().string();
    auto view = loadedCanvas(testing::assetStoreAnswer(file->parent_path(), {hash}),
                             MediaCanvasDocument::html(), mediaBase);
    if (!view ||
        !called(*view, "__vorlaneSetMedia", {mediaBase + hash, "video", "fill", 0, 0, 0, 1})) {
        return {nullptr, "the media canvas did not load"};
    }
    // Playing once the pictures keep coming.
    const auto painted = view->framesPainted();
    if (!runUntil([&] { return view->framesPainted() > painted + 10; }, 15s)) {
        return {nullptr, "the clip did not play"};
    }
    return {view, ""};
}

void idleCost(benchmark::State& state, const std::function<Scenario()>& make) {
    Scenario scenario = make ? make() : Scenario{};
    if (!scenario.error.empty()) {
        state.SkipWithError(scenario.error.c_str());
        return;
    }
    runFor(std::chrono::duration_cast<std::chrono::milliseconds>(settling));
    if (scenario.view) {
        (void)frameRequests(*scenario.view);
    }
    ProcessSample before;
    ProcessSample after;
    double wallSeconds = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        const std::uint64_t paintedBefore = scenario.view ? scenario.view->framesPainted() : 0;
        // The tree is found before the window, since finding it reads every process's stat
        // file; the canvas has settled, so no process starts or ends during it.
        const std::vector<int> tree = processTree();
        before = sampleTree(tree, false);
        const auto start = std::chrono::steady_clock::now();
        runFor(std::chrono::duration_cast<std::chrono::milliseconds>(idleWindow));
        const auto end = std::chrono::steady_clock::now();
        after = sampleTree(tree, true);
        wallSeconds = std::chrono::duration<double>(end - start).count();
        frames = (scenario.view ? scenario.view->framesPainted() : 0) - paintedBefore;
        state.SetIterationTime(wallSeconds);
    }
    const double requested = scenario.view ? frameRequests(*scenario.view) : 0;
    const int self = int(::getpid());
    const double ticksPerSecond = double(::sysconf(_SC_CLK_TCK));
    double ticks = 0;
    double selfTicks = 0;
    double resident = 0;
    double proportional = 0;
    for (const auto& [pid, used] : after.cpuTicks) {
        const auto earlier = before.cpuTicks.find(pid);
        const double spent =
            double(used - (earlier == before.cpuTicks.end() ? 0 : earlier->second));
        ticks += spent;
        if (pid == self) {
            selfTicks = spent;
        }
        resident += double(after.residentKiB[pid]);
        proportional += double(after.proportionalKiB[pid]);
    }
    state.counters["processes"] = double(after.cpuTicks.size());
    state.counters["rssMiB"] = resident / 1024;
    state.counters["pssMiB"] = proportional / 1024;
    state.counters["ownRssMiB"] = double(after.residentKiB[self]) / 1024;
    state.counters["cpuPerSecond"] = ticks / ticksPerSecond / wallSeconds;
    state.counters["ownCpuPerSecond"] = selfTicks / ticksPerSecond / wallSeconds;
    state.counters["framesPerSecond"] = double(frames) / wallSeconds;
    state.counters["frameRequestsPerSecond"] = requested < 0 ? -1 : requested / wallSeconds;
}

void BM_CanvasIdle_NoCanvas(benchmark::State& state) {
    idleCost(state, nullptr);
}
void BM_CanvasIdle_SolidCanvas(benchmark::State& state) {
    idleCost(state, solidCanvas);
}
void BM_CanvasIdle_StillPicture(benchmark::State& state) {
    idleCost(state, stillPicture);
}
void BM_CanvasIdle_StillSVG(benchmark::State& state) {
    idleCost(state, stillSVG);
}
void BM_CanvasIdle_ShaderPage(benchmark::State& state) {
    idleCost(state, shaderPage);
}
void BM_CanvasIdle_LoopingVideo(benchmark::State& state) {
    idleCost(state, loopingVideo);
}

BENCHMARK(BM_CanvasIdle_NoCanvas)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasIdle_SolidCanvas)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasIdle_StillPicture)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasIdle_StillSVG)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasIdle_ShaderPage)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasIdle_LoopingVideo)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Before the application object, with the program's switches.
    prepareWebEngine({.extraSwitches = vorlane::CanvasEngineSwitches::all()});
    static int applicationArgc = 1;
    static char name[] = "VorlaneCanvasBenchmarks";
    static char* applicationArgv[] = {name, nullptr};
    // Never destroyed: the engine's clean-up at exit would outlive it.
    new QApplication(applicationArgc, applicationArgv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
