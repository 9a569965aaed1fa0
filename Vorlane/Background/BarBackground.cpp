// The bar's background surface: resolving the live choice, keeping or rebuilding the surface,
// and suspension.
#include "Vorlane/Background/BarBackground.h"

#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Background/AssetLibrary.h"

#include <utility>

namespace vorlane {
namespace {

platform::SRGBColor srgb(const CodableColor& color) {
    return platform::SRGBColor{color.red, color.green, color.blue, color.alpha};
}

} // namespace

std::shared_ptr<CanvasMaterialRealizer>
makeSolidCanvasRealizer(std::string solidPage, std::shared_ptr<CanvasPort> port,
                        std::function<CodableColor()> solidColor, platform::Executor& executor,
                        std::shared_ptr<CanvasBridge> bridge) {
    auto update = [solidColor = std::move(solidColor),
                   bridge = std::move(bridge)](BarSurface& surface, HostedCanvas*) {
        const CodableColor color = solidColor();
        surface.setFill(srgb(color));
        if (!bridge) {
            return;
        }
        if (auto page = std::dynamic_pointer_cast<CanvasScriptPort>(surface.hosted())) {
            bridge->updateSolidCanvas(page, color);
        }
    };
    return std::make_shared<CanvasMaterialRealizer>(
        std::string(BundledMaterialExtension::solidFormChoice), std::move(solidPage),
        std::set<std::string>{}, std::move(port), std::move(update), executor);
}

BarBackground::BarBackground(std::shared_ptr<BarMaterialRealizerUnionRegistry> materials,
                             HostedSurfaceViews hostedViews, BarBackgroundLinks links,
                             std::shared_ptr<BarMediaCanvas> media)
    : materials_(std::move(materials)), hostedViews_(std::move(hostedViews)),
      links_(std::move(links)), media_(std::move(media)) {}

CodableColor BarBackground::configuredSolidColor() const {
    return BundledMaterialExtension::solidColor(
        links_.setting ? links_.setting(std::string(BundledMaterialExtension::solidColorConfigKey))
                       : std::nullopt);
}

BarMaterial BarBackground::liveMaterial() const {
    const auto pinned = links_.pinnedMaterial ? links_.pinnedMaterial() : std::nullopt;
    const auto choice =
        links_.setting ? links_.setting(std::string(BundledMaterialExtension::materialConfigKey))
                       : std::nullopt;
    return BundledMaterialExtension::liveMaterial(pinned, choice, *materials_,
                                                  configuredSolidColor());
}

ResolvedBarMaterial BarBackground::resolvedMaterial() const {
    return BarMaterialResolver::resolve(liveMaterial(), *materials_);
}

std::optional<std::string> BarBackground::pinnedMediaHash() const {
    if (links_.hostAlive && !links_.hostAlive()) {
        return std::nullopt;
    }
    return currentMediaAssetHash(links_.pinnedMaterial ? links_.pinnedMaterial() : std::nullopt);
}

BarMediaSummary BarBackground::backgroundCanvasKind() const {
    const auto pinned = pinnedMediaHash();
    if (!media_) {
        return pinned ? BarMediaSummary::unreadable() : BarMediaSummary::nothingChosen();
    }
    return media_->backgroundCanvasKind(pinned);
}

void BarBackground::apply() {
    platform::assertMainThread("BarBackground.apply");
    if (links_.hostAlive && !links_.hostAlive()) {
        return;
    }
    const auto pinnedHash = pinnedMediaHash();
    if (media_) {
        media_->sync(pinnedHash);
    }
    if (suspendedLabel_) {
        return;
    }
    if (pinnedHash && media_) {
        media_->recordNaturalSize(*pinnedHash);
        if (media_->mediaRealizerHash() != pinnedHash) {
            if (links_.setBackgroundSurface) {
                links_.setBackgroundSurface(nullptr);
            }
            return;
        }
    }
    install(resolvedMaterial());
    if (links_.setBackgroundSurface) {
        links_.setBackgroundSurface(installed_.view);
    }
}

void BarBackground::install(const ResolvedBarMaterial& material) {
    // Planted: every apply builds the surface anew, a changed solid color included.
    const bool keeps = installed_.material && *installed_.material == material &&
                       (installed_.generation == materials_->generation() ||
                        platform::plantedFault(realizerViewReusedFault)) &&
                       !platform::plantedFault("material-apply-rebuilds-surface");
    if (!keeps) {
        installed_ = build(material);
        ++installation_;
    }
    if (installed_.surface && installed_.update) {
        const BarSurfaceContext context =
            links_.surfaceContext ? links_.surfaceContext() : BarSurfaceContext{};
        installed_.update(*installed_.surface, context);
    }
    if (!keeps) {
        tellInstallation();
    }
}

void BarBackground::tellInstallation() const {
    if (installationObserver_) {
        // A copy: the observer may replace itself.
        const auto observer = installationObserver_;
        observer();
    }
}

std::shared_ptr<platform::View> BarBackground::surfaceView(const ResolvedBarMaterial& material) {
    platform::assertMainThread("BarBackground.surfaceView");
    const auto builtFor = [this, &material](const Installed& built) {
        return built.material && *built.material == material &&
               built.generation == materials_->generation();
    };
    if (builtFor(installed_) && installed_.view) {
        return installed_.view;
    }
    if (!builtFor(shown_)) {
        shown_ = build(material);
    }
    if (shown_.surface && shown_.update) {
        const BarSurfaceContext context =
            links_.surfaceContext ? links_.surfaceContext() : BarSurfaceContext{};
        shown_.update(*shown_.surface, context);
    }
    return shown_.view;
}

std::shared_ptr<platform::View>
BarBackground::detachedSurfaceView(const ResolvedBarMaterial& material) const {
    platform::assertMainThread("BarBackground.detachedSurfaceView");
    const Installed built = build(material);
    if (built.surface && built.update) {
        const BarSurfaceContext context =
            links_.surfaceContext ? links_.surfaceContext() : BarSurfaceContext{};
        built.update(*built.surface, context);
    }
    return built.view;
}

BarBackground::Installed BarBackground::build(const ResolvedBarMaterial& material) const {
    Installed built;
    built.material = material;
    built.generation = materials_->generation();
    if (const auto* solid = material.as<ResolvedBarMaterial::SolidColor>()) {
        built.surface = std::make_shared<BarSurface>(srgb(solid->color));
    } else if (const auto* named = material.as<ResolvedBarMaterial::Material>()) {
        const auto realizer = materials_->realizer(named->key);
        if (!realizer) {
            platform::debugLog("no realizer for resolved material key, using the system fill");
            return built;
        }
        built.surface = realizer->makeSurface(named->key);
        if (!built.surface) {
            return built;
        }
        built.update = [weak = std::weak_ptr<BarMaterialRealizer>(realizer),
                        key = named->key](BarSurface& surface, const BarSurfaceContext& context) {
            if (const auto strong = weak.lock()) {
                strong->updateSurface(surface, key, context);
            }
        };
    }
    if (built.surface) {
        built.view = std::make_shared<BarBackgroundSurfaceView>(built.surface, hostedViews_,
                                                                links_.surfaceRedrawn);
    }
    return built;
}

void BarBackground::drop() {
    const bool held = installed_.material || installed_.view;
    if (held) {
        ++installation_;
    }
    installed_ = Installed{};
    if (links_.setBackgroundSurface) {
        links_.setBackgroundSurface(nullptr);
    }
    if (held) {
        tellInstallation();
    }
}

std::shared_ptr<CanvasScriptPort> BarBackground::installedPage() const {
    return installed_.surface
               ? std::dynamic_pointer_cast<CanvasScriptPort>(installed_.surface->hosted())
               : nullptr;
}

void BarBackground::clear() {
    platform::assertMainThread("BarBackground.clear");
    drop();
}

void BarBackground::suspend(std::string label) {
    platform::assertMainThread("BarBackground.suspend");
    if (suspendedLabel_) {
        return;
    }
    suspendedLabel_ = std::move(label);
    drop();
}

bool BarBackground::resume() {
    platform::assertMainThread("BarBackground.resume");
    if (!suspendedLabel_) {
        return false;
    }
    suspendedLabel_.reset();
    apply();
    return true;
}

} // namespace vorlane
