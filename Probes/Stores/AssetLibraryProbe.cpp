// The Library list probe and its real-copy variant.
#include "Probes/Stores/AssetLibraryProbe.h"
#include "Probes/Seam/SettingsWindowPort.h"

#include "Engine/Configuration/BarMaterial.h"
#include "Hosting/Media/AssetLibraryText.h"
#include "Hosting/Stores/AssetStore.h"
#include "Hosting/Stores/SupportDirectory.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Scheduling/Worker.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/SupportDirectory.h"
#include "Probes/Kit/ProbeBytes.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeStoreIsolation.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarPartsReadings.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Stores/StoreProbeBar.h"
#include "Vorlane/Controller/SettingsBarPort.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;
using Rows = std::vector<SettingsListRow>;

constexpr std::string_view assetLibraryTag = "ASSET-LIBRARY";
// A removal lands a few turns after it is asked for: its own task, then the store's worker.
constexpr auto assetLibraryLandingPoll = std::chrono::milliseconds(25);
constexpr int assetLibraryLandingPolls = 80;
// What a removal that must not happen is given to show itself before the store is read.
constexpr auto refusalSettle = std::chrono::milliseconds(300);

// The menu's entries, as a list of one row each, titled by the entry; a disabled entry shows
// as a row that is off.
void writeMenuImage(const std::optional<fs::path>& folder, std::string_view name,
                    const std::vector<inspection::MenuRowReading>& items) {
    Rows rows;
    for (const auto& item : items) {
        SettingsListRow row;
        row.id = item.title;
        row.title = item.title;
        row.showsControl = true;
        row.isOn = item.enabled;
        rows.push_back(std::move(row));
    }
    writeLibraryListImage(folder, name, [rows] { return rows; });
}

struct FileReadings {
    std::optional<std::vector<std::uint8_t>> config;
    std::optional<std::vector<std::uint8_t>> state;
    bool operator==(const FileReadings&) const = default;
};

FileReadings readStoredFiles(const fs::path& root) {
    return {platform::readFile(root / "config.vorlanepreset"),
            platform::readFile(root / "state.json")};
}

const SettingsListRow* rowWithID(const Rows& rows, const std::string& id) {
    const auto found =
        std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row.id == id; });
    return found == rows.end() ? nullptr : &*found;
}

bool carriesPinnedTag(const SettingsListRow& row) {
    return std::any_of(row.tags.begin(), row.tags.end(), [](const SettingsListTag& tag) {
        return tag.text == AssetLibraryText::pinnedTagText;
    });
}

struct AssetLibraryFixture {
    ProbeRun run;
    StoreProbeBar bar;
    std::shared_ptr<SettingsWindowSettings> port;
    std::optional<fs::path> evidence;
    StoreProbeSteps* steps = nullptr;

    void at(std::string_view name) const { steps->at(name); }

    void pin(const std::string& hash) const {
        driving::pinMaterial(*bar.controller,
                             BarMaterial::image(ImageRef::file(hash), MediaFill::fill,
                                                BarMaterial::defaultFallback));
    }
    platform::Task<Rows> rows() const { return inspection::mediaLibraryReadAgain(*bar.controller); }
    platform::Task<std::set<std::string>> held() const { return bar.assets->allHashes(); }
    // The coordinator's rows as the settings window reads them.
    std::function<Rows()> rowsReader() const {
        return [port = port] { return port->mediaLibraryRows(); };
    }
};

// Waits, bounded, for the store to stop holding `hash`; whether it went.
platform::Task<bool> removalLanded(const AssetLibraryFixture& fixture, std::string hash) {
    for (int poll = 0; poll < assetLibraryLandingPolls; ++poll) {
        if (!(co_await fixture.held()).contains(hash)) {
            co_return true;
        }
        co_await probePause(*fixture.run.executor, assetLibraryLandingPoll);
    }
    co_return !(co_await fixture.held()).contains(hash);
}

