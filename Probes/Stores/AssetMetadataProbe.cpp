// The metadata sidecar probe.
#include "Probes/Stores/AssetMetadataProbe.h"
#include "Probes/Seam/SettingsWindowPort.h"

#include "Engine/Configuration/BarMaterial.h"
#include "Hosting/Stores/AssetStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Probes/Kit/ProbeBytes.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarPartsReadings.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Stores/StoreProbeBar.h"
#include "Vorlane/Controller/SettingsBarPort.h"

#include <chrono>
#include <memory>
#include <optional>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;
using Rows = std::vector<SettingsListRow>;

constexpr std::string_view assetMetadataTag = "ASSET-METADATA";
// The work an undo or a redo schedules runs on later turns of the main thread.
constexpr auto assetMetadataStepSettle = std::chrono::milliseconds(400);
// A removal lands a few turns after it is asked for: its own task, then the store's worker.
constexpr auto assetMetadataLandingPoll = std::chrono::milliseconds(25);
constexpr int assetMetadataLandingPolls = 80;

const std::vector<std::uint8_t>& imageStub() {
    static const std::vector<std::uint8_t> bytes = {0x89, 0x50, 0x4E, 0x47, 0x0D,
                                                    0x0A, 0x1A, 0x0A, 0x00, 0x00};
    return bytes;
}

BarMaterial assetMetadataImageMaterial(const std::string& hash) {
    return BarMaterial::image(ImageRef::file(hash), MediaFill::fill, BarMaterial::defaultFallback);
}

void writeIgnoringFailure(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    try {
        platform::writeFileAtomically(path, bytes);
    } catch (const std::exception&) {
        // A file that is not there shows itself at its read-back.
    }
}

std::string textOf(const fs::path& path) {
    const auto bytes = platform::readFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string{};
}

struct AssetMetadataFixture {
    ProbeRun run;
    StoreProbeBar bar;
    std::shared_ptr<SettingsWindowSettings> port;
    std::optional<fs::path> evidence;
    StoreProbeSteps* steps = nullptr;

    fs::path sidecar(const std::string& hash) const {
        return bar.assets->directory() / (hash + std::string(AssetStore::sidecarSuffix));
    }
    std::function<Rows()> rowsReader() const {
        return [port = port] { return port->mediaLibraryRows(); };
    }
};

platform::Task<std::optional<std::string>> checkAssetMetadata(AssetMetadataFixture& fixture) {
    auto& store = *fixture.bar.assets;
    auto& steps = *fixture.steps;
    const auto readable = makeUTF8Data(readableSidecarText());
    steps.at("the-samples-land");
    std::string h1;
    std::string h2;
    std::string h3;
    try {
        h1 = (co_await store.store(imageStub())).hash;
        h2 = (co_await store.store(makeUTF8Data("<!doctype html><html><body>hi</body></html>")))
                 .hash;
        h3 = (co_await store.store(
                  makeUTF8Data("void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }")))
                 .hash;
    } catch (const std::exception&) {
        co_return "the probe's own samples did not land";
    }
    driving::pinMaterial(*fixture.bar.controller, assetMetadataImageMaterial(h3));

    steps.at("the-listing-ignores-sidecars");
    const Rows before = co_await inspection::mediaLibraryReadAgain(*fixture.bar.controller);
    if (before.size() != 3) {
        co_return "row count before any sidecar is " + std::to_string(before.size()) +
            ", not three";
    }
    writeLibraryListImage(fixture.evidence, "issue-1010-library-before-metadata.png",
                          fixture.rowsReader());
    writeIgnoringFailure(fixture.sidecar(h1), readable);
    writeIgnoringFailure(fixture.sidecar(h2), makeUTF8Data("not json"));
    const Rows after = co_await inspection::mediaLibraryReadAgain(*fixture.bar.controller);
    writeLibraryListImage(fixture.evidence, "issue-1010-library-after-metadata.png",
                          fixture.rowsReader());
    if (after != before) {
        co_return "the Library list changed once an entry carried a metadata sidecar";
    }

    steps.at("a-readable-sidecar-reads-back");
    const auto expected = co_await store.metadata(h1);
    const auto& values = readableSidecarValues();
    if (!expected || expected->author != values[0] || expected->sourceURL != values[1] ||
        expected->credits != values[2] || expected->description != values[3]) {
        co_return "the readable sidecar did not read back as its own metadata";
    }
    steps.at("an-unreadable-sidecar-reads-as-none");
    if (co_await store.metadata(h2)) {
        co_return "the unreadable sidecar read back as metadata rather than none";
    }
    steps.at("a-reclaim-keeps-every-sidecar");
    (void)co_await store.reclaimStrandedWrites();
    if (!fs::exists(fixture.sidecar(h1)) || !fs::exists(fixture.sidecar(h2))) {
        co_return "a reclaim pass removed a metadata sidecar";
    }

    steps.at("removing-an-entry-removes-its-sidecar");
    std::string h4;
    try {
        h4 = (co_await store.store(makeUTF8Data("delete-me-with-metadata"))).hash;
    } catch (const std::exception&) {
        co_return "the probe's own deletable sample did not land";
    }
    writeIgnoringFailure(fixture.sidecar(h4), readable);
    if (!(co_await store.metadata(h4))) {
        co_return "the deletable sample's own sidecar did not read back before its delete";
    }
    (void)co_await inspection::mediaLibraryReadAgain(*fixture.bar.controller);
    (void)shell::deleteLibraryEntryUnlessWorn(h4, *fixture.port);
    // The removal lands on later turns; the bytes going is the sign, the sidecar is judged then.
    for (int poll = 0; poll < assetMetadataLandingPolls && co_await store.data(h4); ++poll) {
        co_await probePause(*fixture.run.executor, assetMetadataLandingPoll);
    }
    if (co_await store.data(h4) || co_await store.metadata(h4) || fs::exists(fixture.sidecar(h4))) {
        co_return "deleting the entry left its bytes or its metadata sidecar behind";
    }

    steps.at("revert-and-redo-keep-a-picks-metadata");
    const fs::path first = fixture.bar.root / "first.html";
    writeIgnoringFailure(first, makeUTF8Data("<!doctype html><html><body>first</body></html>"));
    const auto picked = co_await driving::pickMedia(*fixture.bar.controller, first.string());
    if (picked.kind != BarMediaPickOutcome::Kind::adopted) {
        co_return "the probe's own first background pick did not adopt";
    }
    const std::string ha = picked.hash;
    writeIgnoringFailure(fixture.sidecar(ha), readable);
    if (!(co_await store.metadata(ha))) {
        co_return "the first background pick's own sidecar did not read back before the revert";
    }
    const fs::path second = fixture.bar.root / "second.html";
    writeIgnoringFailure(second, makeUTF8Data("<!doctype html><html><body>second</body></html>"));
    const auto again = co_await driving::pickMedia(*fixture.bar.controller, second.string());
    if (again.kind != BarMediaPickOutcome::Kind::adopted || again.hash == ha) {
        co_return "the probe's own second background pick did not adopt";
    }
    const std::string hb = again.hash;
    driving::stepBack(*fixture.bar.controller);
    co_await probePause(*fixture.run.executor, assetMetadataStepSettle);
    if (inspection::pinnedMaterial(*fixture.bar.controller) !=
        std::optional(assetMetadataImageMaterial(ha))) {
        co_return "reverting the second pick did not restore the first pin";
    }
    if (co_await store.metadata(ha) != expected) {
        co_return "the first pick's own metadata did not read back after a revert past it";
    }
    driving::stepForward(*fixture.bar.controller);
    co_await probePause(*fixture.run.executor, assetMetadataStepSettle);
    if (inspection::pinnedMaterial(*fixture.bar.controller) !=
        std::optional(assetMetadataImageMaterial(hb))) {
        co_return "redoing the reverted pick did not restore the second pin";
    }
    if (co_await store.metadata(ha) != expected) {
        co_return "the first pick's own metadata did not survive the redo past it";
    }

    steps.at("no-metadata-value-is-stored");
    const auto leaks = leakedValues(values, textOf(fixture.bar.root / "config.vorlanepreset"),
                                    textOf(fixture.bar.root / "state.json"));
    if (!leaks.empty()) {
        co_return "a metadata value reached the written config or state file: " + quotedList(leaks);
    }
    co_return std::nullopt;
}

