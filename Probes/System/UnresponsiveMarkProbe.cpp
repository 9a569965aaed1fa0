// The unresponsive mark probe: leg A over the desktop's workspace, its responsiveness probe and a
// disposable Fixture Editor, leg B over a fixture extension host, leg C over a drawn item view,
// and the one verdict line.
#include "Probes/System/UnresponsiveMarkProbe.h"

#include "Engine/Commands/CommandRegistryHost.h"
#include "Engine/Configuration/ChromeStrategyRegistry.h"
#include "Engine/Configuration/DeclaredSettingsPaneRegistry.h"
#include "Engine/Contributions/BadgeKindUnionRegistry.h"
#include "Engine/Contributions/BarSurfaceBindingUnionRegistry.h"
#include "Engine/Contributions/ExpansionStrategyRegistry.h"
#include "Engine/Contributions/GestureBindingUnionRegistry.h"
#include "Engine/Contributions/InputBindingUnionRegistry.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Extensions/ExtensionCandidate.h"
#include "Engine/Extensions/ExtensionHostRegistries.h"
#include "Engine/Extensions/HostService.h"
#include "Engine/Loading/ExtensionLoader.h"
#include "Engine/Model/HostServiceKeys.h"
#include "Engine/Rendering/BadgeArbiter.h"
#include "Engine/Rendering/RenderLowering.h"
#include "Engine/Resolution/CoalescingWindow.h"
#include "Engine/Resolution/FlexLayoutManager.h"
#include "Engine/Resolution/ResolutionHost.h"
#include "Engine/Trust/BundledTrustClassifier.h"
#include "Engine/Trust/InMemoryQuarantineStore.h"
#include "Engine/Trust/QuarantineLedger.h"
#include "Engine/Trust/SignatureReader.h"
#include "Hosting/Services/UnresponsivenessMonitor.h"
#include "Platform/Applications/DesktopEntryDirectory.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Scheduling/Worker.h"
#include "Platform/Scheduling/WorkerPool.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/View.h"
#include "Probes/Kit/DisposableWindowSpawner.h"
#include "Probes/Kit/MarkProbeItem.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/SharedProbeRoutines.h"
#include "Probes/Rendering/RenderingProbeKit.h"
#include "Probes/Seam/BarReadings.h"
#include "Sources/Decorations/UnresponsiveMarkDecoration.h"
#include "Sources/Decorations/UnresponsivenessService.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

namespace vorlane::probes {

namespace {

constexpr std::string_view unresponsiveMarkTag = "UNRESPONSIVE-MARK-1";
constexpr std::string_view evidencePrefix = "vorlane-unresponsive-mark-";
constexpr std::string_view markExtensionID = "core.unresponsivemarkprobe.mark";
// Leg A's waits: the monitor gets its first passes before the suspension; it must report the
// instance within 10 s of it and drop it within 6 s of the resumption, looked at every 200 ms.
constexpr platform::Duration settleBeforeSuspend = std::chrono::milliseconds(1200);
constexpr platform::Duration trippedDeadline = std::chrono::seconds(10);
constexpr platform::Duration clearedDeadline = std::chrono::seconds(6);
constexpr platform::Duration listPoll = std::chrono::milliseconds(200);
constexpr platform::Duration heartbeatPeriod = std::chrono::milliseconds(50);

struct LegResult {
    bool passed = false;
    std::string detail;
};

// Leg B's service: reports nothing and keeps the change handler it is given.
class FakeUnresponsivenessService final : public UnresponsivenessService, public HostService {
public:
    std::vector<std::string> unresponsiveBundleIDs() const override { return {}; }
    void setOnChange(std::function<void()> handler) override { changeHandler = std::move(handler); }

