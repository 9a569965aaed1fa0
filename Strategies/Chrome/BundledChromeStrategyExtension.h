// The built-in chrome extension ("Bar"): it carries the built-in chrome strategy, and owns the
// vocabulary of the chrome settings (every key with its default, bounds and labels), the
// decoders that read each key's stored text into a bounded chrome value, the write-back of a
// whole chrome record into the settings bag, and the "Bar" settings page.
//
// The members are defined in three files: this extension's own (manifest, activation, key
// lists), ChromeSettingsDecoding.cpp (decoders, formatters, write-back) and
// ChromeSettingsPage.cpp (the page).
#pragma once

#include "Engine/Configuration/BarPresenceMode.h"
#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Configuration/SettingsPage.h"
#include "Engine/Configuration/SettingsWriter.h"
#include "Engine/Extensions/Extension.h"
#include "Engine/Geometry/HoverStyles.h"
#include "Engine/Geometry/IndicatorStyles.h"
#include "Engine/Model/SettingsCondition.h"
#include "Engine/Rendering/BadgeDraw.h"
#include "Engine/Surface/PanelCornerCurve.h"
#include "Engine/Surface/PanelCornerSet.h"
#include "Platform/Scheduling/Task.h"
#include "Strategies/Chrome/AutoHideProfileKeys.h"
#include "Strategies/Chrome/BundledChromeStrategy.h"
#include "Strategies/Chrome/ChromeBagExportFilter.h"
#include "Strategies/Chrome/ChromeGeometryField.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane {

class BundledChromeStrategyExtension final : public Extension {
public:
    // The identifier the host loads it under.
    static constexpr std::string_view builtInID = "app.vorlane.chrome";

    // ---- Keys. Percent values are in percent, times in milliseconds, lengths in points. ----

    // Edge, size and presence.
    static constexpr std::string_view edgeConfigKey = "edge";
    static constexpr std::string_view sizingConfigKey = "sizing";
    static constexpr std::string_view sizingFullAxis = "full-axis";
    static constexpr std::string_view sizingContentHugging = "content-hugging";
    static constexpr std::string_view defaultSizing = sizingFullAxis;
    static constexpr std::string_view edgeInsetConfigKey = "edge-inset";
    static constexpr double defaultEdgeInset = 0.0;
    static constexpr double extentCeiling = ChromeConfig::extentCeiling;
    static constexpr std::string_view autoHideConfigKey = "auto-hide";
    static constexpr bool defaultAutoHide = false;
    static constexpr std::string_view showInFullscreenConfigKey = "show-in-fullscreen";
    static constexpr bool defaultVisibleInFullscreen = false;
    static constexpr std::string_view normalPresenceConfigKey = "normal-presence";
    static constexpr BarPresenceMode defaultNormalPresence = BarPresenceMode::alwaysShown;
    static constexpr std::string_view fullscreenPresenceConfigKey = "fullscreen-presence";
    static constexpr BarPresenceMode defaultFullscreenPresence = BarPresenceMode::neverShown;
    static constexpr std::string_view revealDebounceConfigKey = "reveal-debounce";
    static constexpr double defaultRevealDebounceMilliseconds = 500.0;
    static constexpr double revealDebounceMillisecondFloor = 0.0;
    static constexpr double revealDebounceMillisecondCeiling = 3000.0;
    static constexpr double revealDebounceMillisecondStep = 50.0;
    static constexpr std::string_view reserveSpaceConfigKey = "reserve-space";
    static constexpr bool defaultReservesSpace = true;
    // No chrome field: the host's screen-space reserve reads it from the bag.
    static constexpr std::string_view respectDeliberateDragConfigKey = "respect-deliberate-drag";
    static constexpr bool defaultRespectsDeliberateDrag = true;
    static constexpr std::string_view fullscreenPlacementConfigKey = "fullscreen-placement";
    static constexpr std::string_view regionPreviewConfigKey = "region-preview";
    static constexpr bool defaultRegionPreviewEnabled = true;

