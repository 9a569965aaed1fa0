// The asset scheme serving probe.
#include "Probes/Stores/AssetSchemeServingProbe.h"

#include "Hosting/Media/AssetSchemeHandler.h"
#include "Hosting/Stores/AssetStore.h"
#include "Platform/Files/DesktopHandlers.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Scheduling/Worker.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/PngEncoding.h"
#include "Probes/Kit/ProbeBytes.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Stores/StoreProbeBar.h"
#include "Probes/Support/ProbeWebBridge.h"
#include "Vorlane/Background/AssetSchemeAnswer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <memory>
#include <set>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view schemeServingTag = "ASSET-SCHEME";
constexpr std::string_view heldText = "held, never named";
// Images that failed have settled by the time the page finished; this leaves the engine a
// moment for the last decode.
constexpr auto schemeServingSettle = std::chrono::milliseconds(300);
constexpr std::string_view deadlineCriterion =
    "ac9-the-whole-set-ran-inside-one-launch-with-no-blocking-alert";

std::string schemeBase() {
    return std::string(AssetSchemeHandler::scheme) + "://fixture/";
}

// Page functions of the probe's own; their arguments travel as JSON literals.
constexpr std::string_view finishedWidthFunction = "function(id){var e=document.getElementById(id);"
                                                   "return e&&e.complete?e.naturalWidth:null;}";
// The engine lets no fetch reach a custom scheme, so the request is a same-origin
// XMLHttpRequest of the image's own source. A request the page may not make at all (another
// origin's file) fails as a refused one does; a request that never ends is no answer.
constexpr std::string_view requestFunction =
    "function(id){var e=document.getElementById(id);if(!e){throw new Error('no such image');}"
    "return new Promise(function(done,fail){var q=new XMLHttpRequest();"
    "q.onload=function(){done({answered:true,type:q.getResponseHeader('content-type')});};"
    "q.onerror=function(){done({answered:false,type:null});};"
    "q.ontimeout=function(){fail(new Error('no answer'));};"
    "try{q.open('GET',e.src);q.timeout=4000;q.send();}"
    "catch(x){if(x&&(x.name==='NetworkError'||x.name==='SecurityError')){"
    "done({answered:false,type:null});}else{fail(x);}}});}";

std::string arguments(std::string_view id) {
    return nlohmann::json::array({std::string(id)}).dump();
}

platform::Task<SchemeImageReading> readImage(std::shared_ptr<platform::ProbeWebBridge> bridge,
                                             std::string id) {
    SchemeImageReading reading;
    const auto width = co_await bridge->call(std::string(finishedWidthFunction), arguments(id));
    if (width) {
        const auto parsed = nlohmann::json::parse(*width, nullptr, false);
        if (parsed.is_number_integer()) {
            reading.naturalWidth = parsed.get<int>();
        }
    }
    const auto request = co_await bridge->call(std::string(requestFunction), arguments(id));
    if (request) {
        const auto parsed = nlohmann::json::parse(*request, nullptr, false);
        if (parsed.is_object() && parsed.contains("answered") && parsed["answered"].is_boolean()) {
            SchemeRequestReading answer;
            answer.answered = parsed["answered"].get<bool>();
            if (parsed.contains("type") && parsed["type"].is_string()) {
                answer.contentType = parsed["type"].get<std::string>();
            }
            reading.request = answer;
        }
    }
    co_return reading;
}