// Every check in order; the failure's detail, or none when every check held.
platform::Task<std::optional<std::string>> checkAssetLibrary(AssetLibraryFixture& fixture) {
    auto rows = co_await fixture.rows();
    fixture.at("a-fresh-store-lists-nothing");
    if (!rows.empty()) {
        co_return "a fresh store already carries a row";
    }
    writeLibraryListImage(fixture.evidence, "issue-1000-library-empty.png", fixture.rowsReader());

    std::map<std::string, std::string> hashByKind;
    std::string shader;
    std::string image;
    std::string video;
    fixture.at("the-samples-land");
    try {
        video = (co_await fixture.bar.assets->store(assetLibraryVideoSample())).hash;
        image = (co_await fixture.bar.assets->store(assetLibraryImageSample())).hash;
        hashByKind["HTML Document"] =
            (co_await fixture.bar.assets->store(assetLibraryHTMLSample())).hash;
        shader = (co_await fixture.bar.assets->store(assetLibraryShaderSample())).hash;
    } catch (const std::exception&) {
        co_return "the probe's own samples did not land";
    }
    hashByKind["Video"] = video;
    hashByKind["Image"] = image;
    hashByKind["Shader"] = shader;
    fixture.pin(shader);

    rows = co_await fixture.rows();
    const auto held = co_await fixture.held();
    fixture.at("the-rows-match-the-held-hashes");
    if (rows.size() != 4 || held.size() != 4) {
        co_return "row count " + std::to_string(rows.size()) +
            " does not match the store's own four hashes";
    }
    fixture.at("each-sample-is-listed-once-under-its-kind");
    for (const auto& [kind, hash] : hashByKind) {
        const auto* row = rowWithID(rows, hash);
        if (!row) {
            co_return "no row for the " + kind + " sample";
        }
        if (row->title != kind) {
            co_return "the " + kind + " sample's row states \"" + row->title + "\", not its kind";
        }
    }
    fixture.at("the-image-row-states-its-byte-count");
    const auto* imageRow = rowWithID(rows, image);
    const auto imageSize = static_cast<std::int64_t>(assetLibraryImageSample().size());
    if (!imageRow->secondaryText || *imageRow->secondaryText != fileByteCountText(imageSize)) {
        co_return "the image row's stated size does not match its own byte count";
    }
    fixture.at("only-the-worn-entry-carries-pinned");
    if (!carriesPinnedTag(*rowWithID(rows, shader))) {
        co_return "the pinned sample's row carries no Pinned tag";
    }
    for (const auto& row : rows) {
        if (row.id != shader && carriesPinnedTag(row)) {
            co_return "a row this probe never pinned carries a Pinned tag";
        }
    }
    fixture.at("no-title-reads-like-a-file-name");
    for (const auto& row : rows) {
        if (row.title.find('.') != std::string::npos || row.title.starts_with("probe")) {
            co_return "a row's title reads like a filename rather than a kind";
        }
    }

    fixture.at("listing-writes-no-stored-file");
    const auto beforeListing = readStoredFiles(fixture.bar.root);
    (void)co_await fixture.rows();
    (void)co_await fixture.rows();
    if (readStoredFiles(fixture.bar.root) != beforeListing) {
        co_return "listing the library wrote to config.vorlanepreset or state.json";
    }

    fixture.at("the-landed-pick-adopts");
    const fs::path landed = fixture.bar.root / "landed.html";
    try {
        platform::writeFileAtomically(landed, assetLibraryHTMLSample());
        platform::writeFileAtomically(landed,
                                      makeUTF8Data("<!doctype html><html><body>bye</body></html>"));
    } catch (const std::exception&) {
        // The pick below reads whatever is there.
    }
    const auto outcome = co_await driving::pickMedia(*fixture.bar.controller, landed.string());
    if (outcome.kind != BarMediaPickOutcome::Kind::adopted) {
        co_return "the probe's own landed pick did not adopt";
    }
    rows = co_await fixture.rows();
    fixture.at("the-landed-pick-is-listed");
    if (!rowWithID(rows, outcome.hash)) {
        co_return "the landed pick's own hash is absent from the very next read";
    }
    if (rows.size() != 5) {
        co_return "row count after landing is " + std::to_string(rows.size()) + ", not five";
    }
    writeLibraryListImage(fixture.evidence, "issue-1000-library-populated.png",
                          fixture.rowsReader());
    fixture.pin(shader);
    (void)co_await fixture.rows();

    fixture.at("the-library-list-has-controls");
    // The list's menus as the settings window builds them over the bar, removing through it.
    const auto pinnedMenu = inspection::libraryRowMenu(*fixture.bar.controller, shader);
    if (!pinnedMenu) {
        co_return "the Library list's own catalog key resolved to no controls";
    }
    fixture.at("the-worn-row-menu-is-the-disabled-reason");
    if (pinnedMenu->size() != 1 ||
        (*pinnedMenu)[0].title != AssetLibraryText::pinnedRemoveReasonText ||
        (*pinnedMenu)[0].enabled) {
        std::vector<std::string> titles;
        for (const auto& item : *pinnedMenu) {
            titles.push_back(item.title);
        }
        co_return "the pinned row's menu is " + menuTitlesText(titles);
    }
    writeMenuImage(fixture.evidence, "issue-1008-pinned-row-menu.png", *pinnedMenu);
    fixture.at("the-disabled-item-keeps-the-bytes");
    (void)driving::chooseLibraryRowMenuEntry(*fixture.bar.controller, shader,
                                             (*pinnedMenu)[0].title);
    co_await probePause(*fixture.run.executor, refusalSettle);
    if (!(co_await fixture.held()).contains(shader)) {
        co_return "the pinned entry's bytes are gone after its own disabled item fired";
    }

    fixture.at("the-worn-entry-stays");
    (void)shell::deleteLibraryEntryUnlessWorn(shader, *fixture.port);
    co_await probePause(*fixture.run.executor, refusalSettle);
    rows = co_await fixture.rows();
    if (rows.size() != 5 || !(co_await fixture.held()).contains(shader) ||
        !(co_await fixture.bar.assets->data(shader))) {
        co_return "the pinned entry deleted despite the bar wearing it";
    }

    fixture.at("an-unpinned-row-menu-offers-remove");
    const auto videoMenu = inspection::libraryRowMenu(*fixture.bar.controller, video)
                               .value_or(std::vector<inspection::MenuRowReading>{});
    if (videoMenu.size() != 1 || videoMenu[0].title != "Remove\u2026" || !videoMenu[0].enabled) {
        std::vector<std::pair<std::string, bool>> entries;
        for (const auto& item : videoMenu) {
            entries.emplace_back(item.title, item.enabled);
        }
        co_return "a non-pinned row's menu is " + menuEntriesText(entries);
    }
    fixture.at("removing-writes-no-stored-file");
    const auto beforeDelete = readStoredFiles(fixture.bar.root);
    const bool answered =
        driving::chooseLibraryRowMenuEntry(*fixture.bar.controller, video, videoMenu[0].title);
    const bool landedRemoval = co_await removalLanded(fixture, video);
    rows = co_await fixture.rows();
    if (readStoredFiles(fixture.bar.root) != beforeDelete) {
        co_return "deleting an entry wrote to config.vorlanepreset or state.json";
    }
    fixture.at("the-removed-row-is-gone");
    // The verb answers the rows as they stand when it is asked; the removal lands after it, and
    // the rows read then must have lost the entry.
    if (!answered || rows.size() != 4 || rowWithID(rows, video)) {
        co_return "the deleted entry's row is still in the very next read";
    }
    fixture.at("the-removed-bytes-are-freed");
    if (!landedRemoval || co_await fixture.bar.assets->data(video)) {
        co_return "the deleted entry's bytes are still in the store";
    }
    writeLibraryListImage(fixture.evidence, "issue-1003-library-after-delete.png",
                          fixture.rowsReader());
    fixture.at("the-formerly-worn-entry-goes");
    fixture.pin(image);

    (void)shell::deleteLibraryEntryUnlessWorn(shader, *fixture.port);
    (void)co_await removalLanded(fixture, shader);
    rows = co_await fixture.rows();
    if (rows.size() != 3 || rowWithID(rows, shader)) {
        co_return "the formerly pinned entry did not delete once the bar wore something else";
    }
    fixture.at("the-formerly-worn-bytes-are-freed");
    const auto finalHeld = co_await fixture.held();
    stopStoreProbeBar(fixture.bar);
    if (finalHeld.contains(shader)) {
        co_return "the formerly pinned entry's bytes are still in the store";
    }
    co_return std::nullopt;
}