    // Auto-hide timing and regions; each full-screen key has its desktop twin's default and
    // bounds. "auto-hide-reveal-reach" has no twin.
    static constexpr std::string_view autoHideReachConfigKey = "auto-hide-reach";
    static constexpr double defaultAutoHideReachPercent = 0.0;
    static constexpr double autoHideReachPercentCeiling = 300.0;
    static constexpr double autoHideReachPercentStep = 5.0;
    static constexpr std::string_view autoHideBandConfigKey = "auto-hide-band";
    static constexpr double defaultAutoHideBandPercent = 100.0;
    static constexpr double autoHideBandPercentCeiling = 150.0;
    static constexpr double autoHideBandPercentStep = 5.0;
    static constexpr std::string_view autoHideRevealThresholdConfigKey =
        "auto-hide-reveal-threshold";
    static constexpr double defaultAutoHideRevealThresholdPercent = 0.0;
    static constexpr double autoHideRevealThresholdPercentCeiling = 150.0;
    static constexpr double autoHideRevealThresholdPercentStep = 5.0;
    static constexpr std::string_view autoHideSlideConfigKey = "auto-hide-slide";
    static constexpr double defaultAutoHideSlideMilliseconds = 0.0;
    static constexpr double autoHideSlideMillisecondCeiling = 600.0;
    static constexpr double autoHideSlideMillisecondStep = 50.0;
    static constexpr std::string_view autoHideLingerConfigKey = "auto-hide-linger";
    static constexpr double defaultAutoHideLingerMilliseconds = 0.0;
    static constexpr double autoHideLingerMillisecondFloor = 0.0;
    static constexpr double autoHideLingerMillisecondCeiling = 3000.0;
    static constexpr double autoHideLingerMillisecondStep = 50.0;
    static constexpr std::string_view autoHideRevealReachConfigKey = "auto-hide-reveal-reach";
    static constexpr double defaultAutoHideRevealReachPercent = 0.0;
    static constexpr double autoHideRevealReachPercentCeiling = 300.0;
    static constexpr double autoHideRevealReachPercentStep = 5.0;
    static constexpr std::string_view fullscreenAutoHideReachConfigKey =
        "fullscreen-auto-hide-reach";
    static constexpr std::string_view fullscreenAutoHideBandConfigKey = "fullscreen-auto-hide-band";
    static constexpr std::string_view fullscreenAutoHideRevealThresholdConfigKey =
        "fullscreen-auto-hide-reveal-threshold";
    static constexpr std::string_view fullscreenAutoHideSlideConfigKey =
        "fullscreen-auto-hide-slide";
    static constexpr std::string_view fullscreenAutoHideLingerConfigKey =
        "fullscreen-auto-hide-linger";
    static const AutoHideProfileKeys& normalAutoHideProfileKeys();
    static const AutoHideProfileKeys& fullscreenAutoHideProfileKeys();