platform::Task<void> driveAssetMetadata(ProbeRun probe) {
    platform::assertMainThread("AssetMetadataProbe.run");
    ProbeReport report(probe.output);
    const auto evidence =
        storeProbeEvidence(probe, assetMetadataEvidenceVariable, "vorlane-probe-asset-metadata");
    if (!evidence.refusal.empty()) {
        report.failEarly(assetMetadataTag, evidence.refusal);
        co_return;
    }
    auto bar = startStoreProbeBar(probe, "asset-metadata", true);
    if (!bar) {
        report.failEarly(assetMetadataTag, "the fixture bar could not be built");
        co_return;
    }
    StoreProbeSteps steps(report);
    AssetMetadataFixture fixture{probe, *bar, {}, evidence.folder, &steps};
    fixture.port = driving::settingsWindowPort(*bar->controller);
    std::optional<std::string> failure;
    if (!inspection::bridgesSettings(*bar->controller) ||
        !inspection::keepsConfiguration(*bar->controller) || !fixture.port) {
        failure = "the fixture bar could not be built";
    } else {
        failure = co_await checkAssetMetadata(fixture);
        steps.conclude(failure);
    }
    stopStoreProbeBar(fixture.bar);
    clearProbeStoresAndRemoveDirectory(fixture.bar.root);
    if (failure) {
        report.endWith("FAIL ASSET-METADATA " + *failure, 1);
        co_return;
    }
    report.endWith("OK ASSET-METADATA listingUnchanged=true unreadableSidecarNeverReclaimed=true "
                   "deleteRemovesSidecar=true revertAndRedoKeepMetadataReadable=true "
                   "noMetadataValueInConfigOrState=true "
                   "unmeasured=synthetic-store(3-rows-in-listing-check,no-real-population)",
                   0);
}

} // namespace

std::string readableSidecarText() {
    return "{\"author\":\"Jane Placeholder\",\"sourceURL\":\"https://example.org/probe-clip\",\n "
           "\"credits\":\"Studio X\",\"description\":\"A short clip recorded for the probe.\"}";
}

const std::vector<std::string>& readableSidecarValues() {
    static const std::vector<std::string> values = {"Jane Placeholder",
                                                    "https://example.org/probe-clip", "Studio X",
                                                    "A short clip recorded for the probe."};
    return values;
}

std::vector<std::string> leakedValues(const std::vector<std::string>& values,
                                      std::string_view config, std::string_view state) {
    std::vector<std::string> leaks;
    for (const auto& value : values) {
        if (config.find(value) != std::string_view::npos ||
            state.find(value) != std::string_view::npos) {
            leaks.push_back(value);
        }
    }
    return leaks;
}

std::string quotedList(const std::vector<std::string>& values) {
    return quotedTexts(values);
}

void runAssetMetadataProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveAssetMetadata, run).detach();
}

} // namespace vorlane::probes