bool refused(const SchemeImageReading& reading) {
    return reading.naturalWidth == 0 && reading.request && !reading.request->answered;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

// What the set-up step and the deadline share: one report, ended once.
struct RunState {
    explicit RunState(ProbeOutput output) : report(std::move(output)) {}
    ProbeReport report;
    bool ended = false;
    fs::path root;
};

void endFailedEarly(RunState& state, std::string_view reason) {
    state.ended = true;
    clearProbeStoresAndRemoveDirectory(state.root);
    state.report.endWith("FAIL ASSET-SCHEME " + std::string(reason), 1);
}

void endWithVerdict(RunState& state) {
    state.ended = true;
    clearProbeStoresAndRemoveDirectory(state.root);
    if (!state.report.passed()) {
        // The final line names the failures; the lane allows no "PROBE" line without a verdict.
        state.report.endWith("FAIL ASSET-SCHEME failed: " + joined(state.report.failures()), 1);
        return;
    }
    state.report.endWith(
        "OK ASSET-SCHEME a permitted asset served with its derived type, every other request "
        "refused",
        0);
}

platform::Task<void> watchDeadline(std::shared_ptr<RunState> state, platform::Executor* executor) {
    co_await probePause(*executor, assetSchemeDeadline);
    if (state->ended) {
        co_return;
    }
    state->report.criterion(deadlineCriterion, false,
                            "the set did not finish within " +
                                std::to_string(assetSchemeDeadline.count()) + " s");
    endWithVerdict(*state);
}

platform::Task<std::optional<std::string>> stored(const std::shared_ptr<AssetStore>& store,
                                                  std::vector<std::uint8_t> bytes) {
    try {
        const AssetWrite write = co_await store->store(std::move(bytes));
        co_return write.hash;
    } catch (const platform::CancellationError&) {
        throw;
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

platform::Task<void> driveSchemeServing(ProbeRun probe) {
    platform::assertMainThread("AssetSchemeServingProbe.run");
    platform::Executor& executor = *probe.executor;
    auto state = std::make_shared<RunState>(probe.output);
    const auto started = executor.now();
    // The store's own folder is the scratch root; no store of the bar is ever built over it.
    state->root = isolateNamedProbeStores("asset-scheme");
    platform::spawn(executor, &watchDeadline, state, probe.executor).detach();

    const auto image = makeSchemeFixturePNG();
    if (!image) {
        endFailedEarly(*state, "could not build a fixture PNG");
        co_return;
    }
    static platform::InlineWorker worker;
    const auto store = std::make_shared<AssetStore>(state->root, worker);
    const auto permittedHash = co_await stored(store, *image);
    if (state->ended) {
        co_return;
    }
    if (!permittedHash) {
        endFailedEarly(*state, "the store refused the fixture PNG");
        co_return;
    }
    const auto heldHash = co_await stored(store, makeUTF8Data(heldText));
    if (state->ended) {
        co_return;
    }
    if (!heldHash) {
        endFailedEarly(*state, "the store refused the second fixture");
        co_return;
    }

    const auto& cases = schemeRefusedNameCases();
    std::set<std::string> permitted{*permittedHash};
    for (const auto& refusedName : cases) {
        permitted.insert(refusedName.name);
    }
    // A real file in the scratch folder: the permitted asset's own bytes.
    const std::string fileSource =
        platform::fileURIOfPath((state->root / *permittedHash).string()).value_or("file:///");
    const auto bridge =
        platform::ProbeWebBridge::make(assetSchemeAnswer(state->root, permitted), executor);
    const bool loaded = co_await bridge->load(
        schemeFixturePage(*permittedHash, *heldHash, fileSource, cases), schemeBase());
    co_await probePause(executor, schemeServingSettle);
    if (state->ended) {
        co_return;
    }
    if (!loaded) {
        endFailedEarly(*state, "the fixture page never finished loading");
        co_return;
    }

    AssetSchemeReadings readings;
    readings.permitted = co_await readImage(bridge, "permitted");
    readings.heldNotPermitted = co_await readImage(bridge, "held-not-permitted");
    for (const auto& refusedName : cases) {
        readings.refusedNames.push_back(co_await readImage(bridge, refusedName.identifier));
    }
    readings.fileScheme = co_await readImage(bridge, "file-scheme");
    if (const auto protocol = co_await bridge->evaluate("location.protocol")) {
        const auto parsed = nlohmann::json::parse(*protocol, nullptr, false);
        if (parsed.is_string()) {
            readings.pageProtocol = parsed.get<std::string>();
        }
    }
    if (state->ended) {
        co_return;
    }
    readings.withinDeadline = executor.now() - started < assetSchemeDeadline;
    readings.dialogs = bridge->refusals().dialogs;
    for (const auto& criterion : assetSchemeCriteria(readings, cases)) {
        state->report.criterion(criterion.name, criterion.passed, criterion.detail);
    }
    endWithVerdict(*state);
}

} // namespace

const std::vector<SchemeRefusedName>& schemeRefusedNameCases() {
    static const std::vector<SchemeRefusedName> cases = {
        {"traversal", "../../../../etc/passwd"},
        {"absolute-path", "/etc/passwd"},
        {"separator", "a/b"},
        {"dot", "name.png"},
        {"uppercase", std::string(64, 'A')},
        {"empty", ""},
    };
    return cases;
}

std::optional<std::vector<std::uint8_t>> makeFixturePNG(double red) {
    const auto channel = [](double value) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
    };
    auto bitmap = platform::Bitmap::blank(12, 8, 1.0);
    const std::uint32_t argb =
        0xFF000000u | (channel(red) << 16) | (channel(0.5) << 8) | channel(1.0 - red);
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), argb);
    return platform::pngBytes(bitmap);
}

