// The bar's background settings and the material they describe.
#include "Hosting/Materials/BundledMaterialExtension.h"

#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Extensions/HostService.h"
#include "Engine/Model/HostServiceKeys.h"
#include "Hosting/Materials/BarMaterialRealizerRegistry.h"
#include "Hosting/Materials/MediaKind.h"
#include "Hosting/Media/AssetLibraryText.h"
#include "Hosting/Media/BarMediaFormats.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/BuiltInManifest.h"

#include "Platform/Numbers/Clamp.h"
#include "Platform/Text/NumberText.h"
#include <algorithm>
#include <utility>

#include <cmath>

namespace vorlane {
namespace {

// None stands for a setting that was never stored, which keeps it apart from a stored 0; the
// readers at the end of the class turn none into their own defaults.
std::optional<double> storedNumber(const std::optional<std::string>& stored) {
    if (!stored) {
        return std::nullopt;
    }
    return platform::parseCFloatingPoint(*stored);
}

// The fallback serves two cases: nothing stored, and a text that does not read as a color.
CodableColor storedColor(const std::optional<std::string>& stored, CodableColor fallback) {
    if (!stored) {
        return fallback;
    }
    return CodableColor::fromSettingsToken(*stored).value_or(fallback);
}

// Whole percents, halves away from zero.
std::string percentText(double fraction) {
    // Rounding matters before the cast, which cuts off decimals: 0.29 * 100.0 comes out slightly
    // below 29 in binary floating point, and the cast alone would give 28.
    return std::to_string(static_cast<std::int64_t>(std::round(fraction * 100.0)));
}

ExtensionManifest materialManifest(std::string id, bool declaresRealizer) {
    std::vector<ContributionKind> contributes{ContributionKind::settingsPane};
    // The registry proxy handed to an extension admits realizers only if the manifest declares
    // them, so this flag decides whether the registrations in activate() can take effect. The
    // settings pane is declared either way.
    if (declaresRealizer) {
        contributes.insert(contributes.begin(), ContributionKind::materialRealizer);
    }
    return builtInSourceManifest(std::move(id), "Background",
                                 "The bar's bundled backgrounds and their settings pane.",
                                 std::move(contributes));
}

std::string preferenceLabel(std::string_view key) {
    if (key == BundledMaterialKey::liquidGlass) {
        return "Liquid Glass";
    }
    if (key == BundledMaterialKey::frosted) {
        return "Frosted";
    }
    // Any key other than the two above gets this label, so a key added to
    // BundledMaterialKey::preference needs its own branch here.
    return "System Solid";
}

using Material = BundledMaterialExtension;

// The page's rows show for the material choices given.
SettingsCondition materialIs(std::vector<std::string> values) {
    return SettingsCondition(std::string(Material::materialConfigKey), std::move(values));
}

SettingsBinding bound(std::string_view key) {
    return SettingsBinding{std::string(key), std::nullopt};
}

const auto percent = std::optional<std::string>("%");

// The choices that draw a surface at all, those a tint can still change, and those that build a
// canvas page, in option order.
struct MaterialChoiceKinds {
    std::vector<std::string> surfaces;
    std::vector<std::string> tintable;
    std::vector<std::string> canvases;
};

// Sorts the offered choices by which rows make sense for them. For the options adaptive, solid
// form, media form and None, surfaces holds the first three, tintable holds adaptive and media,
// and canvases holds solid and media. The rows use these lists as their visibility conditions, so
// a choice left out of a list hides the rows tied to it.
MaterialChoiceKinds materialChoiceKinds(const std::vector<PickerOption>& options) {
    MaterialChoiceKinds kinds;
    for (const auto& option : options) {
        // The planted fault lets None into this list, which makes the opacity row show for a bar
        // without a surface.
        if (Material::drawsASurface(option.value) ||
            platform::plantedFault(opacityRowForNoSurfaceFault)) {
            kinds.surfaces.push_back(option.value);
        }
        // Tested again on its own, so that the planted fault above reaches only the surfaces list
        // and None still stays out of the other two.
        if (!Material::drawsASurface(option.value)) {
            continue;
        }
        if (Material::tintReachesNewColor(option.value)) {
            kinds.tintable.push_back(option.value);
        }
        if (option.value == Material::solidFormChoice ||
            option.value == Material::mediaFormChoice) {
            kinds.canvases.push_back(option.value);
        }
    }
    return kinds;
}

// Planted: the Background row no longer found by "desktop", a search for a bar without a surface.
constexpr std::string_view backgroundRowWithoutDesktopFault = "background-row-without-desktop";

// The material and what each kind of it reads: colors, the chosen media, its fill and speed.
std::vector<SettingsRow> styleRows(const std::vector<PickerOption>& options) {
    const std::string kind(Material::mediaKindConfigKey);
    // Shared by every row that concerns the user's own media, so that they appear and vanish
    // together.
    const auto media = materialIs({std::string(Material::mediaFormChoice)});
    // The fill means something for media of its own size, and before anything is chosen.
    auto sizedOrNothingChosen = MediaKindToken::sized();
    // Appended to a copy of the sized kinds, so the Fill row is already there while the media
    // setting is still empty.
    sizedOrNothingChosen.emplace_back(MediaKindToken::nothingChosen);

    std::vector<SettingsRow> style;
    std::vector<std::string> keywords{"surface", "none",  "no background", "desktop",
                                      "solid",   "media", "shader"};
    // Drops the word from the search keywords only; the picker itself and its options stay the
    // same.
    if (platform::plantedFault(backgroundRowWithoutDesktopFault)) {
        std::erase(keywords, "desktop");
    }
    // Takes the same options that materialChoiceKinds() sorted, so each value named in a row's
    // condition can be picked here.
    style.push_back(SettingsRow::picker(
        SettingsPicker{std::string(Material::materialConfigLabel), std::move(keywords), options,
                       std::string(Material::osAdaptiveChoice),
                       "Sets the material the bar panel draws behind its items.", std::nullopt,
                       bound(Material::materialConfigKey)}));
    // Both parts are needed. The media kind is a setting of its own, so testing it alone could
    // show the color rows while another material is picked.
    const auto pair = SettingsCondition::all(
        {media, SettingsCondition(kind, MediaKindToken::colorPairReading())});
    style.push_back(SettingsRow::color(SettingsColor{"Color 1",
                                                     {"shader", "color"},
                                                     Material::defaultColorA,
                                                     "The first color a shader can read.",
                                                     pair,
                                                     bound(Material::colorAConfigKey)}));
    style.push_back(SettingsRow::color(SettingsColor{"Color 2",
                                                     {"shader", "color"},
                                                     Material::defaultColorB,
                                                     "The second color a shader can read.",
                                                     pair,
                                                     bound(Material::colorBConfigKey)}));
    // Starts at floorColor, the same color solidColor() returns when nothing is stored, so the row
    // and the bar agree before the user picks one.
    style.push_back(SettingsRow::color(
        SettingsColor{"Color",
                      {"solid", "flat", "color", "fill", "plain"},
                      Material::floorColor,
                      "The one flat color the bar's background draws, with nothing of the desktop "
                      "through it.",
                      materialIs({std::string(Material::solidFormChoice)}),
                      bound(Material::solidColorConfigKey)}));
    // Depends on the material alone and not on the media kind, since this is the row where media
    // gets chosen in the first place.
    style.push_back(SettingsRow::custom(SettingsCustomViewKey{
        std::string(Material::chooseMediaViewKey),
        "Media",
        {"image", "picture", "photo", "media", "wallpaper", "file"},
        "Says which media the bar can draw. " + BarMediaFormats::acceptedSentence() +
            " Vorlane keeps its own copy, so moving or renaming the file you choose changes "
            "nothing.",
        false,
        {},
        media}));
    style.push_back(SettingsRow::picker(SettingsPicker{
        "Fill",
        {"fill", "fit", "stretch", "tile", "crop", "scale"},
        {{"Fill", "fill"}, {"Fit", "fit"}, {"Stretch", "stretch"}, {"Tile", "tile"}},
        "fill",
        "Fill covers the bar and crops what does not fit. Fit shows all of the media, drawing "
        "the bar's own floor around it. Stretch covers the bar, changing the media's own "
        "proportions to match. Tile repeats the media at its own size.",
        SettingsCondition::all({media, SettingsCondition(kind, sizedOrNothingChosen)}),
        bound(Material::fillConfigKey)}));
    // Shown only for kinds whose speed can be graded; a still picture has no rate to set.
    style.push_back(SettingsRow::continuousSlider(SettingsContinuousSlider{
        "Speed",
        {"speed", "playback", "video", "svg", "animation", "rate", "slow", "fast", "pause",
         "still"},
        0,
        100,
        1,
        100,
        percent,
        "How fast your media plays. Zero holds it on one frame. 100% is its own recorded "
        "speed.",
        SettingsCondition::all({media, SettingsCondition(kind, MediaKindToken::rateGradable())}),
        bound(Material::playbackSpeedConfigKey)}));

    return style;
}

// How the background stands over the desktop: its opacity and tint.
std::vector<SettingsRow> desktopRows(const MaterialChoiceKinds& choices) {
    std::vector<SettingsRow> desktop;
    // Starts at 100, in step with surfaceOpacity(), which gives 1.0 when nothing is stored. Change
    // the two together, or an untouched slider will show something other than what the bar draws.
    desktop.push_back(SettingsRow::continuousSlider(SettingsContinuousSlider{
        std::string(Material::opacityConfigLabel),
        {"opacity", "transparent", "translucent", "see-through", "alpha"},
        10,
        100,
        1,
        100,
        percent,
        "How solid the bar's background is, whichever kind is picked above: at 100% nothing "
        "behind the bar shows through, lower lets more of it through.",
        materialIs(choices.surfaces),
        bound(Material::opacityConfigKey)}));
    // Uses the tintable list, so the solid form is left out: tinting one flat color only gives
    // another flat color, which the Color row can already pick.
    desktop.push_back(SettingsRow::color(SettingsColor{
        std::string(Material::tintColorConfigLabel),
        {"tint", "color", "hue"},
        ChromeConfig::defaultSurfaceTintColor,
        "The color the bar's background leans toward, whichever one is picked above. Does "
        "nothing until the strength below is raised.",
        materialIs(choices.tintable),
        bound(Material::tintColorConfigKey)}));
    // Starts at 0, the value tintStrength() gives when nothing is stored, so a fresh setup shows
    // no tint whatever the tint color is.
    desktop.push_back(SettingsRow::continuousSlider(SettingsContinuousSlider{
        std::string(Material::tintStrengthConfigLabel),
        {"tint", "strength", "color", "intensity"},
        0,
        100,
        1,
        0,
        percent,
        "None leaves the background exactly as it draws itself. Full replaces it with the color.",
        materialIs(choices.tintable),
        bound(Material::tintStrengthConfigKey)}));

    return desktop;
}

// What a canvas page may read and how long it may fall behind.
std::vector<SettingsRow> interactionRows(const MaterialChoiceKinds& choices) {
    std::vector<SettingsRow> interaction;
    // Tied to the canvases list, because only the solid and media forms build a page that could
    // read the pointer.
    interaction.push_back(SettingsRow::toggle(SettingsToggle{
        "Pointer",
        {"pointer", "mouse", "cursor", "hover", "feed"},
        "Lets the bar's canvas material read where the pointer is, on the bar or off it.",
        true,
        materialIs(choices.canvases),
        bound(Material::pointerFeedConfigKey)}));
    interaction.push_back(SettingsRow::toggle(SettingsToggle{
        "Pause if a canvas can't keep up",
        {"watchdog", "pause", "stuck", "frozen", "frame rate", "performance"},
        "Vorlane stops a canvas page that keeps missing its own frame budget, and tells you "
        "which one and why. Off lets a heavy page keep running.",
        true,
        materialIs(choices.canvases),
        bound(Material::watchdogEnabledConfigKey)}));
    // The range 1 to 30 and the start at 5 repeat the band and the default in watchdogBudgetFPS().
    // A wider slider alone would have no effect, as the reader would still clamp the value.
    interaction.push_back(SettingsRow::continuousSlider(SettingsContinuousSlider{
        "Minimum frame rate",
        {"watchdog", "budget", "frame rate", "fps", "performance"},
        1,
        30,
        1,
        5,
        std::optional<std::string>("fps"),
        "How slow a canvas page can draw before Vorlane counts it as stuck.",
        SettingsCondition::all(
            {materialIs(choices.canvases),
             SettingsCondition(std::string(Material::watchdogEnabledConfigKey), {"true"})}),
        bound(Material::watchdogBudgetConfigKey)}));

    return interaction;
}

// Sets only the frame of the list, meaning its key, texts and empty message; no entries are added
// here.
SettingsList libraryList() {
    SettingsList library;
    library.key = std::string(AssetLibraryText::listViewKey);
    library.label = "Library";
    library.keywords = {"library", "media", "files", "installed", "asset"};
    library.caption = "Every media file Vorlane holds, whatever kind it is.";
    library.rowMenuLabel = "More actions";
    library.emptyState =
        SettingsListEmptyState{std::string(AssetLibraryText::emptyMessage), std::nullopt};

    return library;
}

} // namespace

// declaresRealizer shapes the manifest only: the realizers are made in either case, once, and kept
// by the extension so that activate() can register them.
BundledMaterialExtension::BundledMaterialExtension(std::string id, SurfacePalette palette,
                                                   bool declaresRealizer)
    : manifest_(materialManifest(std::move(id), declaresRealizer)),
      realizers_(BundledMaterialRealizers::make(std::move(palette))) {}

void BundledMaterialExtension::activate(std::shared_ptr<ExtensionContext> context) {
    platform::assertMainThread("BundledMaterialExtension.activate");
    std::set<std::string> keys;
    // Without a materials service the keys stay empty, and the page is still registered with the
    // adaptive default and the two forms as its choices.
    if (const auto registry = hostServiceAs<BarMaterialRealizerRegistry>(
            context->service(std::string(HostServiceKeys::materials)))) {
        for (const auto& realizer : realizers_) {
            (void)registry->registerRealizer(realizer);
        }
        // Read after the loop, so that the extension's own materials are among the keys. The set
        // is a snapshot: a realizer registered later is not added to this page's options.
        keys = registry->realizableKeys();
    }
    (void)context->settingsPane()->registerPage(settingsPage(keys));
}

// Builds the picker in a fixed order: adaptive, the preferred keys that can be realized, other
// realizable keys, the two forms, then None. If the realizable keys are frosted, None and an
// extension's "aurora", the user sees Default (Adaptive), Frosted, aurora, Solid Color, Your Own
// Media, None.
std::vector<PickerOption>
BundledMaterialExtension::backgroundPickerOptions(const std::set<std::string>& realizableKeys) {
    std::vector<PickerOption> options{
        PickerOption{"Default (Adaptive)", std::string(osAdaptiveChoice)}};
    // Walks the preference list rather than the set, so these options keep the order of preference
    // and not the alphabetical order of their keys.
    for (const auto key : BundledMaterialKey::preference) {
        if (realizableKeys.contains(std::string(key))) {
            options.push_back(PickerOption{preferenceLabel(key), std::string(key)});
        }
    }
    for (const auto& key : realizableKeys) {
        const bool named = std::ranges::any_of(BundledMaterialKey::preference,
                                               [&key](std::string_view p) { return key == p; });
        // The forms and None get their own entries below; without these tests a realizer answering
        // for one of them would make it appear twice.
        if (!named && key != solidFormChoice && key != mediaFormChoice &&
            key != BundledMaterialKey::noSurface) {
            // No label is known for such a key, so it is shown as it stands. The set is sorted, so
            // the order does not depend on who registered first.
            options.push_back(PickerOption{key, key});
        }
    }
    // Both forms are offered even when no realizer answers for them; resolveMaterial() then falls
    // back to a flat color.
    options.push_back(PickerOption{"Solid Color", std::string(solidFormChoice)});
    options.push_back(PickerOption{"Your Own Media", std::string(mediaFormChoice)});
    // None is offered only if something can realize it, since resolveMaterial() would otherwise
    // draw a solid floor for it.
    if (realizableKeys.contains(std::string(BundledMaterialKey::noSurface))) {
        // The planted fault offers None before the two forms instead of last.
        const auto at =
            platform::plantedFault(pickerNoneBeforeFormsFault) ? options.end() - 2 : options.end();
        // At least three options exist by now, the default and the two forms, so stepping back two
        // from the end stays inside the vector.
        options.insert(at, PickerOption{"None", std::string(BundledMaterialKey::noSurface)});
    }
    return options;
}

SettingsPage
BundledMaterialExtension::settingsPage(const std::set<std::string>& realizableKeys) const {
    // Computed once and used for both the picker and the row conditions; two different lists could
    // leave rows tied to choices nobody can pick.
    const auto options = backgroundPickerOptions(realizableKeys);
    const auto choices = materialChoiceKinds(options);
    return SettingsPage{manifest_.id + ".settings",
                        "Background",
                        {SettingsSection{"Style", styleRows(options)},
                         SettingsSection{"Over the desktop", desktopRows(choices)},
                         SettingsSection{"Interaction", interactionRows(choices)},
                         SettingsSection{"Library", {SettingsRow::list(libraryList())}}},
                        {}};
}

ExtensionCandidate BundledExtensionCandidates::material(const std::string& id,
                                                        SurfacePalette palette) {
    // A short-lived extension is built just to read its manifest. It takes the same arguments as
    // the factory below, so the candidate's manifest matches that of the extension made later.
    return ExtensionCandidate(
        BundledMaterialExtension(id, palette, true).manifest(),
        [id, palette]() -> std::shared_ptr<Extension> {
            return std::make_shared<BundledMaterialExtension>(id, palette, true);
        },
        std::nullopt, std::nullopt);
}

// Everything but the one key counts as a surface, including the adaptive choice and keys of other
// extensions.
bool BundledMaterialExtension::drawsASurface(std::string_view kind) {
    return kind != BundledMaterialKey::noSurface;
}

bool BundledMaterialExtension::tintReachesNewColor(std::string_view kind) {
    return kind != solidFormChoice;
}

// Turns the stored choice into a material this host can show. A choice that cannot be realized
// ends as a flat color and not as an error, so a setting that still names the material of an
// absent extension leaves the bar with a background.
BarMaterial BundledMaterialExtension::resolveMaterial(const std::optional<std::string>& choice,
                                                      const BarMaterialRealizing& host,
                                                      CodableColor solidColor) {
    // Nothing stored means the same as the adaptive choice.
    const std::string picked = choice.value_or(std::string(osAdaptiveChoice));
    if (picked == osAdaptiveChoice) {
        // The first realizable key in preference order wins, so the order of that list decides
        // what an untouched setup looks like.
        for (const auto key : BundledMaterialKey::preference) {
            if (host.isRealizable(std::string(key))) {
                return BarMaterial::material(std::string(key), floorColor);
            }
        }
        return BarMaterial::solid(floorColor);
    }
    // The user's color belongs to the solid form alone. Other choices carry floorColor, so a solid
    // color stored earlier does not show up beneath them.
    const CodableColor color = picked == solidFormChoice ? solidColor : floorColor;
    if (host.isRealizable(picked)) {
        return BarMaterial::material(picked, color);
    }
    // For the solid form this is still the color the user picked, only drawn as a plain solid. For
    // None without a realizer it is floorColor, so a surface is drawn after all.
    return BarMaterial::solid(color);
}

// A pinned material takes precedence over the settings: choice, host and solidColor are read only
// when nothing is pinned.
BarMaterial BundledMaterialExtension::liveMaterial(const std::optional<BarMaterial>& pinned,
                                                   const std::optional<std::string>& choice,
                                                   const BarMaterialRealizing& host,
                                                   CodableColor solidColor) {
    if (!pinned) {
        return resolveMaterial(choice, host, solidColor);
    }
    if (const auto* solid = pinned->as<BarMaterial::Solid>()) {
        // Rewritten as the named solid form with the color as its fallback, the same shape
        // resolveMaterial() gives a realizable solid choice.
        return BarMaterial::material(std::string(solidFormChoice), solid->color);
    }
    if (const auto* image = pinned->as<BarMaterial::Image>()) {
        // Only an image that refers to a file becomes the media form; an image of another sort is
        // reduced to its flat fallback color.
        if (image->ref.is<ImageRef::File>()) {
            return BarMaterial::material(std::string(mediaFormChoice), image->fallback);
        }
        return BarMaterial::solid(image->fallback);
    }
    return *pinned;
}

// Maps a material back to a picker value. A named material gives its own key, an image from a file
// gives the media form, and whatever remains gives the adaptive choice.
std::string BundledMaterialExtension::pickerToken(const BarMaterial& material) {
    if (const auto* image = material.as<BarMaterial::Image>()) {
        return std::string(image->ref.is<ImageRef::File>() ? mediaFormChoice : osAdaptiveChoice);
    }
    if (const auto* named = material.as<BarMaterial::Material>()) {
        return named->key;
    }
    return std::string(osAdaptiveChoice);
}

std::string BundledMaterialExtension::fillToken(const BarMaterial& material) {
    if (const auto* image = material.as<BarMaterial::Image>()) {
        return toString(image->fill);
    }
    // Only an image carries a fill of its own, so other materials report the plain fill.
    return toString(MediaFill::fill);
}

// Finds the solid color in either shape it can take: a plain solid, or the named solid form, where
// it travels as the fallback.
std::string BundledMaterialExtension::solidColorToken(const BarMaterial& material) {
    if (const auto* solid = material.as<BarMaterial::Solid>()) {
        return solid->color.settingsToken();
    }
    // The key must be checked, because every named material has a fallback, and for the others it
    // is not a color picked for the solid form.
    if (const auto* named = material.as<BarMaterial::Material>();
        named && named->key == solidFormChoice) {
        return named->fallback.settingsToken();
    }
    return floorColor.settingsToken();
}

CodableColor BundledMaterialExtension::solidColor(const std::optional<std::string>& stored) {
    return storedColor(stored, floorColor);
}

CodableColor BundledMaterialExtension::tintColor(const std::optional<std::string>& stored) {
    return storedColor(stored, ChromeConfig::defaultSurfaceTintColor);
}

double BundledMaterialExtension::surfaceOpacity(const std::optional<std::string>& stored) {
    const auto value = storedNumber(stored);
    // The setting holds percent and the result is a fraction: "85" becomes 0.85 before the chrome
    // limit is applied. Nothing stored means fully opaque.
    return value ? ChromeConfig::clampedSurfaceOpacity(*value / 100.0) : 1.0;
}

double BundledMaterialExtension::tintStrength(const std::optional<std::string>& stored) {
    const auto value = storedNumber(stored);
    // "25" gives 0.25, and "150" is held at 1.0. Nothing stored means no tint.
    return value ? platform::clampToBand(*value / 100.0, 0.0, 1.0) : 0.0;
}

double BundledMaterialExtension::watchdogBudgetFPS(const std::optional<std::string>& stored) {
    const auto value = storedNumber(stored);
    // Already in frames per second, so nothing is divided: "60" is held at 30 and "0" is raised to
    // 1, which keeps the budget above zero.
    return value ? platform::clampToBand(*value, 1.0, 30.0) : 5.0;
}

std::string BundledMaterialExtension::opacityPercentString(double opacity) {
    // The reverse of surfaceOpacity(): clamping before the text is made keeps an out-of-range
    // opacity from being written, and 0.85 gives "85".
    return percentText(ChromeConfig::clampedSurfaceOpacity(opacity));
}

std::string BundledMaterialExtension::tintStrengthPercentString(double strength) {
    // Whole percents lose the finer part: 0.333 is written as "33" and reads back as 0.33. A
    // strength of 1.7 is written as "100".
    return percentText(platform::clampToBand(strength, 0.0, 1.0));
}

} // namespace vorlane