platform::Task<void> driveAssetLibrary(ProbeRun probe) {
    platform::assertMainThread("AssetLibraryProbe.run");
    ProbeReport report(probe.output);
    const auto evidence =
        storeProbeEvidence(probe, assetLibraryEvidenceVariable, "vorlane-probe-asset-library");
    if (!evidence.refusal.empty()) {
        report.failEarly(assetLibraryTag, evidence.refusal);
        co_return;
    }
    auto bar = startStoreProbeBar(probe, "asset-library", true);
    if (!bar) {
        report.failEarly(assetLibraryTag, "the fixture bar could not be built");
        co_return;
    }
    StoreProbeSteps steps(report);
    AssetLibraryFixture fixture{probe, *bar, {}, evidence.folder, &steps};
    fixture.port = driving::settingsWindowPort(*bar->controller);
    std::optional<std::string> failure;
    if (!inspection::bridgesSettings(*bar->controller) ||
        !inspection::keepsConfiguration(*bar->controller) || !fixture.port) {
        failure = "the fixture bar could not be built";
    } else {
        failure = co_await checkAssetLibrary(fixture);
        steps.conclude(failure);
    }
    stopStoreProbeBar(fixture.bar);
    clearProbeStoresAndRemoveDirectory(fixture.bar.root);
    if (failure) {
        report.endWith("FAIL ASSET-LIBRARY " + *failure, 1);
        co_return;
    }
    report.endWith("OK ASSET-LIBRARY landed=5 afterDelete=4 pinnedRefused=true "
                   "unpinnedDeletes=true unmeasured=synthetic-store(5-rows,4-kinds-once-each,"
                   "no-real-population,no-scroll-scale)",
                   0);
}