std::optional<std::vector<std::uint8_t>> makeSchemeFixturePNG() {
    return makeFixturePNG(0.2);
}

std::string schemeFixturePage(std::string_view permittedHash, std::string_view heldHash,
                              std::string_view fileSource,
                              const std::vector<SchemeRefusedName>& cases) {
    const auto tagOf = [](std::string_view id, std::string_view source) {
        return "<img id=\"" + std::string(id) + "\" src=\"" + std::string(source) + "\">";
    };
    const std::string base = schemeBase();
    std::string page = "<html><body>";
    page += tagOf("permitted", base + std::string(permittedHash));
    page += tagOf("held-not-permitted", base + std::string(heldHash));
    page += tagOf("file-scheme", fileSource);
    for (const auto& refusedName : cases) {
        page += tagOf(refusedName.identifier, base + refusedName.name);
    }
    return page + "</body></html>";
}

std::vector<SchemeCriterion> assetSchemeCriteria(const AssetSchemeReadings& readings,
                                                 const std::vector<SchemeRefusedName>& cases) {
    std::vector<SchemeCriterion> criteria;
    criteria.push_back({"ac1-a-permitted-held-asset-is-served",
                        readings.permitted.naturalWidth.value_or(0) > 0,
                        {}});
    criteria.push_back(
        {"ac2-held-but-not-permitted-is-refused", refused(readings.heldNotPermitted), {}});
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const bool held =
            index < readings.refusedNames.size() && refused(readings.refusedNames[index]);
        criteria.push_back({"ac3-ac4-" + cases[index].identifier + "-is-refused", held, {}});
    }
    const auto& request = readings.permitted.request;
    const std::optional<std::string> type =
        request && request->answered ? request->contentType : std::nullopt;
    criteria.push_back({"ac5-the-served-content-type-is-derived-from-the-bytes",
                        type == "image/png", "type=" + type.value_or("nil")});
    criteria.push_back({"ac7-a-file-scheme-request-gets-nothing-from-this-handler",
                        refused(readings.fileScheme),
                        {}});
    const auto& protocol = readings.pageProtocol;
    const bool ownScheme = protocol == std::string(AssetSchemeHandler::scheme) + ":" &&
                           *protocol != "file:" && *protocol != "http:" && *protocol != "https:";
    criteria.push_back({"ac7-the-scheme-is-neither-file-http-nor-https", ownScheme,
                        ownScheme ? std::string() : "protocol=" + protocol.value_or("nil")});
    const bool quiet = readings.withinDeadline && readings.dialogs == 0;
    std::string late;
    if (!readings.withinDeadline) {
        late =
            "the set did not finish within " + std::to_string(assetSchemeDeadline.count()) + " s";
    } else if (readings.dialogs > 0) {
        late = "the page asked for " + std::to_string(readings.dialogs) + " dialogs";
    }
    criteria.push_back({std::string(deadlineCriterion), quiet, late});
    return criteria;
}

void runAssetSchemeProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveSchemeServing, run).detach();
}

} // namespace vorlane::probes
