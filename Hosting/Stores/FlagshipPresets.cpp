// The shipped presets.
#include "Hosting/Stores/FlagshipPresets.h"

#include "Hosting/Interaction/SectionRegistry.h"
#include "Hosting/Settings/SectionAssembly.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace vorlane {

namespace {

// What one preset sets beyond what all three share.
struct Variant {
    // The presets below fill these fields by position, so their order is part of the contract: two
    // neighbouring doubles that trade places still compile and silently change a preset.
    const char* name;
    const char* description;
    // Kept in step by hand, since make neither derives nor checks it: the three strategies make
    // selects for every preset plus the preset's own sources. Berth has 3 + 2 = 5 entries, Keel
    // and Spar 3 + 1 = 4. The list does not own its elements, so a copy of a Variant must not
    // outlive the call that built it.
    std::initializer_list<const char*> lockfileIDs;
    std::initializer_list<const char*> sourceIDs;
    MainAlign justify;
    ChromeSizing sizing;
    double edgeInset;
    double itemSize;
    double gapModifier;
    double endPad;
    double crossPad;
    double cornerRoundness;
    double itemCornerRoundness;
    bool showsItemLabels;
};

// Whatever is not read from the variant here is the same in all three presets; to let one preset
// differ in such a value, it first needs a field in Variant.
PresetEnvelope make(const Variant& variant) {
    PresetEnvelope envelope;
    envelope.formatVersion = PresetEnvelope::currentFormatVersion;
    envelope.meta = PresetMeta{variant.name, "vorlane", variant.description, std::nullopt};
    for (const char* id : variant.lockfileIDs) {
        // The version is a literal equal to BundledPalette::bundledVersion, not taken from it. The
        // bundled source is what lets resolveLockfile accept the entry.
        envelope.lockfile.extensions.push_back(
            LockfileEntry{id, SemanticVersion{1, 0, 0}, ExtensionSource::bundled(), "A"});
    }

    // A reference into the envelope, as chrome is further down, so these assignments land in the
    // value returned.
    ConfigSnapshot& config = envelope.config;
    config.layoutManager = StrategySelection{"app.vorlane.layout.flex", SettingsBag::empty()};
    config.expansionStrategy = StrategySelection{"app.vorlane.hovertower", SettingsBag::empty()};
    config.chromeStrategy = StrategySelection{"app.vorlane.chrome", SettingsBag::empty()};
    config.sections =
        SectionRegistry::defaultModel(variant.justify, SectionAssembly::orderedAffinities);
    // Sources keep the order the variant lists them in, each starting with empty settings.
    for (const char* id : variant.sourceIDs) {
        config.sources.push_back(SourceSelection{id, SettingsBag::empty()});
    }

    ChromeConfig& chrome = config.chrome;
    chrome.orientation = Orientation::horizontal;
    chrome.crossSide = CrossSide::end;
    chrome.autoHide = false;
    chrome.sizing = variant.sizing;
    chrome.edgeInset = variant.edgeInset;
    chrome.material = BarMaterial::material("liquidGlass", CodableColor{0.12, 0.12, 0.12, 1.0});
    chrome.surfaceOpacity = 1.0;
    chrome.surfaceTintColor = ChromeConfig::defaultSurfaceTintColor;
    chrome.surfaceTintStrength = 0.0;
    chrome.itemSize = variant.itemSize;
    chrome.gapModifier = variant.gapModifier;
    chrome.wallMinimum = 1.0;
    chrome.containerPadMinimum = 2.0;
    chrome.containerPadMaximum = 4.0;
    chrome.endPad = variant.endPad;
    chrome.crossPad = variant.crossPad;
    chrome.cornerRoundness = variant.cornerRoundness;
    chrome.itemCornerRoundness = variant.itemCornerRoundness;
    chrome.panelRoundedCorners = PanelCornerSet::all;
    chrome.panelCornerCurve = PanelCornerCurve::circular;
    chrome.panelCastsShadow = true;
    chrome.showsItemLabels = variant.showsItemLabels;
    chrome.drawsLegibilityFill = true;
    chrome.visibleInFullscreen = false;
    chrome.reservesSpace = true;
    chrome.normalPresence = std::nullopt;
    chrome.fullscreenPresence = std::nullopt;
    chrome.revealDebounce = 0.5;
    return envelope;
}

} // namespace

// The only preset with the spaces source, content-hugging sizing, an edge inset and rounded
// corners. The gap ratio 27.0 / 22.0, about 1.227, needs its decimal points: integer division
// would give 1.
PresetEnvelope FlagshipPresets::berth() {
    return make(Variant{
        "Berth",
        "A centered floating bottom dock with grouped apps and a liquid glass bar.",
        {"app.vorlane.layout.flex", "app.vorlane.grouping", "app.vorlane.spaces",
         "app.vorlane.hovertower", "app.vorlane.chrome"},
        {"app.vorlane.grouping", "app.vorlane.spaces"},
        MainAlign::center,
        ChromeSizing::contentHugging,
        12.0,
        44.0,
        27.0 / 22.0,
        12.0,
        12.0,
        0.55,
        0.5,
        false,
    });
}

// The only preset that aligns to the start and shows item labels. Read by position, the numbers
// are edge inset 0, item size 32, gap modifier 0.5625, end pad 10, cross pad 4, then both
// roundness values 0.
PresetEnvelope FlagshipPresets::keel() {
    return make(Variant{
        "Keel",
        "A full-axis bottom taskbar with grouped apps, left-aligned icons, and a liquid glass bar.",
        {"app.vorlane.layout.flex", "app.vorlane.grouping", "app.vorlane.hovertower",
         "app.vorlane.chrome"},
        {"app.vorlane.grouping"},
        MainAlign::start,
        ChromeSizing::fullAxis,
        0.0,
        32.0,
        0.5625,
        10.0,
        4.0,
        0.0,
        0.0,
        true,
    });
}

// Apart from its name and description, this differs from Keel in four values: centered alignment,
// item size 36 instead of 32, gap modifier 1.0 instead of 0.5625, and no item labels. The rest is
// repeated rather than shared, so a change meant for both has to be made twice.
PresetEnvelope FlagshipPresets::spar() {
    return make(Variant{
        "Spar",
        "A full-axis bottom taskbar with grouped apps, centered icons, and a liquid glass bar.",
        {"app.vorlane.layout.flex", "app.vorlane.grouping", "app.vorlane.hovertower",
         "app.vorlane.chrome"},
        {"app.vorlane.grouping"},
        MainAlign::center,
        ChromeSizing::fullAxis,
        0.0,
        36.0,
        1.0,
        10.0,
        4.0,
        0.0,
        0.0,
        false,
    });
}

} // namespace vorlane
