// The reclaim sweep probe.
#include "Probes/Stores/AssetSweepProbe.h"
#include "Probes/Seam/SettingsWindowPort.h"

#include "Engine/Configuration/BarMaterial.h"
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Stores/AssetStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Crypto/Uuid.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/PngEncoding.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarPartsReadings.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Stores/StoreProbeBar.h"
#include "Vorlane/Controller/SettingsBarPort.h"

#include <chrono>
#include <cmath>
#include <memory>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view assetSweepTag = "ASSET-SWEEP";
// The work an undo or a redo schedules runs on later turns of the main thread.
constexpr auto assetSweepStepSettle = std::chrono::milliseconds(400);
// A reclaim answers through its completion once the store's worker is done.
constexpr auto answerPoll = std::chrono::milliseconds(25);
constexpr int answerPolls = 200;

BarMaterial assetSweepImageMaterial(const std::string& hash) {
    return BarMaterial::image(ImageRef::file(hash), MediaFill::fill, BarMaterial::defaultFallback);
}

std::string pinnedText(const std::optional<BarMaterial>& pinned) {
    if (!pinned) {
        return "nil";
    }
    const auto hash = inspection::wornAssetHash(pinned);
    return hash ? "image(file:" + *hash + ")" : std::string("another material");
}

struct AssetSweepFixture {
    ProbeRun run;
    StoreProbeBar bar;
    std::shared_ptr<SettingsWindowSettings> port;
};

// A reclaim as the storage settings run it; none when it never answered.
platform::Task<std::optional<AssetSweepStatus>> reclaimRun(const AssetSweepFixture& fixture) {
    const auto answer = std::make_shared<std::optional<AssetSweepStatus>>();
    fixture.port->reclaimUnusedMedia([answer](AssetSweepStatus status) { *answer = status; });
    for (int poll = 0; poll < answerPolls && !*answer; ++poll) {
        co_await probePause(*fixture.run.executor, answerPoll);
    }
    co_return *answer;
}

std::string statusDetail(const std::optional<AssetSweepStatus>& status) {
    return status ? sweepStatusText(*status) : std::string("no answer");
}

bool nothingReclaimed(const std::optional<AssetSweepStatus>& status) {
    return status && *status == AssetSweepStatus::nothingToReclaim();
}

platform::Task<bool> bytesEqual(const AssetSweepFixture& fixture, std::string hash,
                                const std::vector<std::uint8_t>& image) {
    const auto bytes = co_await fixture.bar.assets->data(std::move(hash));
    co_return bytes&&* bytes == image;
}

// A retained version of the live configuration, with room for one automatic version only.
enum class Mint { exported, notExported, notMinted };
Mint mintOnlyVersion(const AssetSweepFixture& fixture) {
    const auto live = inspection::liveConfiguration(*fixture.bar.controller);
    if (!live) {
        return Mint::notExported;
    }
    const PresetEnvelope& envelope = *live;
    std::vector<std::uint8_t> bytes;
    try {
        bytes = PresetEnvelopeIO::exportPreset(envelope.config, envelope.lockfile, envelope.meta);
    } catch (const std::exception&) {
        return Mint::notExported;
    }
    HistoryMintOptions options;
    options.kind = HistoryEntryKind::automatic;
    options.automaticCap = 1;
    options.now = StoredDate::fromInstant(fixture.run.executor->wallNow());
    options.deduplicates = true;
    const auto report = HistoryStore().mint(bytes, envelope.config, options);
    return report.version.is<HistoryMintReport::Version::Minted>() ? Mint::exported
                                                                   : Mint::notMinted;
}

platform::Task<std::optional<std::string>> adopt(const AssetSweepFixture& fixture,
                                                 const fs::path& file,
                                                 const std::vector<std::uint8_t>& image) {
    try {
        platform::writeFileAtomically(file, image);
    } catch (const std::exception&) {
        // The pick reads whatever is there.
    }
    const auto outcome = co_await driving::pickMedia(*fixture.bar.controller, file.string());
    if (outcome.kind != BarMediaPickOutcome::Kind::adopted) {
        co_return std::nullopt;
    }
    co_return outcome.hash;
}

