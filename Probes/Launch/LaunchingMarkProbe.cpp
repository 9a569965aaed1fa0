// The launching mark probe: leg A over the desktop's workspace and a disposable fixture editor,
// leg B over a fixture extension host, leg C over a drawn item view, and the one verdict line.
#include "Probes/Launch/LaunchingMarkProbe.h"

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
#include "Engine/Loading/ExtensionLoader.h"
#include "Engine/Model/HostServiceKeys.h"
#include "Engine/Rendering/BadgeArbiter.h"
#include "Engine/Rendering/RenderLowering.h"
#include "Engine/Resolution/CoalescingWindow.h"
#include "Engine/Resolution/FlexLayoutManager.h"
#include "Engine/Resolution/MembershipReader.h"
#include "Engine/Resolution/ResolutionHost.h"
#include "Engine/Trust/BundledTrustClassifier.h"
#include "Engine/Trust/InMemoryQuarantineStore.h"
#include "Engine/Trust/QuarantineLedger.h"
#include "Engine/Trust/SignatureReader.h"
#include "Platform/Applications/DesktopEntryDirectory.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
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
#include "Sources/Applications/LaunchingExtension.h"
#include "Sources/Applications/LaunchingStateStore.h"
#include "Sources/Decorations/LaunchingMarkDecoration.h"
#include "Sources/Windows/AppService.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