    // Size, spacing and shape.
    static constexpr std::string_view iconSizeConfigKey = "icon-size";
    static constexpr double defaultIconSize = ChromeConfig::defaultItemSize;
    static constexpr std::string_view itemGapModifierConfigKey = "item-gap-modifier";
    static constexpr double defaultGapModifier = 1.0;
    static constexpr double gapModifierFloor = ChromeConfig::gapModifierFloor;
    static constexpr double gapModifierCeiling = ChromeConfig::gapModifierCeiling;
    static constexpr double gapModifierStep = ChromeConfig::gapModifierStep;
    // The page offers less than decoding accepts.
    static constexpr double gapModifierSliderMax = ChromeConfig::gapModifierSliderMax;
    static constexpr std::string_view wallMinimumConfigKey = "wall-minimum";
    static constexpr std::string_view containerPadMinimumConfigKey = "container-pad-minimum";
    static constexpr std::string_view containerPadMaximumConfigKey = "container-pad-maximum";
    static constexpr double containerPadSliderMax = 16.0;
    static constexpr std::string_view endPadConfigKey = "end-pad";
    static constexpr double defaultEndPad = 10.0;
    static constexpr std::string_view crossPadConfigKey = "cross-pad";
    static constexpr double defaultCrossPad = 4.0;
    static constexpr std::string_view cornerRoundnessConfigKey = "corner-roundness";
    static constexpr double defaultCornerRoundnessPercent = 100.0;
    static constexpr std::string_view itemCornerRoundnessConfigKey = "item-corner-roundness";
    static constexpr double defaultItemCornerRoundnessPercent = 50.0;
    static constexpr std::string_view cornerRoundedValue = "round";
    static constexpr std::string_view cornerSquaredValue = "square";
    static constexpr bool defaultCornerRounded = true;
    static constexpr std::string_view cornerCurveConfigKey = "corner-curve";
    static constexpr std::string_view panelShadowConfigKey = "panel-shadow";
    static constexpr bool defaultPanelCastsShadow = ChromeConfig::defaultPanelCastsShadow;
    static constexpr std::string_view sectionBoundaryStyleConfigKey = "section-boundary-style";
    static constexpr SectionBoundaryStyle defaultSectionBoundaryStyle = SectionBoundaryStyle::line;
    static constexpr std::string_view sectionBoundaryThicknessPointsConfigKey =
        "section-boundary-thickness-points";
    static constexpr double defaultSectionBoundaryThicknessPoints = 7.0;
    static constexpr double sectionBoundaryThicknessPointsCeiling = 8.0;
    // The older form, a percent of the icon size; read only when the points key gives nothing.
    static constexpr std::string_view sectionBoundaryThicknessConfigKey =
        "section-boundary-thickness";

    // One key per panel corner, in the order start-outer, end-outer, start-inner, end-inner.
    struct CornerConfigKey {
        PanelCornerSet corner;
        std::string_view key;
    };
    // Main thread.
    static const std::vector<CornerConfigKey>& cornerConfigKeys();
    // The key paired with exactly that corner; "" for a set that is no single listed corner.
    // Main thread.
    static std::string cornerConfigKey(PanelCornerSet corner);

    // Content.
    static constexpr std::string_view showLabelsConfigKey = "show-labels";
    static constexpr bool defaultShowLabels = false;
    static constexpr std::string_view legibilityFillConfigKey = "legibility-fill";
    static constexpr bool defaultDrawsLegibilityFill = ChromeConfig::defaultDrawsLegibilityFill;
    static constexpr std::string_view activeIndicatorStyleConfigKey = "active-indicator-style";
    static constexpr ActiveIndicatorStyle defaultActiveIndicatorStyle = ActiveIndicatorStyle::dot;
    static constexpr std::string_view activeIndicatorSideConfigKey = "active-indicator-side";
    static constexpr std::string_view activeIndicatorSideAwayFromCenter = "away-from-center";
    static constexpr std::string_view activeIndicatorSideTowardCenter = "toward-center";
    static constexpr std::string_view defaultActiveIndicatorSide =
        activeIndicatorSideAwayFromCenter;
    static constexpr std::string_view activeIndicatorAlignmentConfigKey =
        "active-indicator-alignment";
    static constexpr std::string_view activeIndicatorAlignWholeItem = "whole-item";
    static constexpr std::string_view activeIndicatorAlignIcon = "icon";
    static constexpr std::string_view activeIndicatorBarWidthConfigKey =
        "active-indicator-bar-width";
    static constexpr double defaultActiveIndicatorBarWidthPercent = 45.0;
    static constexpr std::string_view activeIndicatorThicknessConfigKey =
        "active-indicator-thickness";
    static constexpr double defaultActiveIndicatorThicknessPercent = 70.0;
    static constexpr std::string_view multiplicityStyleConfigKey = "multiplicity-style";
    static constexpr MultiplicityStyle defaultMultiplicityStyle = MultiplicityStyle::dots;
    static constexpr std::string_view multiplicityOverflowConfigKey = "multiplicity-overflow";
    static constexpr MultiplicityOverflow defaultMultiplicityOverflow =
        MultiplicityOverflow::simple;
    static constexpr std::string_view segmentDivisionStyleConfigKey = "segment-division";
    static constexpr SegmentDivisionStyle defaultSegmentDivisionStyle = SegmentDivisionStyle::fit;
    static constexpr std::string_view hoverEffectConfigKey = "hover-effect";
    // The older switch, read only while "hover-effect" holds nothing.
    static constexpr std::string_view hoverRiseConfigKey = "hover-rise";
    static constexpr bool defaultHoverRiseEnabled = true;
    static constexpr std::string_view hoverRiseMagnitudeConfigKey = "hover-rise-magnitude";
    static constexpr double defaultHoverRiseMagnitudePercent = 45.0;
    static constexpr double hoverRiseMagnitudePercentFloor = 10.0;
    // The highest lift is one icon size (the 100 % ceiling); the rise reaches two icon sizes
    // along the bar.
    static constexpr double hoverRiseMaxLiftItemMultiple = 1.0;
    static constexpr double hoverRiseReachItemMultiple = 2.0;
    static constexpr std::string_view badgeContentConfigKey = "badge-content";
    static constexpr std::string_view badgeContentValuesAndPictures = "values-and-pictures";
    static constexpr std::string_view badgeContentDotsOnly = "dots-only";
    static constexpr std::string_view defaultBadgeContent = badgeContentValuesAndPictures;
    static constexpr std::string_view badgeSizeConfigKey = "badge-size";
    static constexpr std::string_view defaultBadgeSize = "medium";