    std::function<void()> changeHandler;
};

// Leg C's service: the fixture application, always.
class FixedUnresponsive final : public UnresponsivenessService {
public:
    std::vector<std::string> unresponsiveBundleIDs() const override {
        return {std::string(unresponsiveMarkSelfRenderBundle)};
    }
    void setOnChange(std::function<void()>) override {}
};

// The longest the main thread went without running the heartbeat, counted from its making.
struct Heartbeat {
    platform::MonotonicInstant lastTick;
    double maxGapSeconds = 0.0;
    bool cancelled = false;
};

platform::Task<void> beat(platform::Executor& executor, std::shared_ptr<Heartbeat> heart) {
    while (!heart->cancelled) {
        const auto now = executor.now();
        heart->maxGapSeconds = std::max(
            heart->maxGapSeconds, std::chrono::duration<double>(now - heart->lastTick).count());
        heart->lastTick = now;
        co_await probePause(executor, heartbeatPeriod);
    }
}

bool listsEditor(const UnresponsivenessMonitor& monitor, const std::string& editor) {
    const auto listed = monitor.unresponsiveBundleIDs();
    return std::any_of(listed.begin(), listed.end(), [&](const std::string& bundleID) {
        return namesSameApplication(bundleID, editor);
    });
}

// Looks every 200 ms until `deadline` from now for the list to hold (or lack) the editor, then
// once more.
platform::Task<bool> waitForListing(platform::Executor& executor,
                                    const UnresponsivenessMonitor& monitor,
                                    const std::string& editor, bool wanted,
                                    platform::Duration deadline) {
    const auto until = executor.now() + deadline;
    while (executor.now() < until) {
        if (listsEditor(monitor, editor) == wanted) {
            co_return true;
        }
        co_await probePause(executor, listPoll);
    }
    co_return listsEditor(monitor, editor) == wanted;
}

std::string gapText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

platform::Task<LegResult> suspendResumeLeg(ProbeRun run) {
    LegResult result;
    const std::string editor(editorBundleID);
    platform::Executor& executor = *run.executor;
    const auto workspace = run.desktop.workspace;
    if (!workspace) {
        result.detail = "legA: spawn failed, no fixture instance";
        co_return result;
    }
    auto applications =
        run.applications ? run.applications : platform::DesktopEntryDirectory::fromEnvironment();
    if (run.launchingThroughDesktop) {
        applications = run.launchingThroughDesktop(applications);
    }
    DisposableWindowSpawner spawner(workspace, launchThroughApplications(applications), executor);
    const auto pid = co_await spawner.spawnDisposableAXWindow(editor, editor);
    if (!pid) {
        result.detail = "legA: spawn failed, no fixture instance";
        co_return result;
    }

    auto heart = std::make_shared<Heartbeat>();
    heart->lastTick = executor.now();
    platform::spawn(executor, &beat, std::ref(executor), heart).detach();
    std::shared_ptr<UnresponsivenessMonitor> monitor;
    if (run.responsiveness) {
        monitor = UnresponsivenessMonitor::create(
            workspace, run.responsiveness,
            []() -> std::unique_ptr<platform::Worker> {
                if (platform::plantedFault("responsiveness-pings-on-main-thread")) {
                    return std::make_unique<platform::InlineWorker>();
                }
                return std::make_unique<platform::WorkerPool>(1, "responsiveness");
            },
            executor, static_cast<std::int32_t>(::getpid()));
        monitor->start();
    }
    co_await probePause(executor, settleBeforeSuspend);

    // The instance is stopped only while its identifier still names the one launched here, and
    // whatever the monitor showed it is let run again before anything is judged.
    bool trippedOnSuspend = false;
    bool clearedOnResume = false;
    if (spawner.stillRunsAsLaunched(*pid)) {
        (void)workspace->suspend(*pid);
    }
    if (monitor) {
        trippedOnSuspend =
            co_await waitForListing(executor, *monitor, editor, true, trippedDeadline);
    }
    if (spawner.stillRunsAsLaunched(*pid)) {
        (void)workspace->resume(*pid);
    }
    if (monitor) {
        clearedOnResume =
            co_await waitForListing(executor, *monitor, editor, false, clearedDeadline);
    }
    heart->cancelled = true;
    if (monitor) {
        monitor->stop();
    }
    // The instance is this run's own, launched beside any the user runs: it always ends here.
    co_await spawner.terminateDisposableProcess(*pid);
    const bool fixtureEnded = !spawner.stillRunsAsLaunched(*pid);

    const double maxGap = heart->maxGapSeconds;
    const bool neverStalled = heartbeatNeverStalled(maxGap);
    result.passed = trippedOnSuspend && clearedOnResume && neverStalled && fixtureEnded;
    result.detail = std::string("legA: spawned=true trippedOnSuspend=") +
                    truthText(trippedOnSuspend) + " clearedOnResume=" + truthText(clearedOnResume) +
                    " maxHeartbeatGapSeconds=" + gapText(maxGap) +
                    " renderLoopNeverStalled=" + truthText(neverStalled) +
                    " fixtureEnded=" + truthText(fixtureEnded);
    co_return result;
}

LegResult markRegistrationLeg() {
    const auto resolution = ResolutionHost::create(
        std::make_shared<FlexLayoutManager>(),
        SectionModel{{SectionSpec{std::string(builtin::primarySection), MainAlign::start}},
                     std::string(builtin::primarySection)},
        std::make_shared<CoalescingWindow>());
    const auto service = std::make_shared<FakeUnresponsivenessService>();
    const auto badgeKinds = std::make_shared<BadgeKindUnionRegistry>();
    const auto registries = ExtensionHostRegistries::forTesting(
        resolution, ChromeStrategyRegistry::create(), std::make_shared<ExpansionStrategyRegistry>(),
        std::make_shared<CommandRegistryHost>("core.unresponsivemarkprobe"),
        std::make_shared<InputBindingUnionRegistry>(),
        std::make_shared<BarSurfaceBindingUnionRegistry>(),
        std::make_shared<GestureBindingUnionRegistry>(),
        ServiceTable::Services{{std::string(HostServiceKeys::unresponsiveness), service}},
        std::make_shared<DeclaredSettingsPaneRegistry>(), badgeKinds);
    const auto loader = std::make_shared<ExtensionLoader>(
        registries,
        std::make_shared<const BundledTrustClassifier>(
            std::make_shared<const RefusingSignatureReader>()),
        std::make_shared<QuarantineLedger>(3, std::make_shared<InMemoryQuarantineStore>()),
        SemanticVersion{1, 0, 0});
    const std::string id(markExtensionID);
    const ExtensionManifest manifest = UnresponsiveMarkExtension(id).manifest();
    const ActivationStatus status = loader->load(ExtensionCandidate(
        manifest, [id] { return std::make_shared<UnresponsiveMarkExtension>(id); }, std::nullopt,
        std::nullopt));

    const bool markActive = status == ActivationStatus::active();
    const auto descriptors = badgeKinds->ordered();
    const auto found = std::find_if(
        descriptors.begin(), descriptors.end(), [](const BadgeKindDescriptor& descriptor) {
            return descriptor.kind == UnresponsiveMarkDecoration::badgeKind;
        });
    const bool badgeKindRegistered = found != descriptors.end();
    const bool ownRowVisibility =
        badgeKindRegistered && found->visibility == BadgeVisibilityDeclaration::ownRow();
    const bool relayRegistered = static_cast<bool>(service->changeHandler);
    if (relayRegistered) {
        service->changeHandler();
    }
    LegResult result;
    result.passed = markActive && badgeKindRegistered && ownRowVisibility && relayRegistered;
    result.detail = std::string("legB: markActive=") + truthText(markActive) +
                    " badgeKindRegistered=" + truthText(badgeKindRegistered) +
                    " ownRowVisibility=" + truthText(ownRowVisibility) +
                    " relayRegistered=" + truthText(relayRegistered);
    return result;
}

ItemFacts selfRenderFacts() {
    return markProbeItemFacts(unresponsiveMarkSelfRenderBundle);
}

std::shared_ptr<driving::FixtureItemView>
drawnItem(const RenderAttributes& attributes,
          const std::shared_ptr<const LeafExtentResolving>& measurer) {
    return markProbeItemView(selfRenderFacts(), attributes, measurer);
}

LegResult markRenderLeg(const std::filesystem::path& folder, ProbeReport& report) {
    UnresponsiveMarkDecoration decoration("probe.decoration",
                                          std::make_shared<FixedUnresponsive>());
    RenderAttributes base;
    base.image = ImageRef::systemSymbol("app.fill");
    base.label = "Probe";
    const RenderAttributes decorated = decoration.decorate(base, selfRenderFacts());
    const auto mark = std::find_if(decorated.badges.begin(), decorated.badges.end(),
                                   [](const CodableBadge& badge) {
                                       return badge.kind() == UnresponsiveMarkDecoration::badgeKind;
                                   });
    const bool markInAttributes = mark != decorated.badges.end();
    const bool correctCorner = markInAttributes &&
                               mark->corner().main == BadgeCorner::AxisEnd::start &&
                               mark->corner().cross == BadgeCorner::AxisEnd::end;

    // The same item drawn without the decoration is the reference the mark's corner must differ
    // from: a written picture alone shows nothing of the mark.
    const auto measurer = inspection::leafMeasurer(mainScreenBackingScale());
    const platform::Bitmap rest = inspection::drawingOf(*drawnItem(decorated, measurer));
    const bool badgeDrawn =
        differsInStartEndCorner(rest, inspection::drawingOf(*drawnItem(base, measurer)));
    std::optional<std::filesystem::path> restImage;
    if (const auto png = platform::pngBytes(rest)) {
        restImage = writeProbeEvidence(folder, "unresponsive-mark-rest.png", *png);
        if (restImage) {
            report.fact("EVIDENCE " + restImage->string());
        }
    }
    LegResult result;
    result.passed = markInAttributes && correctCorner && badgeDrawn && restImage;
    result.detail = std::string("legC: markInAttributes=") + truthText(markInAttributes) +
                    " correctCorner=" + truthText(correctCorner) +
                    " badgeDrawn=" + truthText(badgeDrawn) +
                    " restImage=" + (restImage ? restImage->string() : std::string("nil"));
    return result;
}

platform::Task<void> driveUnresponsiveMark(ProbeRun run) {
    platform::assertMainThread("UnresponsiveMarkProbe.run");
    ProbeReport report(run.output);
    const auto evidence =
        probeEvidenceFolder(run.launch, unresponsiveMarkEvidenceVariable, evidencePrefix);
    if (!evidence.folder) {
        report.finishUnmeasured(unresponsiveMarkTag,
                                "no evidence folder for the drawing: " + evidence.refusal);
        co_return;
    }
    const bool asleep = allDisplaysAsleep();
    const LegResult legA = co_await suspendResumeLeg(run);
    const LegResult legB = markRegistrationLeg();
    const LegResult legC = markRenderLeg(*evidence.folder, report);
    const bool passed = legA.passed && legB.passed && legC.passed;
    report.endWith(std::string(passed ? "OK " : "FAIL ") + std::string(unresponsiveMarkTag) +
                       " displayAsleep=" + truthText(asleep) + " " + legA.detail + " " +
                       legB.detail + " " + legC.detail,
                   passed ? 0 : 1);
}

} // namespace

bool differsInStartEndCorner(const platform::Bitmap& decorated, const platform::Bitmap& plain) {
    return differsInStartCornerRows(decorated, plain, true);
}

bool heartbeatNeverStalled(double maxGapSeconds) {
    return maxGapSeconds <= unresponsiveMarkGapLimitSeconds;
}

void runUnresponsiveMarkProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveUnresponsiveMark, run).detach();
}

} // namespace vorlane::probes
