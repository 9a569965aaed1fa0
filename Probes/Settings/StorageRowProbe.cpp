/*
 * Adopts a generated picture into the store of a fixture bar, switches the bar to a solid color,
 * and then checks what the Storage row says about the picture left undrawn. checkStorageRow
 * performs the steps and fills a StorageRowOutcome, returning a reason as soon as a step fails;
 * driveStorageRow owns the bar and the outcome, tears the fixture down and turns the outcome into
 * the verdict. The asset is read back after the pick, after the switch and after the row is built,
 * so the row's text is judged only while the picture is still held.
 */
#include "Probes/Settings/StorageRowProbe.h"

#include "Engine/Configuration/BarMaterial.h"
#include "Hosting/Stores/AssetStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/PngEncoding.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarPartsReadings.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Stores/AssetSweepProbe.h"
#include "Probes/Stores/StoreProbeBar.h"
#include "Probes/Support/SettingsPageLabelTexts.h"
#include "Vorlane/Controller/SettingsBarPort.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view storageRowTag = "STORAGE-ROW-UNUSED-ADOPTED";
constexpr std::string_view storageRowCriterion =
    "ac6-with-adopted-media-not-drawn-the-storage-row-reads-nothing-to-reclaim";
// What the row must say when no download left a write behind.
constexpr std::string_view nothingToReclaimLine = "Nothing to reclaim.";
constexpr std::string_view storageRowImageName = "storage-row.png";

// Six by six pixels of one opaque color, red 0.3, green 0.6, blue 0.9.
std::optional<std::vector<std::uint8_t>> makeAdoptedFixturePNG() {
    // Clamps, scales and rounds halves away from zero, so 0.6 becomes 153 (0x99) and 0.9 becomes
    // 230 (0xE6). The results are shifted into place below the full alpha byte, which works
    // because the clamp keeps each one within eight bits.
    const auto channel = [](double value) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
    };
    auto bitmap = platform::Bitmap::blank(6, 6, 1.0);
    const std::uint32_t argb =
        0xFF000000u | (channel(0.3) << 16) | (channel(0.6) << 8) | channel(0.9);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            bitmap.setPixel(x, y, argb);
        }
    }
    return platform::pngBytes(bitmap);
}

// Looks at stranded writes alone, so adopted assets that nothing draws have no say in the result.
// The count decides, not the size: one stranded write of zero bytes is still reclaimable.
platform::Task<AssetSweepStatus> storageRowSweepStatus(AssetStore& assets) {
    const auto stranded = co_await assets.strandedWrites();
    if (stranded.count >= 1) {
        co_return AssetSweepStatus::reclaimable(stranded.count, stranded.byteCount);
    }
    co_return AssetSweepStatus::nothingToReclaim();
}

// True only when the store returns bytes equal to the whole image; a missing asset gives false.
// The image is held by reference across the suspension, so the caller has to keep it alive until
// the await finishes, while the hash is taken by value.
platform::Task<bool> assetStillHeld(AssetStore& assets, std::string hash,
                                    const std::vector<std::uint8_t>& image) {
    const auto bytes = co_await assets.data(std::move(hash));
    co_return bytes&&* bytes == image;
}

std::string storageQuoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The status's case name alone; the verdict line carries its counts.
std::string sweepStatusKind(const AssetSweepStatus& status) {
    const std::string text = sweepStatusText(status);
    // Without a parenthesis, find returns npos and substr keeps the whole text, so a status
    // without counts passes through unchanged.
    return text.substr(0, text.find('('));
}

// Filled by checkStorageRow as it goes. After an early stop it may be only partly set, so it is
// read only when no stop reason came back.
struct StorageRowOutcome {
    AssetSweepStatus status;
    std::string line;
    std::set<std::string> labels;
    std::optional<fs::path> image;
};

