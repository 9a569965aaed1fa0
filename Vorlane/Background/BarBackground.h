// Which surface the bar panel draws behind its items. It reads the live background choice (the
// pinned material over the materials settings), resolves it to a colour or a material key, asks
// the realizer registry for a surface, keeps that surface across applies while neither the
// material nor the registry's generation changed, and hands its view to the panel. A suspended
// canvas keeps the panel on its own floor until it is resumed. Pinned stored media is drawn by
// the media canvas realizer, kept in step first on every apply; until it serves the pinned file
// the panel draws its own floor.
#pragma once

#include "Engine/Configuration/BarMaterial.h"
#include "Engine/Rendering/BarMaterialResolver.h"
#include "Hosting/Materials/BarMaterialRealizerUnionRegistry.h"
#include "Hosting/Materials/BarSurface.h"
#include "Hosting/Materials/CanvasMaterialRealizer.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/UI/View.h"
#include "Vorlane/Background/BarBackgroundSurfaceView.h"
#include "Vorlane/Background/BarMediaCanvas.h"
#include "Vorlane/Background/CanvasBridge.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

// The planted fault of the surface building: a realizer registered anew for the same material is
// drawn on the view built for the one it replaced.
inline constexpr std::string_view realizerViewReusedFault = "media-realizer-view-reused";

// What the background reads and drives beyond the registry.
struct BarBackgroundLinks {
    // The material pinned over the settings; nothing when none is, or the bar is gone.
    std::function<std::optional<BarMaterial>()> pinnedMaterial;
    // A stored text of the materials settings.
    std::function<std::optional<std::string>(const std::string& key)> setting;
    // Installs (or, with null, removes) the panel's background surface.
    std::function<void(std::shared_ptr<platform::View>)> setBackgroundSurface;
    // The bar's geometry for the realizers.
    std::function<BarSurfaceContext()> surfaceContext;
    // Whether the bar is there at all; without it nothing is applied.
    std::function<bool()> hostAlive;
    // Told when an installed surface may show other pixels than those the items' marks and
    // plates were judged against: once it has laid out what it draws after a change, when what
    // it shows of what lies behind the bar is drawn anew, and when a compositing manager starts
    // or stops.
    std::function<void()> surfaceRedrawn;
};

// The canvas realizer of the "solid" material: its page is sent the colour `solidColor` reads at
// each update through `bridge` (when there is one), and the fill beneath the canvas is that
// colour too.
std::shared_ptr<CanvasMaterialRealizer>
makeSolidCanvasRealizer(std::string solidPage, std::shared_ptr<CanvasPort> port,
                        std::function<CodableColor()> solidColor, platform::Executor& executor,
                        std::shared_ptr<CanvasBridge> bridge = nullptr);

// Main thread only.
class BarBackground final {
public:
    // Without `media` nothing keeps a realizer for pinned stored media: "media" is drawn by
    // whichever realizer answers for it, if any.
    BarBackground(std::shared_ptr<BarMaterialRealizerUnionRegistry> materials,
                  HostedSurfaceViews hostedViews, BarBackgroundLinks links,
                  std::shared_ptr<BarMediaCanvas> media = nullptr);

    // Keeps the media realizer in step with the pin, then installs the surface of the live
    // choice: kept when the material and the registry's generation are those it was built for,
    // else built anew; its realizer is updated either way. Nothing is installed while a canvas
    // is suspended, nor while pinned stored media is not served yet (the panel's surface is
    // then taken out, and what was installed is kept for later).
    void apply();
    // Drops the installed surface and leaves the panel on its floor.
    void clear();

    // The "solidColor" setting, else the floor colour.
    CodableColor configuredSolidColor() const;
    // The pinned material over the materials settings, said as a material.
    BarMaterial liveMaterial() const;
    // What the live material resolves to with the realizers registered now.
    ResolvedBarMaterial resolvedMaterial() const;
    // The view that draws the bar surface for `material`, built as an apply would build it and
    // updated once, but installed nowhere; the same view comes back while the material and the
    // registry's generation are unchanged (the installed one when it is that material's). Null
    // when nothing draws it.
    std::shared_ptr<platform::View> surfaceView(const ResolvedBarMaterial& material);
    // The same view built anew for the caller alone, never the installed one nor one kept for
    // surfaceView(); null when nothing draws the material.
    std::shared_ptr<platform::View> detachedSurfaceView(const ResolvedBarMaterial& material) const;
    // The realizer union the background resolves against.
    const std::shared_ptr<BarMaterialRealizerUnionRegistry>& materials() const {
        return materials_;
    }
    // The hash of the pinned stored media while the bar is there.
    std::optional<std::string> pinnedMediaHash() const;
    // The summary of the media background: nothing chosen while no stored media is pinned (or
    // the bar is gone); without `media`, pinned media is unreadable.
    BarMediaSummary backgroundCanvasKind() const;
    const std::shared_ptr<BarMediaCanvas>& media() const { return media_; }

    // Suspension (the canvas watchdog's): while suspended nothing is installed.
    void suspend(std::string label);
    // Ends a suspension and applies again; false when nothing was suspended.
    bool resume();
    const std::optional<std::string>& suspendedLabel() const { return suspendedLabel_; }

    // The surface installed now, and what it was built for.
    const std::shared_ptr<BarSurface>& installedSurface() const { return installed_.surface; }
    // The page of the installed surface's canvas; none when the surface is no web page.
    std::shared_ptr<CanvasScriptPort> installedPage() const;
    const std::shared_ptr<platform::View>& installedView() const { return installed_.view; }
    std::optional<ResolvedBarMaterial> installedMaterial() const { return installed_.material; }
    // Changes every time a surface is built or dropped, so a reading can tell it still reads
    // the surface it started on.
    std::uint64_t installation() const { return installation_; }
    // Called after each change of installation(), once the surface is built or dropped; one
    // observer (the canvas watchdog's), replaced by the next.
    void observeInstallation(std::function<void()> observer) {
        installationObserver_ = std::move(observer);
    }

private:
    struct Installed {
        std::optional<ResolvedBarMaterial> material;
        std::int64_t generation = 0;
        std::shared_ptr<BarSurface> surface;
        std::shared_ptr<platform::View> view;
        std::function<void(BarSurface&, const BarSurfaceContext&)> update;
    };

    void install(const ResolvedBarMaterial& material);
    Installed build(const ResolvedBarMaterial& material) const;
    void drop();
    void tellInstallation() const;

    std::shared_ptr<BarMaterialRealizerUnionRegistry> materials_;
    HostedSurfaceViews hostedViews_;
    BarBackgroundLinks links_;
    std::shared_ptr<BarMediaCanvas> media_;
    Installed installed_;
    // The last surface built for surfaceView() alone.
    Installed shown_;
    std::uint64_t installation_ = 0;
    std::optional<std::string> suspendedLabel_;
    std::function<void()> installationObserver_;
};

} // namespace vorlane