namespace vorlane::probes {

namespace {

constexpr std::string_view launchingMarkTag = "LAUNCHING-MARK-1";
constexpr std::string_view evidencePrefix = "vorlane-launching-mark-";
// How long leg A lets the workspace's notices arrive after the instance came up.
constexpr platform::Duration noticeWait = std::chrono::milliseconds(500);
constexpr std::string_view sourceExtensionID = "core.launchingmarkprobe.source";
constexpr std::string_view sourceID = "src.launchingmarkprobe";
constexpr std::string_view markExtensionID = "core.launchingmarkprobe.mark";

struct LegResult {
    bool passed = false;
    std::string detail;
};

// Answers every request with nothing: no running application, no name, no icon.
class ProbeAppService final : public AppService, public HostService {
public:
    platform::Task<std::optional<std::string>> appIconToken(std::string) override {
        co_return std::nullopt;
    }
    platform::Task<std::optional<std::string>> installedApplicationName(std::string) override {
        co_return std::nullopt;
    }
    std::vector<std::string> runningApps() const override { return {}; }
    platform::Task<void> activate(std::string) override { co_return; }
    platform::Task<void> hide(std::string) override { co_return; }
    platform::Task<void> hideOthers(std::string) override { co_return; }
};

// Nothing added, nothing removed.
class ProbeMembershipReader final : public MembershipReader, public HostService {
public:
    MembershipOverride current() const override { return MembershipOverride::none(); }
};

// Reports one application as launching, always.
class FixedLaunching final : public LaunchingService {
public:
    std::vector<std::string> launchingBundleIDs() const override {
        return {std::string(launchingMarkSelfRenderBundle)};
    }
};

// Records the first notice of its kind for the watched application.
void recordNotice(const platform::WorkspaceEvent& event, const std::string& bundleID,
                  std::int64_t at, std::optional<std::int64_t>& date,
                  std::optional<std::string>& carried) {
    if (!event.application || !event.application->bundleID) {
        return;
    }
    if (!namesSameApplication(event.application->bundleID, bundleID) || date) {
        return;
    }
    date = at;
    carried = *event.application->bundleID;
}

platform::Task<LegResult> launchNotificationLeg(ProbeRun run) {
    LegResult result;
    const std::string editor(editorBundleID);
    auto capture = std::make_shared<LaunchNoticeCapture>();
    platform::Executor& executor = *run.executor;
    const auto workspace = run.desktop.workspace;
    bool spawned = false;
    if (workspace) {
        auto applications = run.applications ? run.applications
                                             : platform::DesktopEntryDirectory::fromEnvironment();
        if (run.launchingThroughDesktop) {
            applications = run.launchingThroughDesktop(applications);
        }
        const auto token = workspace->observe([capture, editor,
                                               &executor](const platform::WorkspaceEvent& event) {
            const auto at = std::int64_t(executor.now().time_since_epoch().count());
            if (event.kind == platform::WorkspaceEventKind::willLaunch) {
                recordNotice(event, editor, at, capture->willLaunchAt, capture->willLaunchBundleID);
            } else if (event.kind == platform::WorkspaceEventKind::launched) {
                recordNotice(event, editor, at, capture->didLaunchAt, capture->didLaunchBundleID);
            }
        });
        DisposableWindowSpawner spawner(workspace, launchThroughApplications(applications),
                                        executor);
        const auto pid = co_await spawner.spawnDisposableAXWindow(editor, editor);
        spawned = pid.has_value();
        co_await probePause(executor, noticeWait);
        // The spawner launched a new instance of its own, beside any the user runs: that one
        // always ends here, whatever the leg saw.
        if (pid) {
            co_await spawner.terminateDisposableProcess(*pid);
        }
        if (token) {
            token->dispose();
        }
    }
    const LaunchNoticeVerdict verdict = judgeLaunchNotices(*capture, editor);
    result.passed = spawned && verdict.sawWillLaunch && verdict.sawDidLaunch &&
                    verdict.willBeforeDid && verdict.bothCarryBundleID;
    result.detail = std::string("legA: spawned=") + truthText(spawned) +
                    " sawWillLaunch=" + truthText(verdict.sawWillLaunch) +
                    " sawDidLaunch=" + truthText(verdict.sawDidLaunch) +
                    " willBeforeDid=" + truthText(verdict.willBeforeDid) +
                    " bothCarryBundleID=" + truthText(verdict.bothCarryBundleID);
    co_return result;
}

ExtensionCandidate candidateOf(std::shared_ptr<Extension> made) {
    const ExtensionManifest manifest = made->manifest();
    return ExtensionCandidate(
        manifest, [made] { return made; }, std::nullopt, std::nullopt);
}

bool holdsLaunchingBadge(const RenderAttributes& attributes) {
    return std::any_of(attributes.badges.begin(), attributes.badges.end(),
                       [](const CodableBadge& badge) {
                           return badge.kind() == LaunchingMarkDecoration::badgeKind;
                       });
}

platform::Task<LegResult> launchingSourceLeg() {
    const auto resolution = ResolutionHost::create(
        std::make_shared<FlexLayoutManager>(),
        SectionModel{{SectionSpec{"launchers", MainAlign::start}}, "launchers"},
        std::make_shared<CoalescingWindow>());
    const auto launching = std::make_shared<LaunchingStateStore>();
    const auto registries = ExtensionHostRegistries::forTesting(
        resolution, ChromeStrategyRegistry::create(), std::make_shared<ExpansionStrategyRegistry>(),
        std::make_shared<CommandRegistryHost>("core.launchingmarkprobe"),
        std::make_shared<InputBindingUnionRegistry>(),
        std::make_shared<BarSurfaceBindingUnionRegistry>(),
        std::make_shared<GestureBindingUnionRegistry>(),
        ServiceTable::Services{
            {std::string(HostServiceKeys::apps), std::make_shared<ProbeAppService>()},
            {std::string(HostServiceKeys::membership), std::make_shared<ProbeMembershipReader>()},
            {std::string(HostServiceKeys::launching), launching}},
        std::make_shared<DeclaredSettingsPaneRegistry>(),
        std::make_shared<BadgeKindUnionRegistry>());
    const auto loader = std::make_shared<ExtensionLoader>(
        registries,
        std::make_shared<const BundledTrustClassifier>(
            std::make_shared<const RefusingSignatureReader>()),
        std::make_shared<QuarantineLedger>(3, std::make_shared<InMemoryQuarantineStore>()),
        SemanticVersion{1, 0, 0});
    const ActivationStatus sourceStatus =
        loader->load(candidateOf(std::make_shared<LaunchingExtension>(
            std::string(sourceExtensionID), std::string(sourceID))));
    const ActivationStatus markStatus = loader->load(
        candidateOf(std::make_shared<LaunchingMarkExtension>(std::string(markExtensionID))));

    const std::string key = "item.launching." + std::string(launchingMarkLaunchingBundle);
    co_await resolution->resolve();
    const bool presentBefore = resolution->resolvedItemsByID().contains(key);
    launching->noteWillLaunch(std::string(launchingMarkLaunchingBundle));
    co_await resolution->resolve();
    const bool presentWhile = resolution->resolvedItemsByID().contains(key);
    const auto& decorated = resolution->decoratedAttributesByID();
    const auto marked = decorated.find(key);
    const bool markedWhile = marked != decorated.end() && holdsLaunchingBadge(marked->second);
    launching->noteLaunchEnded(std::string(launchingMarkLaunchingBundle));
    co_await resolution->resolve();
    const bool presentAfter = resolution->resolvedItemsByID().contains(key);

    const bool sourceActive = sourceStatus == ActivationStatus::active();
    const bool markActive = markStatus == ActivationStatus::active();
    LegResult result;
    result.passed = sourceActive && markActive && !presentBefore && presentWhile && markedWhile &&
                    !presentAfter;
    result.detail = std::string("legB: sourceActive=") + truthText(sourceActive) +
                    " markActive=" + truthText(markActive) +
                    " absentBeforeLaunch=" + truthText(!presentBefore) +
                    " presentWhileLaunching=" + truthText(presentWhile) +
                    " markedWhileLaunching=" + truthText(markedWhile) +
                    " absentAfterLaunchEnded=" + truthText(!presentAfter);
    co_return result;
}

ItemFacts selfRenderFacts() {
    return markProbeItemFacts(launchingMarkSelfRenderBundle);
}

std::shared_ptr<driving::FixtureItemView>
drawnItem(const RenderAttributes& attributes,
          const std::shared_ptr<const LeafExtentResolving>& measurer) {
    return markProbeItemView(selfRenderFacts(), attributes, measurer);
}

std::string pathText(const std::optional<std::filesystem::path>& path) {
    return path ? path->string() : std::string("nil");
}

LegResult markRenderLeg(const std::filesystem::path& folder, ProbeReport& report) {
    LaunchingMarkDecoration decoration("probe.decoration", std::make_shared<FixedLaunching>());
    RenderAttributes base;
    base.image = ImageRef::systemSymbol("app.fill");
    base.label = "Probe";
    const RenderAttributes decorated = decoration.decorate(base, selfRenderFacts());
    const bool markInAttributes = holdsLaunchingBadge(decorated);

    const auto measurer = inspection::leafMeasurer(mainScreenBackingScale());
    const auto view = drawnItem(decorated, measurer);
    const auto plainView = drawnItem(base, measurer);
    const platform::Bitmap rest = inspection::drawingOf(*view);
    const bool badgeDrawn = differsInStartStartCorner(rest, inspection::drawingOf(*plainView));

    const auto write = [&](const platform::Bitmap& drawing,
                           std::string_view name) -> std::optional<std::filesystem::path> {
        const auto png = platform::pngBytes(drawing);
        if (!png) {
            return std::nullopt;
        }
        auto written = writeProbeEvidence(folder, std::string(name) + ".png", *png);
        if (written) {
            report.fact("EVIDENCE " + written->string());
        }
        return written;
    };
    const auto restImage = write(rest, "launching-mark-rest");
    view->setHovered(true);
    view->layoutSubtreeIfNeeded();
    const auto hoverImage = write(inspection::drawingOf(*view), "launching-mark-hover");

    LegResult result;
    result.passed = markInAttributes && badgeDrawn && restImage && hoverImage;
    result.detail = std::string("legC: markInAttributes=") + truthText(markInAttributes) +
                    " badgeDrawn=" + truthText(badgeDrawn) + " restImage=" + pathText(restImage) +
                    " hoverImage=" + pathText(hoverImage);
    return result;
}

platform::Task<void> driveLaunchingMark(ProbeRun run) {
    platform::assertMainThread("LaunchingMarkProbe.run");
    ProbeReport report(run.output);
    const auto evidence =
        probeEvidenceFolder(run.launch, launchingMarkEvidenceVariable, evidencePrefix);
    if (!evidence.folder) {
        report.finishUnmeasured(launchingMarkTag,
                                "no evidence folder for the drawings: " + evidence.refusal);
        co_return;
    }
    const bool asleep = allDisplaysAsleep();
    const LegResult legA = co_await launchNotificationLeg(run);
    const LegResult legB = co_await launchingSourceLeg();
    const LegResult legC = markRenderLeg(*evidence.folder, report);
    const bool passed = legA.passed && legB.passed && legC.passed;
    report.endWith(std::string(passed ? "OK " : "FAIL ") + std::string(launchingMarkTag) +
                       " displayAsleep=" + truthText(asleep) + " " + legA.detail + " " +
                       legB.detail + " " + legC.detail,
                   passed ? 0 : 1);
}

} // namespace

LaunchNoticeVerdict judgeLaunchNotices(const LaunchNoticeCapture& capture,
                                       const std::string& bundleID) {
    LaunchNoticeVerdict verdict;
    verdict.sawWillLaunch = capture.willLaunchAt.has_value();
    verdict.sawDidLaunch = capture.didLaunchAt.has_value();
    verdict.willBeforeDid = verdict.sawWillLaunch && verdict.sawDidLaunch &&
                            *capture.willLaunchAt <= *capture.didLaunchAt;
    verdict.bothCarryBundleID = namesSameApplication(capture.willLaunchBundleID, bundleID) &&
                                namesSameApplication(capture.didLaunchBundleID, bundleID);
    return verdict;
}

bool differsInStartStartCorner(const platform::Bitmap& decorated, const platform::Bitmap& plain) {
    return differsInStartCornerRows(decorated, plain, false);
}

void runLaunchingMarkProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveLaunchingMark, run).detach();
}

} // namespace vorlane::probes