// Every step in order; the reason of a set-up step that stops the run, or none.
platform::Task<std::optional<std::string>> checkAssetSweep(AssetSweepFixture& fixture,
                                                           ProbeReport& report) {
    const auto& root = fixture.bar.root;
    auto status = co_await reclaimRun(fixture);
    report.criterion("an-empty-store-reclaims-nothing", nothingReclaimed(status),
                     statusDetail(status));

    const auto first = sweepFixtureImage(0.2);
    if (!first) {
        co_return "the probe could not build its first fixture PNG";
    }
    const std::string hash1 = AssetStore::hash(*first);
    if (co_await adopt(fixture, root / "one.png", *first) != hash1) {
        co_return "the probe's own first pick did not land";
    }
    status = co_await reclaimRun(fixture);
    report.criterion("ac1-a-still-live-pick-survives-a-reclaim-run",
                     nothingReclaimed(status) && co_await bytesEqual(fixture, hash1, *first),
                     "sweep reported " + statusDetail(status));

    switch (mintOnlyVersion(fixture)) {
    case Mint::notExported:
        co_return "the probe could not export the live snapshot naming hash1";
    case Mint::notMinted:
        co_return "the probe's own snapshot naming hash1 did not mint";
    case Mint::exported:
        break;
    }

    const auto second = sweepFixtureImage(0.6);
    if (!second) {
        co_return "the probe could not build its second fixture PNG";
    }
    if (!co_await adopt(fixture, root / "two.png", *second)) {
        co_return "the probe's own second pick did not land";
    }
    switch (mintOnlyVersion(fixture)) {
    case Mint::notExported:
        co_return "the probe could not export the live snapshot naming hash2";
    case Mint::notMinted:
        co_return "leg C: the second mint did not evict the first snapshot";
    case Mint::exported:
        if (HistoryStore().loadIndex().entries.size() != 1) {
            co_return "leg C: the second mint did not evict the first snapshot";
        }
        break;
    }
    status = co_await reclaimRun(fixture);
    report.criterion("ac3-an-evicted-snapshots-asset-survives-a-reclaim-run",
                     nothingReclaimed(status) && co_await bytesEqual(fixture, hash1, *first),
                     "sweep reported " + statusDetail(status));

    const auto third = sweepFixtureImage(0.4);
    if (!third) {
        co_return "the probe could not build its third fixture PNG";
    }
    const std::string hash3 = AssetStore::hash(*third);
    if (co_await adopt(fixture, root / "three.png", *third) != hash3) {
        co_return "leg B: the probe's own third pick did not land";
    }
    const std::string hash2 = AssetStore::hash(*second);
    driving::stepBack(*fixture.bar.controller);
    co_await probePause(*fixture.run.executor, assetSweepStepSettle);
    auto pinned = inspection::pinnedMaterial(*fixture.bar.controller);
    report.criterion("ac2-reverting-the-pick-restores-the-prior-pin",
                     pinned == std::optional(assetSweepImageMaterial(hash2)),
                     "pinnedMaterial=" + pinnedText(pinned));
    status = co_await reclaimRun(fixture);
    report.criterion("ac2-a-reclaim-run-between-a-revert-and-its-redo-keeps-the-bytes",
                     nothingReclaimed(status) && co_await bytesEqual(fixture, hash3, *third),
                     "sweep reported " + statusDetail(status));
    driving::stepForward(*fixture.bar.controller);
    co_await probePause(*fixture.run.executor, assetSweepStepSettle);
    pinned = inspection::pinnedMaterial(*fixture.bar.controller);
    report.criterion("ac2-redoing-draws-the-same-bytes-byte-for-byte",
                     pinned == std::optional(assetSweepImageMaterial(hash3)) &&
                         co_await bytesEqual(fixture, hash3, *third),
                     "pinnedMaterial=" + pinnedText(pinned));

    const auto assets = fixture.bar.assets->directory();
    const auto plantStranded = [&assets] {
        const fs::path stranded =
            assets / (std::string(AssetStore::temporaryPrefix) + platform::makeUuidString());
        try {
            platform::writeFileAtomically(stranded, std::string_view("fragment"));
        } catch (const std::exception&) {
            // Its absence shows in the reclaim's count.
        }
        return stranded;
    };
    const fs::path stranded = plantStranded();
    status = co_await reclaimRun(fixture);
    report.criterion("ac4-a-stranded-partial-write-is-removed",
                     status && *status == AssetSweepStatus::reclaimed(1, 8), statusDetail(status));
    const auto everyImageHeld = [&]() -> platform::Task<bool> {
        co_return co_await bytesEqual(fixture, hash1, *first) &&
            co_await bytesEqual(fixture, hash2, *second) &&
            co_await bytesEqual(fixture, hash3, *third);
    };
    report.criterion("ac4-the-stranded-file-is-gone-and-every-asset-survives",
                     !fs::exists(stranded) && co_await everyImageHeld());

    turnOnAutomaticMediaReclaim(fixture.bar);
    // A leftover of its own shows whether the occasion ran at all.
    const fs::path leftover = plantStranded();
    const bool leftoverPlanted = fs::exists(leftover);
    const auto before = co_await fixture.bar.assets->allHashes();
    co_await driving::reclaimUnwornMediaAsAtLaunch(*fixture.bar.controller);
    const auto after = co_await fixture.bar.assets->allHashes();
    report.criterion("ac5-the-automatic-occasion-on-removes-no-asset",
                     after == before && co_await everyImageHeld(),
                     "before=" + std::to_string(before.size()) +
                         " after=" + std::to_string(after.size()));
    report.criterion("ac5-the-automatic-occasion-on-actually-ran",
                     leftoverPlanted && !fs::exists(leftover),
                     leftoverPlanted ? (fs::exists(leftover) ? "its stranded write is still there"
                                                             : "its stranded write is gone")
                                     : "the stranded write could not be planted");
    co_return std::nullopt;
}