// Every step in order; the reason of a step that stops the run early, or none.
platform::Task<std::optional<std::string>>
checkStorageRow(const StoreProbeBar& bar, const fs::path& evidence, StorageRowOutcome& outcome) {
    if (!inspection::bridgesSettings(*bar.controller) || !bar.assets) {
        co_return "the fixture bar could not be built";
    }
    const auto image = makeAdoptedFixturePNG();
    if (!image || image->empty()) {
        co_return "the probe could not build its fixture PNG";
    }
    const fs::path picked = bar.root / "adopted.png";
    try {
        platform::writeFileAtomically(picked, *image);
    } catch (const std::exception&) {
        // The pick then finds nothing to adopt.
    }
    const auto pick = co_await driving::pickMedia(*bar.controller, picked.string());
    if (pick.kind != BarMediaPickOutcome::Kind::adopted || pick.hash.empty()) {
        co_return "the probe's own pick did not land";
    }
    // Read back before the material changes, so that a later loss can be told apart from a pick
    // that never stored the bytes.
    if (!co_await assetStillHeld(*bar.assets, pick.hash, *image)) {
        co_return "the adopted asset is not readable back from the store";
    }

    // The bar must stop drawing the picture while the store keeps it; that undrawn but held state
    // is what the row is judged on. If the canvas still reported chosen media, a quiet row would
    // prove nothing about undrawn assets.
    driving::pinMaterial(*bar.controller, BarMaterial::solid(CodableColor{0.5, 0.5, 0.5, 1.0}));
    if (inspection::backgroundCanvasKind(*bar.controller).kind !=
        BarMediaSummary::Kind::nothingChosen) {
        co_return "the live bar is still drawing the picked media after the material switch";
    }
    if (!co_await assetStillHeld(*bar.assets, pick.hash, *image)) {
        co_return "the adopted asset is gone from the store after the material switch";
    }

    outcome.status = co_await storageRowSweepStatus(*bar.assets);
    outcome.line = inspection::storageRowStatusLine(outcome.status);
    // Copied so that the provider closure below carries its own status instead of referring to the
    // outcome, which the other callback writes to.
    const auto status = outcome.status;
    const bool built = inspection::readStorageRowControl(
        [status] { return status; }, platform::Size{640, 60},
        platform::Rect{platform::Point{12, 16}, platform::Size{616, 28}},
        [&](const QWidget& control, const std::optional<std::vector<std::uint8_t>>& png) {
            // The labels are taken from the control itself, apart from the line computed above, so
            // the verdict can require both to agree. The image stays empty when no PNG is handed
            // over.
            outcome.labels = SettingsWindowProbeReadings::allLabelTexts(control);
            if (png) {
                outcome.image = writeProbeEvidence(evidence, storageRowImageName, *png);
            }
        });
    if (!built) {
        co_return "the Storage row's own view key did not resolve to a control";
    }
    if (!co_await assetStillHeld(*bar.assets, pick.hash, *image)) {
        co_return "the adopted asset is gone from the store after the Storage row was built";
    }
    co_return std::nullopt;
}

// Takes the run by value so the coroutine frame keeps its own copy across suspensions. The bar and
// the outcome live in this frame too, which makes it sound to pass them by reference to
// checkStorageRow, awaited on the spot.
platform::Task<void> driveStorageRow(ProbeRun probe) {
    platform::assertMainThread("StorageRowProbe.run");
    ProbeReport report(probe.output);
    const std::string dirVariable = std::string(storageRowVariable) + "_DIR";
    const auto evidence =
        probeEvidenceFolder(probe.launch, dirVariable, "vorlane-probe-storage-row-");
    if (!evidence.folder) {
        report.endWith("FAIL " + std::string(storageRowTag) +
                           " the evidence folder is unusable: " + evidence.missingReason(),
                       2);
        co_return;
    }
    auto bar = startStoreProbeBar(probe, "storage-row", true);
    if (!bar) {
        report.failEarly(storageRowTag, "the fixture bar could not be built");
        co_return;
    }
    StorageRowOutcome outcome;
    const auto stop = co_await checkStorageRow(*bar, *evidence.folder, outcome);
    // The teardown comes before the stop reason is looked at, because each path below ends the
    // process through endWith and would leave the fixture's stores and folder behind.
    stopStoreProbeBar(*bar);
    clearProbeStoresAndRemoveDirectory(bar->root);
    if (stop) {
        report.endWith("FAIL " + std::string(storageRowTag) + " " + *stop, 1);
        co_return;
    }
    const bool rowSaysNothing = outcome.labels.contains(std::string(nothingToReclaimLine));
    // Four things must hold together: the status, the line derived from it, the label found on the
    // built control, and a written picture. The criteria below report them in smaller groups, so a
    // failure shows which part broke.
    const bool passed = outcome.status == AssetSweepStatus::nothingToReclaim() &&
                        outcome.line == nothingToReclaimLine && rowSaysNothing &&
                        outcome.image.has_value();
    std::string labels;
    // The set is sorted, so the same labels are listed in the same order on each run. The
    // separator goes before every label but the first.
    for (const auto& label : outcome.labels) {
        labels += (labels.empty() ? "" : ", ") + storageQuoted(label);
    }
    report.criterion("storage-row-sweep-finds-nothing-to-reclaim",
                     outcome.status == AssetSweepStatus::nothingToReclaim(),
                     "kind=" + sweepStatusKind(outcome.status));
    report.criterion("storage-row-control-shows-nothing-to-reclaim",
                     rowSaysNothing && outcome.line == nothingToReclaimLine,
                     "labels=[" + labels + "]");
    report.criterion("storage-row-picture-written", outcome.image.has_value());
    if (passed) {
        report.endWith("OK " + std::string(storageRowTag) + " " + std::string(storageRowCriterion) +
                           ": status=" + sweepStatusText(outcome.status) + " line=" +
                           storageQuoted(outcome.line) + " image=" + outcome.image->string(),
                       0);
        co_return;
    }
    report.endWith("FAIL " + std::string(storageRowTag) + " failed: status=" +
                       sweepStatusText(outcome.status) + " line=" + storageQuoted(outcome.line) +
                       " rowShowsNothingToReclaim=" + truthText(rowSaysNothing) +
                       " imageWritten=" + truthText(outcome.image.has_value()),
                   1);
}

} // namespace

// The detached task outlives this call, so it is given the run itself and not a reference to the
// caller's.
void runStorageRowProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveStorageRow, run).detach();
}

} // namespace vorlane::probes