    // ---- Labels and captions of the page's rows. ----
    static constexpr std::string_view edgeConfigLabel = "Edge";
    static constexpr std::string_view regionPreviewConfigLabel = "Show region preview";
    static constexpr std::string_view regionPreviewConfigCaption =
        "Draws the hold and reveal regions on screen while you adjust a reach or band setting "
        "below, so you can see what you are choosing.";
    static constexpr std::string_view autoHideSlideConfigLabel = "Slide duration";
    static constexpr std::string_view autoHideSlideConfigCaption =
        "How long the bar takes to slide in and back out. Zero moves it at once.";
    static constexpr std::string_view autoHideRevealThresholdConfigLabel = "Reveal band";
    static constexpr std::string_view autoHideRevealThresholdConfigCaption =
        "How deep along the screen edge the pointer must reach to bring the bar back. 100% is "
        "the line the bar starts at. Zero keeps the trigger at the edge itself.";
    static constexpr std::string_view autoHideRevealReachConfigLabel = "Reveal reach";
    static constexpr std::string_view autoHideRevealReachConfigCaption =
        "How far past the bar's hidden position the pointer may reach to bring it back. Zero "
        "keeps the trigger at the reveal band alone.";
    static constexpr std::string_view autoHideReachConfigLabel = "Reach";
    static constexpr std::string_view autoHideReachConfigCaption =
        "How far past the bar the pointer may go before it counts as having left. Zero keeps "
        "the hold at the bar itself.";
    static constexpr std::string_view autoHideBandConfigLabel = "Band";
    static constexpr std::string_view autoHideBandConfigCaption =
        "How deep along the whole screen edge the bar keeps its hold. 100% is the line the bar "
        "starts at, so every route from the edge to the bar keeps the bar up. Zero holds only at "
        "the bar.";
    static constexpr std::string_view autoHideLingerConfigLabel = "Linger";
    static constexpr std::string_view autoHideLingerConfigCaption =
        "How long the bar waits after the pointer leaves before it hides. Coming back inside "
        "cancels the wait.";
    static constexpr std::string_view revealDebounceConfigLabel = "Reveal debounce";
    static constexpr std::string_view revealDebounceConfigCaption =
        "How long the pointer must rest at the screen edge before a hidden bar comes back. Zero "
        "reveals on the first touch, so even a brush past brings the bar back.";
    static constexpr std::string_view reserveSpaceConfigLabel = "Reserve space";
    static constexpr std::string_view reserveSpaceConfigCaption =
        "Windows that grow into the bar's strip are pushed back, so the bar is never covered. A "
        "window you move there yourself is left alone.";
    static constexpr std::string_view respectDeliberateDragConfigLabel =
        "Respect a deliberate drag";
    static constexpr std::string_view respectDeliberateDragConfigCaption =
        "A window you drag onto the strip yourself is left there. Off pushes it back like any "
        "other intrusion.";
    static constexpr std::string_view cornerRoundnessConfigLabel = "Bar roundness";
    static constexpr std::string_view itemCornerRoundnessConfigLabel = "Item roundness";
    static constexpr std::string_view cornerCurveConfigLabel = "Corner curve";
    static constexpr std::string_view panelCornersConfigLabel = "Bar corners";
    static constexpr std::string_view normalPresenceConfigLabel = "Desktop";
    static constexpr std::string_view fullscreenPresenceConfigLabel = "Full screen";
    static constexpr std::string_view presenceAlwaysShownLabel = "Always shown";
    static constexpr std::string_view presenceAutoHideLabel = "Auto-hide";
    static constexpr std::string_view presenceNeverShownLabel = "Never shown";
    static constexpr std::string_view showLabelsConfigLabel = "Show item labels";
    // The picker of how several windows behind one icon show, on the "Content" subpage, and
    // its choice that draws the window-count badge.
    static constexpr std::string_view multiplicityStyleConfigLabel = "Multiple windows";
    static constexpr std::string_view multiplicityCountLabel = "Count badge";
    static constexpr std::string_view itemDetailSubpageTitle = "Content";
    static constexpr std::string_view legibilityFillConfigLabel = "Legibility backdrop";
    static constexpr std::string_view panelShadowConfigLabel = "Cast a shadow";
    static constexpr std::string_view panelShadowConfigCaption =
        "Lifts the bar off what sits behind it, following whatever shape its corners take.";
    static constexpr std::string_view hoverRiseMagnitudeConfigLabel = "Magnitude";

