// The bar's own background settings, under "app.vorlane.materials": the keys they are stored
// under, how a stored choice becomes the bar's material, how stored numbers read and how a
// configuration's material, opacity and tint are written back into them.
#pragma once

#include "Engine/Configuration/BarMaterial.h"
#include "Engine/Configuration/SettingsControls.h"
#include "Engine/Configuration/SettingsPage.h"
#include "Engine/Extensions/Extension.h"
#include "Engine/Extensions/ExtensionCandidate.h"
#include "Engine/Look/CodableColor.h"
#include "Engine/Rendering/BarMaterialResolver.h"
#include "Hosting/Materials/BundledMaterialRealizers.h"

#include <memory>
#include <set>
#include <vector>

#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

// The keys of the realizers the bar ships, and the order the adaptive default tries them in.
namespace BundledMaterialKey {
inline constexpr std::string_view frosted = "frosted";
inline constexpr std::string_view liquidGlass = "liquidGlass";
inline constexpr std::string_view solidSystem = "solid-system";
inline constexpr std::string_view noSurface = "no-surface";
inline constexpr std::string_view preference[] = {liquidGlass, frosted, solidSystem};
} // namespace BundledMaterialKey

// The built-in extension that gives the bar its surfaces: it registers the four palette
// realizers with the "materials" service and declares the "Background" page. Main thread.
class BundledMaterialExtension final : public Extension {
public:
    // `declaresRealizer` false leaves the realizers out of the manifest, so the gated registry
    // refuses them and the activation fails.
    BundledMaterialExtension(std::string id, SurfacePalette palette, bool declaresRealizer = true);

    const ExtensionManifest& manifest() const override { return manifest_; }
    // Registers the four realizers (keeping no tokens) when the "materials" service is a
    // realizer registry, then declares the page with the keys it can realize.
    void activate(std::shared_ptr<ExtensionContext> context) override;
    // The page for the keys realizable now.
    SettingsPage settingsPage(const std::set<std::string>& realizableKeys) const;

    // The background choices in order: the adaptive default, the preferred keys that can be
    // drawn, any other drawable key by name, "Solid Color", "Your Own Media", and "None" when
    // it can be drawn.
    static std::vector<PickerOption>
    backgroundPickerOptions(const std::set<std::string>& realizableKeys);

    static constexpr std::string_view osAdaptiveChoice = "default";
    static constexpr std::string_view solidFormChoice = "solid";
    static constexpr std::string_view mediaFormChoice = "media";

    static constexpr std::string_view materialConfigKey = "material";
    // The labels the page declares its picker and its surface rows with.
    static constexpr std::string_view materialConfigLabel = "Background";
    static constexpr std::string_view opacityConfigLabel = "Opacity";
    static constexpr std::string_view tintColorConfigLabel = "Tint";
    static constexpr std::string_view tintStrengthConfigLabel = "Tint Strength";
    static constexpr std::string_view solidColorConfigKey = "solidColor";
    static constexpr std::string_view fillConfigKey = "mediaFill";
    static constexpr std::string_view mediaKindConfigKey = "mediaKind";
    static constexpr std::string_view chooseMediaViewKey = "chooseMedia";
    static constexpr std::string_view playbackSpeedConfigKey = "playbackSpeed";
    static constexpr std::string_view opacityConfigKey = "opacity";
    static constexpr std::string_view tintColorConfigKey = "tintColor";
    static constexpr std::string_view tintStrengthConfigKey = "tintStrength";
    static constexpr std::string_view pointerFeedConfigKey = "pointerFeed";
    static constexpr std::string_view watchdogEnabledConfigKey = "canvasWatchdog";
    static constexpr std::string_view watchdogBudgetConfigKey = "canvasWatchdogBudgetFPS";
    static constexpr std::string_view colorAConfigKey = "gradientColorA";
    static constexpr std::string_view colorBConfigKey = "gradientColorB";

    // The bar's floor: what shows where nothing else is drawn.
    static constexpr CodableColor floorColor{0.12, 0.12, 0.12, 1.0};
    // The two colours a shader reads unless the user picks others.
    static constexpr CodableColor defaultColorA{0.1, 0.12, 0.2, 1.0};
    static constexpr CodableColor defaultColorB{0.3, 0.14, 0.36, 1.0};

    // Whether a background kind (a picker value) draws a surface at all: every kind but
    // "no-surface". Only a kind that does can be made see-through or tinted.
    static bool drawsASurface(std::string_view kind);
    // Whether a tint can still move the kind's colour: every kind but "solid", whose one colour
    // the user picks directly.
    static bool tintReachesNewColor(std::string_view kind);

    // The material a stored choice draws with the realizers `host` has now. No choice is the
    // adaptive default: the first of the preferred keys that can be drawn, over the floor colour,
    // else the floor colour itself. Any other choice is drawn as a material when some realizer
    // answers for it, over `solidColor` for "solid" and the floor colour otherwise; a choice no
    // realizer answers for is that colour alone.
    static BarMaterial resolveMaterial(const std::optional<std::string>& choice,
                                       const BarMaterialRealizing& host, CodableColor solidColor);
    // A pinned material wins, said the way the choices say it: a solid colour is the "solid"
    // material over that colour, an image of a stored file the "media" material over its
    // fallback, any other image its fallback colour, a named material itself. Without one, the
    // choice resolved as above.
    static BarMaterial liveMaterial(const std::optional<BarMaterial>& pinned,
                                    const std::optional<std::string>& choice,
                                    const BarMaterialRealizing& host, CodableColor solidColor);

    // What a material writes back into the settings: the choice, the fill, the solid colour.
    static std::string pickerToken(const BarMaterial& material);
    static std::string fillToken(const BarMaterial& material);
    static std::string solidColorToken(const BarMaterial& material);

    // Stored texts read back; a text that is not a number, or not a colour, reads as the default.
    static CodableColor solidColor(const std::optional<std::string>& stored);
    static CodableColor tintColor(const std::optional<std::string>& stored);
    static double surfaceOpacity(const std::optional<std::string>& stored);
    static double tintStrength(const std::optional<std::string>& stored);
    // Frames per second a canvas must keep up: 5 by default, within 1...30.
    static double watchdogBudgetFPS(const std::optional<std::string>& stored);

    // Whole percents as decimal text, halves rounded away from zero: the opacity clamped to the
    // chrome's band first, the strength to 0...1 (below it, and NaN, "0").
    static std::string opacityPercentString(double opacity);
    static std::string tintStrengthPercentString(double strength);

private:
    ExtensionManifest manifest_;
    std::vector<std::shared_ptr<BarMaterialRealizer>> realizers_;
};

// The planted fault that shows the Opacity row for the kind that draws no surface.
inline constexpr std::string_view opacityRowForNoSurfaceFault =
    "background-opacity-row-for-no-surface";

// The planted fault that offers None before the solid and media forms.
inline constexpr std::string_view pickerNoneBeforeFormsFault =
    "background-picker-none-before-forms";

namespace BundledExtensionCandidates {

// The "Background" extension, declaring its realizers; no image, a fresh extension on every
// build.
ExtensionCandidate material(const std::string& id, SurfacePalette palette);

} // namespace BundledExtensionCandidates

} // namespace vorlane
