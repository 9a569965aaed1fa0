// The declared icon reach probe: two declaring hosts, four read-backs, the evidence board and the
// verdict.
#include "Probes/Rendering/DeclaredIconReachProbe.h"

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
#include "Engine/Rendering/BadgeArbiter.h"
#include "Engine/Rendering/RenderLowering.h"
#include "Engine/Rendering/RenderOverrideComposer.h"
#include "Engine/Resolution/CoalescingWindow.h"
#include "Engine/Resolution/DecorationApplication.h"
#include "Engine/Resolution/FlexLayoutManager.h"
#include "Engine/Resolution/ResolutionHost.h"
#include "Engine/Trust/BundledTrustClassifier.h"
#include "Engine/Trust/InMemoryQuarantineStore.h"
#include "Engine/Trust/QuarantineLedger.h"
#include "Engine/Trust/SignatureReader.h"
#include "Hosting/Previews/DeclaredIconDecoration.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Images.h"
#include "Platform/UI/PngEncoding.h"
#include "Platform/UI/View.h"
#include "Probes/BarMedia/BackgroundPageProbeSupport.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Rendering/RenderingProbeKit.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/ItemViewFixtures.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <vector>

namespace vorlane::probes {

namespace {

constexpr std::string_view declaredIconVerdictPrefix = "DECLARED-ICON PROBE: ";

// One declaring host: its registries, the loader holding the inert owner, and the decoration
// reading the loader's manifests.
struct DeclaringHost {
    std::shared_ptr<ResolutionHost> resolution;
    std::shared_ptr<ExtensionHostRegistries> registries;
    std::shared_ptr<ExtensionLoader> loader;
    std::shared_ptr<ItemDecoration> decoration;
};

DeclaringHost makeDeclaringHost(bool deactivated) {
    DeclaringHost host;
    host.resolution = ResolutionHost::create(std::make_shared<FlexLayoutManager>(),
                                             SectionModel{{SectionSpec{"s"}}, "s"},
                                             std::make_shared<CoalescingWindow>());
    host.registries = ExtensionHostRegistries::forTesting(
        host.resolution, ChromeStrategyRegistry::create(),
        std::make_shared<ExpansionStrategyRegistry>(),
        std::make_shared<CommandRegistryHost>("probe.declaredicon"),
        std::make_shared<InputBindingUnionRegistry>(),
        std::make_shared<BarSurfaceBindingUnionRegistry>(),
        std::make_shared<GestureBindingUnionRegistry>(), {},
        std::make_shared<DeclaredSettingsPaneRegistry>(),
        std::make_shared<BadgeKindUnionRegistry>());
    host.loader = std::make_shared<ExtensionLoader>(
        host.registries,
        std::make_shared<const BundledTrustClassifier>(
            std::make_shared<const RefusingSignatureReader>()),
        std::make_shared<QuarantineLedger>(3, std::make_shared<InMemoryQuarantineStore>()),
        SemanticVersion{1, 0, 0});
    const ExtensionManifest manifest = declaredIconOwnerManifest();
    host.loader->load(ExtensionCandidate(
        manifest, [manifest] { return std::make_shared<DeclaredIconInertExtension>(manifest); },
        std::nullopt, std::nullopt));
    if (deactivated) {
        host.loader->deactivate(std::string(declaredIconOwnerID));
    }
    host.decoration = std::make_shared<DeclaredIconDecoration>(
        "probe.host.declaredIcon", std::make_shared<LoaderDeclaredIconSource>(host.loader));
    return host;
}

std::string listText(const TextSet& set) {
    std::string text = "[";
    for (const std::string& member : set) {
        text += (text.size() > 1 ? ", \"" : "\"") + member + "\"";
    }
    return text + "]";
}

std::optional<ImageRef> readBack(const std::string& bundle, const DeclaringHost& host,
                                 const RenderOverride& userOverride) {
    const TextSet traits{"app:" + bundle};
    ItemFacts facts;
    facts.id = "probe.item";
    facts.identity = ItemIdentity{"probe:" + listText(traits)};
    facts.section = std::string(builtin::primarySection);
    facts.traits = traits;
    const RenderSpec own = RenderSpec::icon(ImageRef::systemSymbol("app"));
    const RenderSpec decorated = DecorationApplication::apply(own, facts, {host.decoration});
    return declaredIconReadBack(RenderOverrideComposer::apply(userOverride, decorated));
}

bool isSymbol(const std::optional<ImageRef>& image, std::string_view name) {
    return image && image == ImageRef::systemSymbol(std::string(name));
}

struct BoardSpot {
    std::string_view name;
    double x = 0;
};

constexpr std::array<BoardSpot, 4> boardSpots = {
    {{"undeclared", 20}, {"declared", 160}, {"declared-off", 300}, {"declared+user", 440}}};

void drawItem(platform::View& board, const BoardSpot& spot, const std::optional<ImageRef>& image,
              const std::shared_ptr<const LeafExtentResolving>& measurer) {
    RenderAttributes attributes;
    attributes.image = image;
    const ResolvedBox box = RenderLowering::lowerToBox(RenderSpec::composed(attributes),
                                                       ItemArrangement::defaultArrangement(), false,
                                                       BadgeCornerSurvival::all(), BadgeKinds{});
    driving::FixtureItem parameters;
    parameters.identity = ItemIdentity{"probe.drawn." + std::string(spot.name)};
    parameters.section = std::string(builtin::primarySection);
    parameters.measurer = measurer;
    // An image leaf without a size of its own fills the slot: the whole drawn item.
    parameters.imageSlot = 36;
    parameters.resolveImage = [](const ImageRef& ref) -> std::optional<platform::Image> {
        if (const auto* symbol = ref.as<ImageRef::SystemSymbol>()) {
            return inspection::symbolArtwork(symbol->name);
        }
        return std::nullopt;
    };
    driving::FixtureItemView view(std::move(parameters));
    view.setFrame({{spot.x, 40}, {36, 36}});
    view.applyBox(box);
    view.layoutSubtreeIfNeeded();
    board.addSubview(view.asView());
    auto label = std::make_shared<platform::Label>();
    label->setText(std::string(spot.name));
    label->setFontSize(10);
    label->setTextColor({0, 0, 0, 1});
    label->setFrame({{spot.x, 8}, label->fittingSize()});
    board.addSubview(label);
}

} // namespace

ExtensionManifest declaredIconOwnerManifest() {
    ExtensionManifest manifest;
    manifest.id = std::string(declaredIconOwnerID);
    manifest.name = "Probe Unit";
    manifest.summary = "Fixture for #966's evidence probe.";
    manifest.minimumHostVersion = SemanticVersion{1, 0, 0};
    manifest.version = SemanticVersion{1, 0, 0};
    manifest.userMayDisable = true;
    manifest.strings.en = {{"title", "Probe Unit"}};
    manifest.icons = {
        {std::string(declaredIconMatchedBundle), ImageRef::systemSymbol("star.fill")}};
    return manifest;
}

std::optional<ImageRef> declaredIconReadBack(const RenderSpec& look) {
    if (const auto* composed = look.as<RenderSpec::Composed>()) {
        return composed->attributes.image;
    }
    return std::nullopt;
}

DeclaredIconChecks runDeclaredIconChecks() {
    const DeclaringHost active = makeDeclaringHost(false);
    const DeclaringHost deactivated = makeDeclaringHost(true);
    const std::string matched(declaredIconMatchedBundle);
    RenderOverride userImage;
    userImage.image = ImageRef::systemSymbol("person.fill");

    DeclaredIconChecks checks;
    checks.images[0] = readBack(std::string(declaredIconOtherBundle), active, RenderOverride{});
    checks.images[1] = readBack(matched, active, RenderOverride{});
    checks.images[2] = readBack(matched, deactivated, RenderOverride{});
    checks.images[3] = readBack(matched, active, userImage);
    checks.unmatchedReal = isSymbol(checks.images[0], "app");
    checks.matchedDeclared = isSymbol(checks.images[1], "star.fill");
    checks.disabledReal = isSymbol(checks.images[2], "app");
    checks.overrideWins = isSymbol(checks.images[3], "person.fill");
    return checks;
}

std::string declaredIconVerdictLine(bool passed, const DeclaredIconChecks& checks) {
    return std::string(declaredIconVerdictPrefix) + (passed ? "OK " : "FAIL ") +
           "matchedDeclared=" + truthText(checks.matchedDeclared) +
           " unmatchedReal=" + truthText(checks.unmatchedReal) +
           " disabledReal=" + truthText(checks.disabledReal) +
           " overrideWins=" + truthText(checks.overrideWins);
}

void runDeclaredIconReachProbe(const ProbeRun& run) {
    ProbeReport report(run.output);
    if (!run.launch.has(declaredIconEvidenceVariable)) {
        report.endWith(std::string(declaredIconVerdictPrefix) + "UNMEASURED no " +
                           std::string(declaredIconEvidenceVariable),
                       2);
        return;
    }
    const DeclaredIconChecks checks = runDeclaredIconChecks();

    auto board = std::make_shared<platform::View>();
    board->setFrame({{0, 0}, {560, 100}});
    board->layer()->setBackgroundColor(platform::SRGBColor{1, 1, 1, 1});
    const std::shared_ptr<const LeafExtentResolving> measurer =
        inspection::leafMeasurer(mainScreenBackingScale());
    for (std::size_t index = 0; index < boardSpots.size(); ++index) {
        drawItem(*board, boardSpots[index], checks.images[index], measurer);
    }
    board->layoutSubtreeIfNeeded();

    bool rendered = false;
    const platform::Rect bounds = board->bounds();
    if (!(bounds.width() > 0) || !(bounds.height() > 0)) {
        report.fact(std::string(declaredIconVerdictPrefix) + "image=none (" +
                    std::string(declaredIconBoardFileName) + ")");
    } else if (const auto png = platform::pngBytes(inspection::drawingOf(*board))) {
        // The image line names a file only once it is on disk: a refused folder or a failed
        // write fails the run instead.
        const EvidenceImageWrite written =
            writeEvidenceImage(evidenceImageFolder(run.launch, declaredIconEvidenceVariable),
                               std::string(declaredIconBoardFileName), png);
        if (written.written) {
            const std::filesystem::path path =
                std::filesystem::path(*run.launch.variable(declaredIconEvidenceVariable)) /
                declaredIconBoardFileName;
            report.fact(
                std::string(declaredIconVerdictPrefix) + "image=" + path.string() +
                " size=" + std::to_string(static_cast<long long>(std::trunc(bounds.width()))) +
                "x" + std::to_string(static_cast<long long>(std::trunc(bounds.height()))));
            rendered = true;
        } else {
            report.fact(std::string(declaredIconVerdictPrefix) + "image=none (write error " +
                        written.detail + ")");
        }
    }
    const bool passed = rendered && checks.allHold();
    report.endWith(declaredIconVerdictLine(passed, checks), passed ? 0 : 1);
}

} // namespace vorlane::probes