    // The 29 keys no chrome field carries; "respect-deliberate-drag", which has none either, is
    // not among them.
    static const std::set<std::string>& bagOnlyConfigKeys();
    // bagOnlyConfigKeys with the per-kind badge prefixes "badge-look.", "badge-color.",
    // "badge-corner." and "badge-visible.".
    static const ChromeBagExportFilter& bagExportFilter();

    // ---- Construction and activation. ----

    // A chrome at ChromeConfig's own defaults.
    BundledChromeStrategyExtension(std::string id, bool declaresChrome);
    // The manifest declares chromeStrategy, barSurfaceBinding and settingsPane, or only the last
    // two when `declaresChrome` is false; the strategy hands out `config`.
    BundledChromeStrategyExtension(std::string id, bool declaresChrome, ChromeConfig config);

    const ExtensionManifest& manifest() const override { return manifest_; }
    const std::shared_ptr<BundledChromeStrategy>& strategy() const { return strategy_; }

    // Registers, in this order and keeping none of the tokens: the strategy with the chrome
    // registry, its one surface binding, and the "Bar" page. An extension that does not declare
    // chrome still asks to register the strategy, which the context's gate refuses. Main thread.
    void activate(std::shared_ptr<ExtensionContext> context) override;

    // ---- The page. ----

    // The page activate() registers: the manifest identifier followed by ".settings", titled
    // "Bar", with no sections of its own and the six subpages.
    SettingsPage settingsPage() const;
    // "Placement", "Size and spacing", "Content", "Reveal", "Desktops" and
    // "Behavior", in this order. Main thread.
    static std::vector<SettingsSubpage> settingsSubpages();

    // ---- Decoders. Each takes the key's stored text, absent when nothing is stored, and never
    // fails: what does not read gives the key's default, what is out of bounds is clamped. ----

