// The launcher identity probe: the choice of the subject, the shared index, application service
// and image lookup, one poll of a real launcher source, the criteria in their fixed order and the
// one verdict line.
#include "Probes/Launch/LauncherIdentityProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Resolution/MembershipReader.h"
#include "Hosting/Services/InstalledApplicationIndex.h"
#include "Hosting/Services/LiveAppService.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Applications/DesktopEntryDirectory.h"
#include "Platform/Applications/DesktopEntryReader.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Scheduling/WorkerPool.h"
#include "Platform/Storage/SupportDirectory.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Images.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/View.h"
#include "Probes/Kit/DisposableWindowSpawner.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarConstruction.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Kit/StoredArrangement.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarPartsReadings.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/KeepActs.h"
#include "Sources/Applications/KeptApplications.h"
#include "Sources/Applications/LauncherSource.h"
#include "Vorlane/Controller/ControllerPorts.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <utility>

namespace vorlane::embedded {
extern const unsigned char launchFixtureIcon[];
extern const std::size_t launchFixtureIconSize;
} // namespace vorlane::embedded

namespace vorlane::probes {

namespace {

constexpr std::string_view launcherIdentityTag = "LAUNCHER-IDENTITY";
constexpr std::string_view identityEvidencePrefix = "vorlane-launcher-identity-";
// How long the stranger lookups' resolutions, if any started, get to land before they are
// counted.
constexpr platform::Duration strangerSettle = std::chrono::milliseconds(400);

// The fixture applications the subject is chosen from, in sorted order.
constexpr std::string_view fixtureApplications[] = {
    "app.vorlane.fixture.browser", "app.vorlane.fixture.capped",  "app.vorlane.fixture.editor",
    "app.vorlane.fixture.files",   "app.vorlane.fixture.launch",  "app.vorlane.fixture.player",
    "app.vorlane.fixture.studio",  "app.vorlane.fixture.utility", "app.vorlane.fixture.viewer",
};

// Pins the identities it was given, in their order, and removes nothing.
class PinnedReader final : public MembershipReader {
public:
    explicit PinnedReader(MembershipOverride pinned) : pinned_(std::move(pinned)) {}
    MembershipOverride current() const override { return pinned_; }

private:
    MembershipOverride pinned_;
};

// The probe's own worker for the indexes' file reads, never ended: the process ends with the
// verdict.
platform::Worker& indexWorker() {
    static platform::WorkerPool* pool = new platform::WorkerPool(1, "launcher-identity");
    return *pool;
}

std::string formatted(const char* format, auto... values) {
    char text[512];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool isRunning(const platform::Workspace& workspace, const std::string& bundleID) {
    const auto running = workspace.runningApplications();
    return std::any_of(running.begin(), running.end(), [&](const auto& application) {
        return namesSameApplication(application.bundleID, bundleID);
    });
}

// The first fixture application, in sorted order, that the directory has with an icon and that
// does not run: a launcher without an icon of its own could never show it.
std::optional<std::string> chooseSubject(const platform::Workspace& workspace,
                                         const platform::ApplicationDirectory& directory) {
    for (const std::string_view id : fixtureApplications) {
        const std::string bundleID(id);
        if (isRunning(workspace, bundleID)) {
            continue;
        }
        const auto entry = directory.lookup(bundleID);
        if (!entry || !entry->icon) {
            continue;
        }
        return bundleID;
    }
    return std::nullopt;
}

platform::Task<EmittedLaunchers> emitPinnedLaunchers(std::shared_ptr<AppService> apps,
                                                     std::vector<std::string> bundleIDs) {
    MembershipOverride pinned;
    for (const auto& bundleID : bundleIDs) {
        pinned.added.push_back(KeptApplications::pinIdentity(bundleID));
    }
    const auto source = LauncherSource::create(
        builtin::launcherSource, std::move(apps), std::make_shared<PinnedReader>(std::move(pinned)),
        [] { return LauncherArrangement::ownSection; }, nullptr);
    std::vector<OrderedItem> order;
    const std::vector<SourceItem> items = co_await source->items(std::move(order));
    EmittedLaunchers emitted;
    for (const SourceItem& item : items) {
        if (auto bundleID = KeptApplications::pinnedBundleID(item.identity)) {
            emitted.insert_or_assign(*bundleID, item);
        }
    }
    co_return emitted;
}

platform::Task<ReadBudgetReading> measureReadBudget(InstalledApplicationIndex& index,
                                                    AppService& apps,
                                                    const inspection::HostImageLookup& images,
                                                    platform::Executor& executor,
                                                    std::string subject) {
    ReadBudgetReading reading;
    auto start = std::chrono::steady_clock::now();
    (void)co_await apps.appIconToken(subject);
    reading.mint = secondsSince(start);
    start = std::chrono::steady_clock::now();
    (void)co_await apps.installedApplicationName(subject);
    reading.name = secondsSince(start);
    start = std::chrono::steady_clock::now();
    (void)co_await apps.appIconToken(std::string(absentApplicationID));
    reading.absentMint = secondsSince(start);
    start = std::chrono::steady_clock::now();
    (void)images(subject);
    reading.pixels = secondsSince(start);
    std::vector<std::string> strangers;
    for (int number = 0; number < strangerKeyCount; ++number) {
        strangers.push_back("window:" + std::to_string(number));
    }
    start = std::chrono::steady_clock::now();
    for (const auto& key : strangers) {
        (void)images(key);
    }
    reading.perStranger = secondsSince(start) / strangerKeyCount;
    co_await probePause(executor, strangerSettle);
    reading.strangersResolved = static_cast<int>(
        std::count_if(strangers.begin(), strangers.end(),
                      [&](const std::string& key) { return index.hasResolved(key); }));
    co_return reading;
}

platform::Task<IconAgreementReading>
compareRunningIcons(std::shared_ptr<platform::Workspace> workspace,
                    std::shared_ptr<platform::ApplicationDirectory> directory,
                    platform::Executor& executor) {
    IconAgreementReading reading;
    // A fresh index, so every installed icon comes from a resolution of its own.
    const auto index = InstalledApplicationIndex::create(directory, indexWorker(), executor);
    const auto images = inspection::hostImageLookup(index, workspace);
    for (const auto& application : workspace->runningApplications()) {
        if (!application.bundleID) {
            continue;
        }
        const std::string bundleID = platform::withoutDesktopSuffix(*application.bundleID);
        co_await index->resolve(bundleID);
        if (!index->isInstalled(bundleID)) {
            ++reading.unmeasuredUnresolvable;
            continue;
        }
        // The running application's own picture, as the bar shows it while it runs: asked by the
        // name the desktop gives it.
        if (*application.bundleID != bundleID) {
            co_await index->resolve(*application.bundleID);
        }
        const auto running = images(*application.bundleID);
        const auto runningPNG = running ? iconPNG(*running) : std::nullopt;
        if (!runningPNG) {
            continue;
        }
        const platform::ApplicationIcon* icon = index->icon(bundleID);
        const auto installed = icon && !icon->path.empty()
                                   ? platform::Images::fromFile(icon->path, 1.0)
                                   : std::nullopt;
        const auto installedPNG = installed ? iconPNG(*installed) : std::nullopt;
        if (!installedPNG) {
            ++reading.unmeasuredUnresolvable;
            continue;
        }
        ++reading.compared;
        if (*runningPNG != *installedPNG) {
            reading.differing.push_back(bundleID);
        }
    }
    co_return reading;
}

// Starts a new instance of the subject, compares every running application's icon with its
// installed one, and ends the instance it started on every path.
platform::Task<IconAgreementReading>
measureIconAgreement(ProbeRun run, std::shared_ptr<platform::Workspace> workspace,
                     std::shared_ptr<platform::ApplicationDirectory> directory, std::string subject,
                     ProbeReport& report) {
    platform::Executor& executor = *run.executor;
    auto launching = directory;
    if (run.launchingThroughDesktop) {
        launching = run.launchingThroughDesktop(launching);
    }
    DisposableWindowSpawner spawner(workspace, launchThroughApplications(launching), executor);
    const auto pid = co_await spawner.spawnDisposableAXWindow(subject, subject);
    if (pid) {
        report.precondition("running fixture", subject + " pid=" + std::to_string(*pid));
    }
    IconAgreementReading reading = co_await compareRunningIcons(workspace, directory, executor);
    if (pid) {
        co_await spawner.terminateDisposableProcess(*pid);
    }
    co_return reading;
}

// The card of a launcher's look: its icon at the top left, its title below, on the window
// background.
std::optional<std::vector<std::uint8_t>>
launcherCardPNG(const RenderSpec& render, const inspection::HostImageLookup& images) {
    const auto* icon = render.as<RenderSpec::Icon>();
    if (!icon) {
        return std::nullopt;
    }
    const auto card = std::make_shared<platform::View>(platform::Rect{{0, 0}, {320, 96}});
    card->layer()->setBackgroundColor(platform::systemColor(platform::SystemColor::windowBackground,
                                                            platform::AppearanceName::light));
    const auto iconView = std::make_shared<platform::ImageView>(platform::Rect{{12, 32}, {56, 56}});
    iconView->setScaling(platform::ImageScaling::proportionallyUpOrDown);
    std::optional<platform::Image> image;
    if (const auto* symbol = icon->image.as<ImageRef::SystemSymbol>()) {
        image = inspection::symbolArtwork(symbol->name);
    } else if (const auto* host = icon->image.as<ImageRef::HostImage>()) {
        image = images(host->token);
    }
    if (image) {
        iconView->setImage(inspection::normalizedIcon(icon->image, *image));
    }
    const auto title = std::make_shared<platform::Label>(platform::Rect{{12, 8}, {296, 18}});
    title->setFontSize(platform::Fonts::kSmallSystemFontSize);
    title->setText(icon->title.value_or(""));
    card->addSubview(iconView);
    card->addSubview(title);
    card->layoutSubtreeIfNeeded();
    return platform::pngBytes(inspection::drawingOf(*card));
}

IconCriterionReading cardImagesCriterion(const EmittedLaunchers& items, const std::string& subject,
                                         const inspection::HostImageLookup& images,
                                         const std::filesystem::path& folder, ProbeReport& report) {
    const auto found = items.find(subject);
    if (found == items.end()) {
        return {"images", false, "no item to draw"};
    }
    const auto write = [&](const RenderSpec& render, std::string_view name) {
        const auto png = launcherCardPNG(render, images);
        if (!png) {
            return false;
        }
        const auto written = writeProbeEvidence(folder, name, *png);
        if (written) {
            report.fact("EVIDENCE " + written->string());
        }
        return written.has_value();
    };
    const bool unresolved =
        write(RenderSpec::icon(ImageRef::systemSymbol("app.badge"), subject), "item-before.png");
    const bool resolved = write(found->second.render, "item-after.png");
    return {"images", unresolved && resolved,
            "unresolved=" + truthText(unresolved) + " resolved=" + truthText(resolved) +
                " dir=" + folder.string()};
}

// The launch fixture: an application of our own, written for the transition, started, stopped
// and removed again. Not the kit's Launch Fixture (app.vorlane.fixture.launch), which shares its
// display name: everything goes by identifier.
constexpr std::string_view launchFixtureID = "app.vorlane.probe.launchtransition";
constexpr std::string_view launchFixtureName = "Launch Fixture";
constexpr std::string_view launchFixtureScript = "#!/bin/sh\nexec /bin/sleep 600\n";

struct WrittenLaunchFixture {
    std::filesystem::path folder;
    std::filesystem::path entry;
    // The applications folder was made for the entry and goes with it.
    std::optional<std::filesystem::path> madeApplicationsFolder;
};

bool writeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    file.close();
    return !file.fail();
}

bool writeText(const std::filesystem::path& path, std::string_view text) {
    return writeFile(path,
                     std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void removeLaunchFixture(const WrittenLaunchFixture& fixture) {
    std::error_code ignored;
    std::filesystem::remove(fixture.entry, ignored);
    std::filesystem::remove_all(fixture.folder, ignored);
    if (fixture.madeApplicationsFolder) {
        // Only when nothing else came to lie there meanwhile.
        std::filesystem::remove(*fixture.madeApplicationsFolder, ignored);
    }
}

// The script, its icon (our shipped fixture icon as a 128-pixel PNG) and, in the user's data
// folder's applications, its hidden desktop entry. None when any step fails, with what was
// written removed again.
std::optional<WrittenLaunchFixture> writeLaunchFixture() {
    const std::filesystem::path data = platform::dataHomeDirectory();
    WrittenLaunchFixture fixture;
    fixture.folder = data / "vorlane-probe-launch-fixture";
    const auto applications = data / "applications";
    fixture.entry = applications / (std::string(launchFixtureID) + ".desktop");
    std::error_code error;
    std::filesystem::remove_all(fixture.folder, error);
    if (!std::filesystem::exists(applications, error)) {
        fixture.madeApplicationsFolder = applications;
    }
    const auto failed = [&] {
        removeLaunchFixture(fixture);
        return std::nullopt;
    };
    if (!std::filesystem::create_directories(fixture.folder, error) ||
        (!std::filesystem::is_directory(applications, error) &&
         !std::filesystem::create_directories(applications, error))) {
        return failed();
    }
    const auto script = fixture.folder / "LaunchFixture";
    const auto shipped = fixture.folder / "FixtureIcon.svg";
    const auto icon = fixture.folder / "FixtureIcon.png";
    if (!writeText(script, launchFixtureScript)) {
        return failed();
    }
    std::filesystem::permissions(script, std::filesystem::perms(0755),
                                 std::filesystem::perm_options::replace, error);
    if (error || !writeFile(shipped, std::span(embedded::launchFixtureIcon,
                                               embedded::launchFixtureIconSize))) {
        return failed();
    }
    const auto decoded = platform::Images::fromFile(shipped.string(), 1.0);
    std::filesystem::remove(shipped, error);
    const auto png = decoded ? iconPNG(*decoded) : std::nullopt;
    if (!png || !writeFile(icon, *png)) {
        return failed();
    }
    const std::string entry =
        "[Desktop Entry]\nType=Application\nName=" + std::string(launchFixtureName) +
        "\nExec=" + script.string() + "\nIcon=" + icon.string() +
        "\nNoDisplay=true\nTerminal=false\n";
    if (!writeText(fixture.entry, entry)) {
        return failed();
    }
    return fixture;
}

std::optional<std::vector<std::uint8_t>> lookedUpIconPNG(const inspection::HostImageLookup& images,
                                                         const std::string& key) {
    const auto image = images(key);
    return image ? iconPNG(*image) : std::nullopt;
}

std::string byteCount(const std::optional<std::vector<std::uint8_t>>& bytes) {
    return bytes ? std::to_string(bytes->size()) : std::string("-1");
}

platform::Task<IconCriterionReading>
launchTransitionCriterion(ProbeRun run, std::shared_ptr<platform::Workspace> workspace,
                          std::shared_ptr<platform::ApplicationDirectory> programDirectory,
                          std::filesystem::path folder, ProbeReport& report) {
    const std::string fixtureID(launchFixtureID);
    const auto fixture = writeLaunchFixture();
    if (!fixture) {
        co_return IconCriterionReading{"ac5", false, "the fixture bundle could not be written"};
    }
    // The live desktop's directory reads the applications folders at each lookup; the simulated
    // one has learned the user's data folder's.
    const std::shared_ptr<platform::ApplicationDirectory> directory =
        run.applications ? programDirectory : platform::DesktopEntryDirectory::fromEnvironment();
    platform::Executor& executor = *run.executor;
    const auto index = InstalledApplicationIndex::create(directory, indexWorker(), executor);
    const auto images = inspection::hostImageLookup(index, workspace);
    co_await index->resolve(fixtureID);
    if (!index->isInstalled(fixtureID)) {
        removeLaunchFixture(*fixture);
        co_return IconCriterionReading{"ac5", false, "the registered fixture never resolved"};
    }
    report.precondition("registered fixture", fixtureID);
    // An instance that runs already is nobody's this check may end: no transition to drive.
    const auto strays = runningPIDs(*workspace, fixtureID);
    if (!strays.empty()) {
        removeLaunchFixture(*fixture);
        co_return IconCriterionReading{
            "ac5", false,
            "strays=" + std::to_string(strays.size()) +
                " a fixture instance runs already, so there is no transition to drive"};
    }
    const auto nameBefore = index->name(fixtureID);
    const auto iconBefore = lookedUpIconPNG(images, fixtureID);
    if (iconBefore) {
        if (const auto written =
                writeProbeEvidence(folder, "transition-not-running.png", *iconBefore)) {
            report.fact("EVIDENCE " + written->string());
        }
    }
    auto launching = directory;
    if (run.launchingThroughDesktop) {
        launching = run.launchingThroughDesktop(launching);
    }
    DisposableWindowSpawner spawner(workspace, launchThroughApplications(launching), executor);
    const auto pid = co_await spawner.spawnDisposableAXWindow(fixtureID, fixtureID);
    if (!pid) {
        removeLaunchFixture(*fixture);
        co_return IconCriterionReading{"ac5", false, "the fixture never appeared as running"};
    }
    report.precondition("spawned instance", fixtureID + " pid=" + std::to_string(*pid));
    std::optional<std::string> nameAfter;
    for (const auto& application : workspace->runningApplications()) {
        if (application.pid == *pid) {
            nameAfter = application.localizedName;
        }
    }
    // The running application's own picture, asked by the name the desktop gives it.
    std::string runningKey = fixtureID;
    for (const auto& application : workspace->runningApplications()) {
        if (application.pid == *pid && application.bundleID) {
            runningKey = *application.bundleID;
        }
    }
    if (runningKey != fixtureID) {
        co_await index->resolve(runningKey);
    }
    const auto iconAfter = lookedUpIconPNG(images, runningKey);
    if (iconAfter) {
        if (const auto written = writeProbeEvidence(folder, "transition-running.png", *iconAfter)) {
            report.fact("EVIDENCE " + written->string());
        }
    }
    // Instances end before their entry goes, on every path from here.
    co_await spawner.terminateDisposableProcess(*pid);
    const bool stopped = !spawner.stillRunsAsLaunched(*pid);
    removeLaunchFixture(*fixture);
    const bool iconsIdentical = iconBefore && iconAfter && *iconBefore == *iconAfter;
    const bool namesIdentical = nameBefore && nameAfter && *nameBefore == *nameAfter;
    co_return IconCriterionReading{"ac5", iconsIdentical && namesIdentical && stopped,
                                   "nameBefore=" + nameBefore.value_or("none") +
                                       " nameAfter=" + nameAfter.value_or("none") +
                                       " iconBytesBefore=" + byteCount(iconBefore) +
                                       " iconBytesAfter=" + byteCount(iconAfter) +
                                       " identical=" + truthText(iconsIdentical && namesIdentical) +
                                       " fixtureStopped=" + truthText(stopped)};
}

// How long the fixture bar gets after each step: its own refresh and save run meanwhile.
constexpr platform::Duration pinSettle = std::chrono::milliseconds(300);

std::string fileText(const std::optional<std::filesystem::path>& path) {
    if (!path) {
        return {};
    }
    std::ifstream file(*path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The configuration and the bar state as the fixture bar wrote them, configuration first.
struct StoredTexts {
    std::string configuration;
    std::string state;
    std::string joined() const { return configuration + state; }
};

platform::Task<StoredTexts> persistedTexts(std::shared_ptr<BarController> bar,
                                           platform::Executor& executor) {
    co_await refreshProbeBarUnlessDragging(bar);
    driving::saveConfigurationNow(*bar);
    co_await probePause(executor, pinSettle);
    co_return StoredTexts{fileText(ConfigStore::testOverrideURL()),
                          fileText(BarStateStore::testOverrideURL())};
}

bool keepsSubject(const BarController& bar, const std::string& subject) {
    return KeptApplications::isKept(
        inspection::membershipOverride(bar, builtin::launcherSource, ContextKey::everywhere()),
        subject);
}

platform::Task<IconCriterionReading>
pinPersistenceCriterion(std::shared_ptr<platform::Workspace> workspace,
                        std::shared_ptr<platform::ApplicationDirectory> directory,
                        platform::Executor& executor, std::string subject,
                        std::filesystem::path folder, ProbeReport& report) {
    const auto index = InstalledApplicationIndex::create(directory, indexWorker(), executor);
    co_await index->resolve(subject);
    const auto name = index->name(subject);
    const auto entry = directory->lookup(subject);
    auto base = makeProgramBarBase();
    if (!name || !entry || !base) {
        co_return IconCriterionReading{"ac6", false, "the subject could not be resolved"};
    }
    if (!base->services.executor) {
        base->services.executor = &executor;
    }
    const auto windows = probeWindowsOf({makeDragProbeWindow("a", "A")});
    const auto spaces = probeSpaceOf("probe.space", {makeDragProbeWindow("a", "A")});
    // The seeded files may keep the subject already (or hide it), and may name it: the pin is
    // judged from a start that neither keeps nor hides it, and only by what the pin added.
    const ItemIdentity identity = KeptApplications::pinIdentity(subject);
    if (isolateProbeStores(true).empty() ||
        !StoredArrangement{}.forget(identity, builtin::launcherSource).writeIntoStoredState()) {
        clearProbeStoreOverrides();
        co_return IconCriterionReading{"ac6", false, "the stores could not be isolated"};
    }
    const auto apps = LiveAppService::create(index, workspace, directory, executor);
    const auto bar = createProbeBarController(
        std::move(*base), ProbeBarParts{probeStageScreen(ProbeBarStage::program()), windows, spaces,
                                        apps, [] {}, [] {}});
    if (!bar || !inspection::keepsConfiguration(*bar)) {
        tearDownProbeBar(bar);
        co_return IconCriterionReading{"ac6", false, "the fixture bar could not be built"};
    }
    driving::startBar(*bar);
    co_await probePause(executor, pinSettle);
    const StoredTexts before = co_await persistedTexts(bar, executor);
    const bool keptBefore = keepsSubject(*bar, subject);
    driving::keepApplicationInBar(*bar, subject, true);
    co_await probePause(executor, pinSettle);
    const StoredTexts after = co_await persistedTexts(bar, executor);
    const bool keptAfter = keepsSubject(*bar, subject);
    tearDownProbeBar(bar);

    for (const auto& [file, text] :
         {std::pair{"written-config.vorlanepreset", &after.configuration},
          std::pair{"written-state.json", &after.state}}) {
        const std::vector<std::uint8_t> bytes(text->begin(), text->end());
        if (const auto written = writeProbeEvidence(folder, file, bytes)) {
            report.fact("EVIDENCE " + written->string());
        }
    }
    const std::string pin = "bundle:" + subject;
    const auto count = [](const std::string& text, const std::string& word) {
        std::size_t found = 0;
        for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
            ++found;
        }
        return found;
    };
    // The identity may stand in the files for other reasons (a group's member): the pin landed
    // when the bar kept the subject only after the pin and the files hold the identity once more.
    const bool pinLanded =
        !keptBefore && keptAfter && count(after.joined(), pin) > count(before.joined(), pin);
    const bool carriesName = count(after.joined(), *name) > count(before.joined(), *name);
    const bool carriesPath =
        count(after.joined(), entry->location) > count(before.joined(), entry->location);
    co_return IconCriterionReading{"ac6", pinLanded && !carriesName && !carriesPath,
                                   "pinLanded=" + truthText(pinLanded) + " configBytes=" +
                                       std::to_string(after.configuration.size()) +
                                       " stateBytes=" + std::to_string(after.state.size()) +
                                       " carriesName=" + truthText(carriesName) +
                                       " carriesBundlePath=" + truthText(carriesPath)};
}

platform::Task<void> driveLauncherIdentity(ProbeRun run) {
    platform::assertMainThread("LauncherIdentityProbe.run");
    ProbeReport report(run.output);
    const auto evidence =
        probeEvidenceFolder(run.launch, launcherIdentityEvidenceVariable, identityEvidencePrefix);
    if (!evidence.folder) {
        report.finishUnmeasured(launcherIdentityTag,
                                "no evidence folder for the cards: " + evidence.missingReason());
        co_return;
    }
    const auto workspace = run.desktop.workspace;
    const std::shared_ptr<platform::ApplicationDirectory> directory =
        run.applications ? run.applications : platform::DesktopEntryDirectory::fromEnvironment();
    if (!workspace || !directory) {
        report.finishUnmeasured(launcherIdentityTag,
                                "the desktop gives no workspace or no installed applications");
        co_return;
    }
    const auto subject = chooseSubject(*workspace, *directory);
    if (!subject) {
        report.endWith(std::string("FAIL ") + std::string(launcherIdentityTag) +
                           " every installed fixture application with an icon is running, so the "
                           "not-running case is unmeasurable",
                       1);
        co_return;
    }
    report.precondition("subject", *subject);
    platform::Executor& executor = *run.executor;
    const auto index = InstalledApplicationIndex::create(directory, indexWorker(), executor);
    const auto apps = LiveAppService::create(index, workspace, directory, executor);
    const auto images = inspection::hostImageLookup(index, workspace);
    int failures = 0;
    std::vector<std::string> lines;
    // Each criterion as a line of its own, and its text in the verdict line.
    const auto take = [&](const IconCriterionReading& reading) {
        report.criterion(reading.tag, reading.passed, reading.detail);
        if (!reading.passed) {
            ++failures;
        }
        lines.push_back(reading.line());
    };

    // First, before anything resolved the subject: its reads meet a cold index.
    // Named locals: g++ 12 mishandles temporaries built inside a co_await operand.
    const ReadBudgetReading budget =
        co_await measureReadBudget(*index, *apps, images, executor, *subject);
    take(readBudgetCriterion(budget));

    co_await index->resolve(*subject);
    co_await index->resolve(std::string(absentApplicationID));
    std::vector<std::string> pinned{*subject, std::string(absentApplicationID)};
    const EmittedLaunchers items = co_await emitPinnedLaunchers(apps, std::move(pinned));

    std::optional<std::pair<double, double>> resolvedSize;
    if (const auto image = images(*subject)) {
        resolvedSize = std::make_pair(image->size().width, image->size().height);
    }
    take(iconCriterion(items, *subject, resolvedSize));
    take(titleCriterion(items, *subject, index->name(*subject)));
    take(absentApplicationCriterion(items, images(std::string(absentApplicationID)).has_value()));
    const IconAgreementReading agreement =
        co_await measureIconAgreement(run, workspace, directory, *subject, report);
    take(iconAgreementCriterion(agreement));
    take(cardImagesCriterion(items, *subject, images, *evidence.folder, report));
    const IconCriterionReading transition =
        co_await launchTransitionCriterion(run, workspace, directory, *evidence.folder, report);
    take(transition);
    const IconCriterionReading persisted = co_await pinPersistenceCriterion(
        workspace, directory, executor, *subject, *evidence.folder, report);
    take(persisted);

    const std::string text = "subject=" + *subject + " " + joinedTexts(lines, " | ");
    report.endWith((failures == 0 ? "OK " : "FAIL ") + std::string(launcherIdentityTag) + " " +
                       text,
                   failures == 0 ? 0 : 1);
}

} // namespace

std::string imageRefDescription(const ImageRef& ref) {
    if (ref.is<ImageRef::Asset>()) {
        return "asset(" + ref.text() + ")";
    }
    if (ref.is<ImageRef::SystemSymbol>()) {
        return "systemSymbol(" + ref.text() + ")";
    }
    if (ref.is<ImageRef::HostImage>()) {
        return "hostImage(" + ref.text() + ")";
    }
    return "file(" + ref.text() + ")";
}

ImageRef launcherImageRef(const SourceItem& item) {
    if (const auto* icon = item.render.as<RenderSpec::Icon>()) {
        return icon->image;
    }
    return ImageRef::systemSymbol("questionmark");
}

std::string pointSizeText(double width, double height) {
    return formatted("(%.1f, %.1f)", width, height);
}

IconCriterionReading iconCriterion(const EmittedLaunchers& items, const std::string& subject,
                                   std::optional<std::pair<double, double>> resolvedSize) {
    const auto found = items.find(subject);
    if (found == items.end()) {
        return {"ac1", false, "no item emitted"};
    }
    const ImageRef ref = launcherImageRef(found->second);
    const bool passed = ref == ImageRef::hostImage(subject) && resolvedSize.has_value();
    return {"ac1", passed,
            "ref=" + imageRefDescription(ref) + " resolvedIcon=" +
                (resolvedSize ? pointSizeText(resolvedSize->first, resolvedSize->second)
                              : std::string("none"))};
}

IconCriterionReading titleCriterion(const EmittedLaunchers& items, const std::string& subject,
                                    const std::optional<std::string>& installedName) {
    std::optional<std::string> title;
    if (const auto found = items.find(subject); found != items.end()) {
        if (const auto* icon = found->second.render.as<RenderSpec::Icon>()) {
            title = icon->title;
        }
    }
    const bool passed = title && installedName && *title == *installedName && *title != subject;
    return {"ac2", passed,
            "title=" + title.value_or("none") + " fromBundle=" + installedName.value_or("none")};
}

IconCriterionReading absentApplicationCriterion(const EmittedLaunchers& items,
                                                bool absentImageResolved) {
    const auto found = items.find(std::string(absentApplicationID));
    if (found == items.end()) {
        return {"ac3", false, "no item emitted for the absent application"};
    }
    const ImageRef ref = launcherImageRef(found->second);
    const bool passed =
        ref.is<ImageRef::SystemSymbol>() && !absentImageResolved && items.size() == 2;
    return {"ac3", passed,
            "ref=" + imageRefDescription(ref) + " itemsEmitted=" + std::to_string(items.size())};
}

IconCriterionReading readBudgetCriterion(const ReadBudgetReading& reading) {
    const double slowest = std::max(
        {reading.mint, reading.name, reading.absentMint, reading.pixels, reading.perStranger});
    const bool passed = slowest < launcherReadBudget && reading.strangersResolved == 0;
    return {"ac4", passed,
            formatted("mint=%.4fs name=%.4fs absentMint=%.4fs pixels=%.4fs "
                      "perStrangerOver%d=%.4fs strangersResolved=%d perReadBudget=%.3fs",
                      reading.mint, reading.name, reading.absentMint, reading.pixels,
                      strangerKeyCount, reading.perStranger, reading.strangersResolved,
                      launcherReadBudget)};
}

IconCriterionReading iconAgreementCriterion(const IconAgreementReading& reading) {
    const bool passed = reading.compared >= 1 && reading.differing.empty();
    std::string line = "compared=" + std::to_string(reading.compared) +
                       " differing=" + std::to_string(reading.differing.size());
    if (!reading.differing.empty()) {
        const std::vector<std::string> shown(
            reading.differing.begin(),
            reading.differing.begin() +
                static_cast<std::ptrdiff_t>(std::min<std::size_t>(5, reading.differing.size())));
        line += " " + joinedTexts(shown, ",");
    }
    line += " unmeasuredUnresolvable=" + std::to_string(reading.unmeasuredUnresolvable);
    return {"ac7", passed, line};
}

std::optional<std::vector<std::uint8_t>> iconPNG(const platform::Image& image) {
    platform::Bitmap square = platform::Bitmap::blank(128, 128, 1.0);
    platform::Images::draw(image, square, platform::Rect{{0, 0}, {128, 128}});
    return platform::pngBytes(square);
}

void runLauncherIdentityProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveLauncherIdentity, run).detach();
}

} // namespace vorlane::probes