std::vector<fs::path> protectedSupportFolders(const ProbeLaunch& launch) {
    std::vector<fs::path> folders{SupportDirectory::url()};
    try {
        folders.push_back(platform::supportDirectory());
        if (const char* home = std::getenv("HOME"); home && *home == '/') {
            const auto xdg = launch.variable("XDG_DATA_HOME");
            folders.push_back(platform::supportDirectoryFor(
                xdg ? std::optional<std::string_view>(*xdg) : std::nullopt, home));
            folders.push_back(platform::supportDirectoryFor(std::nullopt, home));
        }
    } catch (const std::exception&) {
        // Without a home folder only the support folder in force is protected.
    }
    return folders;
}

platform::Task<void> runRealCopy(ProbeRun probe) {
    platform::assertMainThread("AssetLibraryProbe.runRealCopy");
    ProbeReport report(probe.output);
    const auto named = probe.launch.variable(assetLibraryRealCopyVariable);
    if (!named) {
        report.endWith("FAIL ASSET-LIBRARY-REAL-COPY no directory named", 1);
        co_return;
    }
    const fs::path folder(*named);
    if (realCopyFolderRefused(folder, protectedSupportFolders(probe.launch))) {
        report.endWith("FAIL ASSET-LIBRARY-REAL-COPY refused: names the developer's own support "
                       "directory",
                       1);
        co_return;
    }
    static platform::InlineWorker worker;
    const auto store = std::make_shared<AssetStore>(folder, worker);
    const auto hashes = co_await store->allHashes();
    // The rows as the library lists them, nothing pinned: the variant wears nothing.
    const Rows rows = co_await inspection::libraryRowsOf(store);
    const auto evidence =
        storeProbeEvidence(probe, assetLibraryEvidenceVariable, "vorlane-probe-asset-library");
    if (!evidence.refusal.empty()) {
        report.endWith("FAIL ASSET-LIBRARY-REAL-COPY " + evidence.refusal, 1);
        co_return;
    }
    const auto written = writeLibraryListImage(evidence.folder, "issue-1000-library-real-count.png",
                                               [rows] { return rows; });
    const std::string image = written ? written->string() : std::string("not-written");
    std::set<std::string> listed;
    for (const auto& row : rows) {
        listed.insert(row.id);
    }
    const bool onceEach = rows.size() == hashes.size() && listed == hashes;
    report.criterion("every-held-file-is-listed-once", onceEach,
                     "rows=" + std::to_string(rows.size()) +
                         " held=" + std::to_string(hashes.size()));
    if (!onceEach) {
        report.endWith("FAIL ASSET-LIBRARY-REAL-COPY failed: every-held-file-is-listed-once", 1);
        co_return;
    }
    report.endWith(
        "OK ASSET-LIBRARY-REAL-COPY rows=" + std::to_string(hashes.size()) + " image=" + image, 0);
}

} // namespace

const std::vector<std::uint8_t>& assetLibraryVideoSample() {
    static const std::vector<std::uint8_t> bytes = {0x00, 0x00, 0x00, 0x10, 'f', 't', 'y', 'p',
                                                    'i',  's',  'o',  'm',  0,   0,   0,   0};
    return bytes;
}

const std::vector<std::uint8_t>& assetLibraryImageSample() {
    static const std::vector<std::uint8_t> bytes = {0x89, 0x50, 0x4E, 0x47, 0x0D,
                                                    0x0A, 0x1A, 0x0A, 0x00, 0x00};
    return bytes;
}

const std::vector<std::uint8_t>& assetLibraryHTMLSample() {
    static const auto bytes = makeUTF8Data("<!doctype html><html><body>hi</body></html>");
    return bytes;
}

const std::vector<std::uint8_t>& assetLibraryShaderSample() {
    static const auto bytes =
        makeUTF8Data("void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }");
    return bytes;
}

bool realCopyFolderRefused(const fs::path& folder, const std::vector<fs::path>& protectedFolders) {
    if (folder.empty()) {
        return true;
    }
    return std::any_of(
        protectedFolders.begin(), protectedFolders.end(),
        [&](const fs::path& guarded) { return !guarded.empty() && pathIsWithin(folder, guarded); });
}

std::string menuTitlesText(const std::vector<std::string>& titles) {
    std::string text = "[";
    for (std::size_t index = 0; index < titles.size(); ++index) {
        text += (index ? ", \"" : "\"") + titles[index] + "\"";
    }
    return text + "]";
}

std::string menuEntriesText(const std::vector<std::pair<std::string, bool>>& entries) {
    std::string text = "[";
    for (std::size_t index = 0; index < entries.size(); ++index) {
        text += (index ? ", (\"" : "(\"") + entries[index].first + "\", " +
                (entries[index].second ? "true" : "false") + ")";
    }
    return text + "]";
}

void runAssetLibraryProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveAssetLibrary, run).detach();
}

void runAssetLibraryRealCopyProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &runRealCopy, run).detach();
}

} // namespace vorlane::probes