    using Text = std::optional<std::string>;

    // Points and multiples, in the chrome record's bands; a non-finite number gives the default.
    // Main thread.
    static double itemSize(const Text& text);
    static double edgeInset(const Text& text);
    static double endPad(const Text& text);
    static double crossPad(const Text& text);
    static double containerPadMinimum(const Text& text);
    static double containerPadMaximum(const Text& text);
    static double gapModifier(const Text& text);
    static double wallMinimum(const Text& text);
    // Times in seconds and regions as fractions; a non-finite number gives the default, a
    // negative one 0, a larger one the ceiling. A desktop key and its full-screen twin share one
    // decoder. Main thread.
    static double autoHideSlideDuration(const Text& text);
    static double autoHideLinger(const Text& text);
    static double revealDebounce(const Text& text);
    static double autoHideRevealThreshold(const Text& text);
    static double autoHideReach(const Text& text);
    static double autoHideRevealReach(const Text& text);
    static double autoHideBand(const Text& text);
    // Fractions 0 to 1 from percent (NaN gives 0, infinities the ends). Main thread.
    static double cornerRoundness(const Text& text);
    static double itemCornerRoundness(const Text& text);
    static double activeIndicatorBarWidthFraction(const Text& text);
    static double activeIndicatorThicknessFraction(const Text& text);
    // The lift of an item under the pointer, in points: the icon size (a negative or NaN one
    // counts as 0) times the magnitude, 10 to 100 percent. Main thread.
    static double hoverRisePeakLift(const Text& text, double itemSize);
    // How far the rise reaches along the bar: two icon sizes. Main thread.
    static double hoverRiseReach(double itemSize);
    // The points key when it reads as a finite number; else the older percent of the icon size;
    // else 7 points; in the extent band either way. Main thread.
    static double sectionBoundaryThicknessPoints(const Text& text, const Text& legacyPercent,
                                                 double itemSize);

    // Tokens and flags; matching is exact and letter case counts.
    static MultiplicityStyle multiplicityStyle(const Text& text);
    static MultiplicityOverflow multiplicityOverflow(const Text& text);
    static SegmentDivisionStyle segmentDivisionStyle(const Text& text);
    static ActiveIndicatorStyle activeIndicatorStyle(const Text& text);
    static SectionBoundaryStyle sectionBoundaryStyle(const Text& text);
    static PanelCornerCurve cornerCurve(const Text& text);
    static BadgeDraw::BadgeSize badgeSize(const Text& text);
    // Nothing stored in "hover-effect": rise, unless the older switch is off (standard).
    static HoverEffect hoverEffect(const Text& text, std::optional<bool> legacyRiseEnabled);
    // Anything but "away-from-center" stored means toward the centre.
    static bool activeIndicatorTowardCenter(const Text& text);
    static bool activeIndicatorAlignsToIcon(const Text& text);
    static bool badgeContentIsDotsOnly(const Text& text);
    // Only "square" squares a corner.
    static bool isCornerRounded(const Text& text);
    // Every corner whose key does not read "square". Main thread.
    static PanelCornerSet panelRoundedCorners(const std::function<Text(std::string_view)>& reading);
    static bool panelCastsShadow(std::optional<bool> stored);
    static bool drawsLegibilityFill(std::optional<bool> stored);
    // "count" when nothing is stored, else nothing.
    static std::optional<std::string> restoredMultiplicityStylePin(const Text& text);

    // The window count badge is claimed by this extension while "multiplicity-style" is "count".
    static const SettingsCondition& multiplicityClaimsCountBadge();

    // ---- Formatters: a number as the text the bag stores. ----

    // In the extent band, rounded half away from zero, as a whole number ("36").
    static std::string extentString(double value);
    // "%.10g" in the C locale, without a clamp of its own.
    static std::string gapModifierString(double value);
    // The fraction as whole percent, at most 100; "0" for a negative or NaN fraction.
    static std::string roundnessPercentString(double fraction);
    // Seconds as whole milliseconds, at most 3000; "0" for a negative or NaN time.
    static std::string revealDebounceMillisecondString(double seconds);