platform::Task<void> driveAssetSweep(ProbeRun probe) {
    platform::assertMainThread("AssetSweepProbe.run");
    ProbeReport report(probe.output);
    auto bar = startStoreProbeBar(probe, "asset-sweep", true, true);
    if (!bar) {
        report.failEarly(assetSweepTag, "the fixture bar could not be built");
        co_return;
    }
    AssetSweepFixture fixture{probe, *bar, {}};
    fixture.port = driving::settingsWindowPort(*bar->controller);
    std::optional<std::string> stop;
    if (!inspection::bridgesSettings(*bar->controller) ||
        !inspection::keepsConfiguration(*bar->controller) ||
        !inspection::liveConfiguration(*bar->controller) || !fixture.port || !bar->defaults) {
        stop = "the fixture bar could not be built";
    } else {
        stop = co_await checkAssetSweep(fixture, report);
    }
    stopStoreProbeBar(fixture.bar);
    clearProbeStoresAndRemoveDirectory(fixture.bar.root);
    if (stop) {
        report.endWith("FAIL ASSET-SWEEP " + *stop, 1);
        co_return;
    }
    if (!report.passed()) {
        std::string names;
        for (const auto& name : report.failures()) {
            names += (names.empty() ? "" : ", ") + name;
        }
        // The final line names the failures; the lane allows no "PROBE" line without a verdict.
        report.endWith("FAIL ASSET-SWEEP failed: " + names, 1);
        co_return;
    }
    report.endWith("OK ASSET-SWEEP a reclaim run never removed an adopted asset and still removed "
                   "a stranded write",
                   0);
}

} // namespace

std::optional<std::vector<std::uint8_t>> sweepFixtureImage(double red) {
    const auto channel = [](double value) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
    };
    auto bitmap = platform::Bitmap::blank(6, 6, 1.0);
    const std::uint32_t argb =
        0xFF000000u | (channel(red) << 16) | (channel(0.3) << 8) | channel(1.0 - red);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            bitmap.setPixel(x, y, argb);
        }
    }
    return platform::pngBytes(bitmap);
}

std::string sweepStatusText(const AssetSweepStatus& status) {
    const auto counted = [&status](std::string_view name) {
        return std::string(name) + "(count: " + std::to_string(status.count) +
               ", byteCount: " + std::to_string(status.byteCount) + ")";
    };
    switch (status.kind) {
    case AssetSweepStatus::Kind::reclaimable:
        return counted("reclaimable");
    case AssetSweepStatus::Kind::reclaimed:
        return counted("reclaimed");
    case AssetSweepStatus::Kind::nothingToReclaim:
        break;
    }
    return "nothingToReclaim";
}

void runAssetSweepProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveAssetSweep, run).detach();
}

} // namespace vorlane::probes