    // ---- The plain settings: a key and the record's field, nothing of their own. ----

    // How a plain number is stored as text: whole points in the extent band, a multiple ("%.10g"
    // in the gap modifier's band), or whole percent of a fraction.
    enum class NumberText { wholePoints, multiple, percent };
    struct NumberSetting {
        std::string_view key;
        double ChromeConfig::*field;
        NumberText text;
    };
    // A number reads back as its text form's number, or the record's default when it does not
    // read as one, and lands in the band the record's own list gives the field. Written in this
    // order, after the sizing.
    static constexpr std::array numberSettings{
        NumberSetting{edgeInsetConfigKey, &ChromeConfig::edgeInset, NumberText::wholePoints},
        NumberSetting{iconSizeConfigKey, &ChromeConfig::itemSize, NumberText::wholePoints},
        NumberSetting{itemGapModifierConfigKey, &ChromeConfig::gapModifier, NumberText::multiple},
        NumberSetting{wallMinimumConfigKey, &ChromeConfig::wallMinimum, NumberText::multiple},
        NumberSetting{containerPadMinimumConfigKey, &ChromeConfig::containerPadMinimum,
                      NumberText::wholePoints},
        NumberSetting{containerPadMaximumConfigKey, &ChromeConfig::containerPadMaximum,
                      NumberText::wholePoints},
        NumberSetting{endPadConfigKey, &ChromeConfig::endPad, NumberText::wholePoints},
        NumberSetting{crossPadConfigKey, &ChromeConfig::crossPad, NumberText::wholePoints},
        NumberSetting{cornerRoundnessConfigKey, &ChromeConfig::cornerRoundness,
                      NumberText::percent},
        NumberSetting{itemCornerRoundnessConfigKey, &ChromeConfig::itemCornerRoundness,
                      NumberText::percent},
    };
    struct FlagSetting {
        std::string_view key;
        bool ChromeConfig::*field;
    };
    // A flag is stored as a truth value; anything else stored reads as the record's default.
    // Written in this order, after the presences.
    static constexpr std::array flagSettings{
        FlagSetting{reserveSpaceConfigKey, &ChromeConfig::reservesSpace},
        FlagSetting{showLabelsConfigKey, &ChromeConfig::showsItemLabels},
        FlagSetting{legibilityFillConfigKey, &ChromeConfig::drawsLegibilityFill},
        FlagSetting{panelShadowConfigKey, &ChromeConfig::panelCastsShadow},
    };
    // A plain number's stored text read as the table says.
    static double plainNumber(const Text& text, const NumberSetting& setting);

    // ---- Write-back. ----

    // The keys a chrome record writes, one per field, the four corners first.
    static const std::vector<ChromeGeometryField>& geometryWriteFields();
    // The chrome record the bag holds: every field of geometryWriteFields read back, and the
    // edge, auto-hide and full-screen visibility the bar's own controls write. The material and
    // the surface come from the materials' bag and stay at the record's defaults. Main thread.
    static ChromeConfig chromeRecord(const SettingsReader& chrome);
    // Writes every field of geometryWriteFields in order into the bag of `extensionID`, one
    // write finished before the next starts; no other key changes. Main thread.
    static platform::Task<void> applyGeometry(ChromeConfig config,
                                              std::shared_ptr<SettingsWriter> writer,
                                              std::string extensionID);

private:
    ExtensionManifest manifest_;
    std::shared_ptr<BundledChromeStrategy> strategy_;
};

// The extension as the host builds it, under builtInID, declaring its chrome strategy and
// wearing `config`.
std::shared_ptr<BundledChromeStrategyExtension>
makeBundledChromeStrategyExtension(ChromeConfig config = ChromeConfig{});

} // namespace vorlane
