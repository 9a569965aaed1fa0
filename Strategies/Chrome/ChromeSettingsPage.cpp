// The chrome extension's "Bar" page: six subpages of rows bound to the chrome keys, with the
// conditions that show a row only where its setting matters.
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Strategies/Chrome/ChromeEdgeName.h"
#include "Strategies/Layout/FullscreenPlacement.h"

#include <utility>

namespace vorlane {

namespace {

using Chrome = BundledChromeStrategyExtension;
using Keywords = std::vector<std::string>;

// Gives the row types their own copy of a label, caption or key. Callers pass views, sometimes of
// a string that lives only for the length of the call, so a row that kept the view would soon read
// freed memory.
std::string text(std::string_view value) {
    return std::string(value);
}

// Ties a row to the setting stored under this key. The second field stays empty for every row
// built on this page.
SettingsBinding bound(std::string_view key) {
    return SettingsBinding{std::string(key), std::nullopt};
}

// Builds the condition that the setting under `key` holds one of `values`. The values are compared
// as stored tokens, so they must be spelled as the controlling row stores them. That is why
// callers take them from rawValue or toString, the same functions that fill the picker options,
// instead of from the visible labels.
SettingsCondition when(std::string_view key, std::vector<std::string> values) {
    return SettingsCondition(std::string(key), std::move(values));
}

// Wraps a toggle row. The caption comes before the default here, while picker takes the default
// first. Leaving out `visibleWhen` gives a row with no condition.
SettingsRow toggle(std::string_view label, Keywords keywords, std::string_view caption,
                   bool defaultValue, std::string_view key,
                   std::optional<SettingsCondition> visibleWhen = std::nullopt) {
    return SettingsRow::toggle(SettingsToggle{text(label), std::move(keywords), text(caption),
                                              defaultValue, std::move(visibleWhen), bound(key)});
}

// Wraps a picker row. `defaultValue` must be the token of one of the options, not its label. It
// sits next to `caption` and `key`, and all three are string views, so swapping two of them still
// compiles and yields a row with the wrong default or binding.
SettingsRow picker(std::string_view label, Keywords keywords, std::vector<PickerOption> options,
                   std::string_view defaultValue, std::string_view caption, std::string_view key,
                   std::optional<SettingsCondition> visibleWhen = std::nullopt) {
    // The fields are filled by position, so this order has to follow the declaration of
    // SettingsPicker. cornerCell fills the same type by hand and has to change along with it.
    return SettingsRow::picker(SettingsPicker{text(label), std::move(keywords), std::move(options),
                                              text(defaultValue), text(caption),
                                              std::move(visibleWhen), bound(key)});
}

// The numbers of one slider, written in braces at the call: {0, 24, 1, 0, "pt"} means 0 to 24 in
// steps of 1, starting at 0, shown in points. Four fields are plain doubles, so the compiler
// cannot notice a step and a default in each other's place. An integer written there must be a
// constant, because braces refuse to narrow a run-time int to double.
struct Range {
    double min;
    double max;
    double step;
    double defaultValue;
    // Only a view, which is enough because slider copies it into the row before the call ends.
    std::string_view unit;
};

// Spreads the Range over the slider's fields. The range travels as one argument so that a call
// does not carry five loose values among its label, caption and key.
SettingsRow slider(std::string_view label, Keywords keywords, Range range, std::string_view caption,
                   std::string_view key,
                   std::optional<SettingsCondition> visibleWhen = std::nullopt) {
    return SettingsRow::continuousSlider(SettingsContinuousSlider{
        text(label), std::move(keywords), range.min, range.max, range.step, range.defaultValue,
        text(range.unit), text(caption), std::move(visibleWhen), bound(key)});
}

// The tokens of the cases that pass `keep`, in case order; none pass: a condition that never
// holds.
template <class E, class Keep>
std::vector<std::string> tokensOf(const std::vector<E>& cases, Keep keep) {
    std::vector<std::string> tokens;
    for (E value : cases) {
        if (keep(value)) {
            // Uses the stored token, the same text the pickers offer as option values. An enum
            // passed to tokensOf therefore needs a rawValue overload whose result fits a
            // std::string.
            tokens.push_back(rawValue(value));
        }
    }
    return tokens;
}

// Both presence pickers, for the ordinary and the full screen desktop, call this, so they offer
// the same three choices in the same order. Each call builds a new list that the row can own. The
// tokens come from toString, and the conditions in hideAndShow and spaceTiming rely on exactly
// those.
std::vector<PickerOption> presenceOptions() {
    return {
        PickerOption{text(Chrome::presenceAlwaysShownLabel),
                     toString(BarPresenceMode::alwaysShown)},
        PickerOption{text(Chrome::presenceAutoHideLabel), toString(BarPresenceMode::autoHide)},
        PickerOption{text(Chrome::presenceNeverShownLabel), toString(BarPresenceMode::neverShown)}};
}

// The planted fault of the chrome page: the item size row sits on Placement instead of beside the
// other measurements.
constexpr std::string_view iconSizeOnPlacementFault = "chrome-icon-size-on-placement";

// ---- Placement. ----

SettingsSubpage placement() {
    // Built from the full list of edges, so an edge added to allChromeEdgeNames appears here
    // without a change to this page. The display name is what the user reads and the raw value is
    // what gets stored.
    std::vector<PickerOption> edges;
    for (ChromeEdgeName edge : allChromeEdgeNames()) {
        edges.push_back(PickerOption{displayName(edge), rawValue(edge)});
    }
    // This must stay the first section of the subpage, since settingsSubpages reaches it through
    // front() when the planted fault is on. Both rows pass an empty keyword list. `edges` is moved
    // into the picker and must not be read after this statement.
    SettingsSection edge{
        "Edge",
        {picker(Chrome::edgeConfigLabel, {}, std::move(edges), rawValue(defaultChromeEdgeName),
                "Sets which screen edge the bar docks to.", Chrome::edgeConfigKey),
         picker("Width", {},
                {PickerOption{"Full width", text(Chrome::sizingFullAxis)},
                 PickerOption{"Content width", text(Chrome::sizingContentHugging)}},
                Chrome::defaultSizing, "Spans the whole edge, or hugs the items on it.",
                Chrome::sizingConfigKey)}};
    // A padding of 0, the default, leaves the bar on its edge. The row has no condition, so it is
    // offered whichever edge or width is chosen.
    SettingsSection floating{
        "Floating",
        {slider("Edge padding", {"inset", "float", "offset"}, {0, 24, 1, 0, "pt"},
                "Lifts the bar off its edge, so it floats.", Chrome::edgeInsetConfigKey)}};
    SettingsSection shadow{
        "Shadow",
        {toggle(Chrome::panelShadowConfigLabel,
                {"shadow", "drop shadow", "lift", "depth", "float", "elevation", "flat"},
                Chrome::panelShadowConfigCaption, Chrome::defaultPanelCastsShadow,
                Chrome::panelShadowConfigKey)}};
    return SettingsSubpage{"placement", "Placement", {edge, floating, shadow}};
}

// ---- Size and spacing. ----

SettingsPicker cornerCell(std::string_view label, PanelCornerSet corner) {
    // Makes one cell of the corner matrix. It returns the bare SettingsPicker, not a SettingsRow,
    // because a matrix row holds pickers. Each corner has its own key, computed from `corner`, so
    // the four cells are four separate settings, all round by default. The cell has no caption or
    // condition of its own; the matrix carries the one caption for all four.
    return SettingsPicker{text(label),
                          {"corner", "round", "square", "shape", "bar"},
                          {PickerOption{"Round", text(Chrome::cornerRoundedValue)},
                           PickerOption{"Square", text(Chrome::cornerSquaredValue)}},
                          text(Chrome::cornerRoundedValue),
                          std::nullopt,
                          std::nullopt,
                          SettingsBinding{Chrome::cornerConfigKey(corner), std::nullopt}};
}

SettingsSubpage sizeAndSpacing() {
    // Asks isVisible about each style instead of naming tokens, so a style added later shows or
    // hides the thickness row by its own answer. The picker below still lists its options by hand
    // and would need the new style added.
    const std::vector<std::string> visibleBoundaries = tokensOf(
        allSectionBoundaryStyles(), [](SectionBoundaryStyle style) { return isVisible(style); });
    // The section must stay first in the subpage, and "Item size" first in the section, because
    // settingsSubpages finds that row by position when the planted fault is on. The thickness row
    // depends on the key that the "Section boundary" picker above it writes, so those two must
    // keep sharing one key. Boundary spacing moves in eighths: 0 to 3 in steps of 0.125 gives 25
    // positions, both ends counted.
    SettingsSection measurements{
        "Measurements",
        {slider("Item size", {"scale", "large", "small"},
                {24, 56, 2, Chrome::defaultIconSize, "pt"},
                "Sets the icon side every item draws at.", Chrome::iconSizeConfigKey),
         slider("Item gap",
                {"spacing", "gap", "scale", "proportional", "overlap", "negative", "tight"},
                {Chrome::gapModifierFloor, Chrome::gapModifierSliderMax, Chrome::gapModifierStep,
                 Chrome::defaultGapModifier, "\u00D7"},
                "Scales with the icon size. Below zero the items overlap.",
                Chrome::itemGapModifierConfigKey),
         slider("Boundary spacing",
                {"wall", "section", "group", "boundary", "separation", "minimum", "room"},
                {0, 3, 0.125, ChromeConfig::defaultWallMinimum, "\u00D7"},
                "Room kept where sections meet and around a group, even when items overlap.",
                Chrome::wallMinimumConfigKey),
         picker(
             "Section boundary",
             {"boundary", "section", "divider", "line", "mark", "pinned", "running", "none", "off"},
             {PickerOption{"None", rawValue(SectionBoundaryStyle::hidden)},
              PickerOption{"Line", rawValue(SectionBoundaryStyle::line)}},
             rawValue(Chrome::defaultSectionBoundaryStyle),
             "Draws a mark where two sections meet, so each stays visibly its own.",
             Chrome::sectionBoundaryStyleConfigKey),
         slider("Section boundary thickness",
                {"boundary", "section", "divider", "line", "thickness", "size"},
                {1, Chrome::sectionBoundaryThicknessPointsCeiling, 1,
                 Chrome::defaultSectionBoundaryThicknessPoints, "pt"},
                "How thick the mark draws. Always clear of both neighbours.",
                Chrome::sectionBoundaryThicknessPointsConfigKey,
                when(Chrome::sectionBoundaryStyleConfigKey, visibleBoundaries)),
         slider("Inner padding", {"cross", "breathing", "inset", "thickness", "padding"},
                {0, 24, 1, Chrome::defaultCrossPad, "pt"},
                "Breathing room around the icons on each cross side.", Chrome::crossPadConfigKey),
         slider("End padding", {"end", "margin", "padding", "ends"},
                {0, 40, 1, Chrome::defaultEndPad, "pt"},
                "Space before the first icon and after the last.", Chrome::endPadConfigKey)}};

    // The choices come from the full list of curves, but the label has just two outcomes: circular
    // reads "Circular" and whatever else is listed reads "Smooth". A third curve would need its
    // own label here, or two options would look the same.
    std::vector<PickerOption> curves;
    for (PanelCornerCurve curve : allPanelCornerCurves()) {
        curves.push_back(PickerOption{curve == PanelCornerCurve::circular ? "Circular" : "Smooth",
                                      toString(curve)});
    }
    // The cells in each row line up by position with the column heads "Start" and "End", so the
    // start corner must come first in both. The open side uses the outer corners and the docked
    // side the inner ones. Swapping two cells would leave the grid looking right while a choice
    // changed a different corner.
    SettingsMatrix corners{
        text(Chrome::panelCornersConfigLabel),
        {"corner", "round", "square", "side", "shape", "panel", "bar", "edge"},
        {"Start", "End"},
        {SettingsMatrixRow{"Open side",
                           {cornerCell("Start corner, open side", PanelCornerSet::startOuter),
                            cornerCell("End corner, open side", PanelCornerSet::endOuter)}},
         SettingsMatrixRow{"Docked side",
                           {cornerCell("Start corner, docked side", PanelCornerSet::startInner),
                            cornerCell("End corner, docked side", PanelCornerSet::endInner)}}},
        "Which corners the roundness reaches. The docked side faces the screen edge the bar sits "
        "on. Start is the left end of a horizontal bar and the top of a vertical one.",
        std::nullopt};
    // The bar panel and the icons have separate roundness settings with the same scale, 0 to 100
    // percent in steps of 1, but with their own keys and defaults. The corner matrix sits right
    // after the panel's roundness because it picks which corners that roundness reaches. `corners`
    // and `curves` are moved in here and are spent afterwards.
    SettingsSection shape{
        "Shape",
        {slider(Chrome::cornerRoundnessConfigLabel,
                {"round", "pill", "square", "panel", "bar", "corner"},
                {0, 100, 1, Chrome::defaultCornerRoundnessPercent, "%"},
                "Relative roundness of the bar panel: 100% is a pill at any height.",
                Chrome::cornerRoundnessConfigKey),
         SettingsRow::matrix(std::move(corners)),
         picker(Chrome::cornerCurveConfigLabel,
                {"corner", "curve", "round", "smooth", "circular", "shape", "bar"},
                std::move(curves), toString(PanelCornerCurve::circular),
                "Circular draws a quarter circle. Smooth blends the curve into the straight edge "
                "and reaches a little further along it.",
                Chrome::cornerCurveConfigKey),
         slider(Chrome::itemCornerRoundnessConfigLabel,
                {"round", "icon", "item", "square", "circle", "corner"},
                {0, 100, 1, Chrome::defaultItemCornerRoundnessPercent, "%"},
                "Relative roundness of each icon: 100% is a circle, independent of the bar.",
                Chrome::itemCornerRoundnessConfigKey)}};

    // Both sliders take their upper end from containerPadSliderMax, so changing that constant
    // stretches the two together. Their defaults come from ChromeConfig, unlike most measurements
    // above, which take theirs from the extension class.
    SettingsSection groups{
        "Groups",
        {slider(
             "Least group padding", {"group", "container", "pad", "padding", "grab", "drag"},
             {0, Chrome::containerPadSliderMax, 1, ChromeConfig::defaultContainerPadMinimum, "pt"},
             "The least room kept inside a group, around its members. A group needs some of it "
             "to be grabbed.",
             Chrome::containerPadMinimumConfigKey),
         slider(
             "Most group padding", {"group", "container", "pad", "padding", "members", "size"},
             {0, Chrome::containerPadSliderMax, 1, ChromeConfig::defaultContainerPadMaximum, "pt"},
             "The most room kept inside a group. Its members take what is left, so a large "
             "icon size cannot hollow a group out.",
             Chrome::containerPadMaximumConfigKey)}};
    return SettingsSubpage{"size-and-spacing", "Size and spacing", {measurements, shape, groups}};
}

// ---- Content. ----

SettingsSubpage itemDetail() {
    // The conditions built after this section each read one of two keys, the multiplicity style
    // and the active indicator style. They are made once and copied into the rows that need them,
    // so rows that belong together appear and vanish together.
    SettingsSection labels{
        "Labels",
        {toggle(Chrome::showLabelsConfigLabel, {"text", "name", "title", "caption", "icon only"},
                "Shows each item's name beside its icon.", Chrome::defaultShowLabels,
                Chrome::showLabelsConfigKey)}};

    // S: a multiplicity style that draws a run of slots; A: an active-window mark is drawn.
    const SettingsCondition slotRun = when(
        Chrome::multiplicityStyleConfigKey,
        tokensOf(allMultiplicityStyles(), [](MultiplicityStyle s) { return drawsSlotRun(s); }));
    // Names its styles one by one, where the multiplicity conditions ask a predicate. A new
    // active-window style that draws a mark has to be added here too, or its side, alignment and
    // thickness rows would stay hidden unless a slot run is also drawn.
    const SettingsCondition activeMark =
        when(Chrome::activeIndicatorStyleConfigKey,
             {rawValue(ActiveIndicatorStyle::dot), rawValue(ActiveIndicatorStyle::bar)});
    // Narrower in purpose than the slot run condition: it asks for styles that divide a single
    // bar, which is what the "Division" row sets. The "Bar width" row reuses it as well.
    const SettingsCondition segmented = when(
        Chrome::multiplicityStyleConfigKey,
        tokensOf(allMultiplicityStyles(), [](MultiplicityStyle s) { return dividesOneBar(s); }));
    // Serves the rows that shape either kind of mark. With the active style on dot it holds
    // whatever the multiplicity style is. With the active style on hidden it depends wholly on
    // whether the multiplicity style draws a slot run.
    const SettingsCondition markOrRun = SettingsCondition::any({activeMark, slotRun});

    // The two style pickers have no condition, because the other rows here depend on them and
    // hiding a controlling row would leave no way to bring the rest back. "Bar width" builds its
    // own condition instead of using markOrRun: a dot has no length to set, so it asks for the bar
    // style or a segmented bar. An active dot alone therefore shows "Thickness" but not "Bar
    // width".
    SettingsSection indicators{
        "Indicators",
        {picker("Active window",
                {"active", "indicator", "none", "off", "hide", "dot", "bar", "underline", "mark",
                 "running", "focus", "front"},
                {PickerOption{"None", rawValue(ActiveIndicatorStyle::hidden)},
                 PickerOption{"Dot", rawValue(ActiveIndicatorStyle::dot)},
                 PickerOption{"Bar", rawValue(ActiveIndicatorStyle::bar)}},
                rawValue(Chrome::defaultActiveIndicatorStyle),
                "Marks the window that is frontmost right now.",
                Chrome::activeIndicatorStyleConfigKey),
         picker(std::string(Chrome::multiplicityStyleConfigLabel),
                {"multiple", "windows", "count", "badge", "several", "many", "number", "off",
                 "hide", "dots"},
                {PickerOption{"Off", rawValue(MultiplicityStyle::off)},
                 PickerOption{std::string(Chrome::multiplicityCountLabel),
                              rawValue(MultiplicityStyle::count)},
                 PickerOption{"Dots", rawValue(MultiplicityStyle::dots)},
                 PickerOption{"Segmented bar", rawValue(MultiplicityStyle::segments)}},
                rawValue(Chrome::defaultMultiplicityStyle),
                "How the bar shows that several windows sit behind one icon.",
                Chrome::multiplicityStyleConfigKey),
         picker("Division",
                {"division", "divide", "segmented", "bar", "places", "share", "track", "fit"},
                {PickerOption{"Fit", rawValue(SegmentDivisionStyle::fit)},
                 PickerOption{"Places", rawValue(SegmentDivisionStyle::places)},
                 PickerOption{"Share", rawValue(SegmentDivisionStyle::share)}},
                rawValue(Chrome::defaultSegmentDivisionStyle),
                "How the segmented bar divides: one place per window, one lit share riding a "
                "track, or whichever fits.",
                Chrome::segmentDivisionStyleConfigKey, segmented),
         picker("Overflow",
                {"overflow", "more", "remainder", "rest", "plus", "number", "count", "exact",
                 "simple"},
                {PickerOption{"Simple", rawValue(MultiplicityOverflow::simple)},
                 PickerOption{"Exact", rawValue(MultiplicityOverflow::exact)}},
                rawValue(Chrome::defaultMultiplicityOverflow),
                "What the end of the mark shows when more windows are open than it can draw.",
                Chrome::multiplicityOverflowConfigKey, slotRun),
         picker("Side", {"active", "indicator", "side", "center", "inner", "outer", "edge"},
                {PickerOption{"Away from center", text(Chrome::activeIndicatorSideAwayFromCenter)},
                 PickerOption{"Toward center", text(Chrome::activeIndicatorSideTowardCenter)}},
                Chrome::defaultActiveIndicatorSide, "Puts the mark on one side of the item.",
                Chrome::activeIndicatorSideConfigKey, markOrRun),
         picker("Alignment", {"active", "indicator", "align", "icon", "item", "label", "center"},
                {PickerOption{"Whole item", text(Chrome::activeIndicatorAlignWholeItem)},
                 PickerOption{"Icon", text(Chrome::activeIndicatorAlignIcon)}},
                Chrome::activeIndicatorAlignWholeItem,
                "Runs the mark across the whole item, or the icon alone.",
                Chrome::activeIndicatorAlignmentConfigKey, markOrRun),
         slider("Bar width", {"active", "indicator", "bar", "width", "length", "underline"},
                {0, 100, 1, Chrome::defaultActiveIndicatorBarWidthPercent, "%"},
                "Sets how far a bar mark runs along the item.",
                Chrome::activeIndicatorBarWidthConfigKey,
                SettingsCondition::any({when(Chrome::activeIndicatorStyleConfigKey,
                                             {rawValue(ActiveIndicatorStyle::bar)}),
                                        segmented})),
         slider("Thickness", {"active", "indicator", "thickness", "size", "dot", "bar"},
                {0, 100, 1, Chrome::defaultActiveIndicatorThicknessPercent, "%"},
                "Mark thickness, as a share of the inner padding. Capped so it stays subtle.",
                Chrome::activeIndicatorThicknessConfigKey, markOrRun)}};

    // The option labelled "Default" stores the standard effect, yet the row's own default is rise.
    // The lift slider is shown only for rise, so at the defaults both rows are visible, and
    // choosing "Default" or "None" hides the slider. The slider starts at a floor constant, not at
    // 0, and moves in steps of 5.
    SettingsSection hover{
        "Hover",
        {picker("Effect", {"hover", "wash", "highlight", "fill", "inset", "none", "rise", "lift"},
                {PickerOption{"Default", rawValue(HoverEffect::standard)},
                 PickerOption{"Rise", rawValue(HoverEffect::rise)},
                 PickerOption{"None", rawValue(HoverEffect::off)}},
                rawValue(HoverEffect::rise), "Sets what an item does under the pointer.",
                Chrome::hoverEffectConfigKey),
         slider(Chrome::hoverRiseMagnitudeConfigLabel, {"rise", "lift", "float", "up", "peak"},
                {Chrome::hoverRiseMagnitudePercentFloor, 100, 5,
                 Chrome::defaultHoverRiseMagnitudePercent, "%"},
                "How far the item under the pointer lifts.", Chrome::hoverRiseMagnitudeConfigKey,
                when(Chrome::hoverEffectConfigKey, {rawValue(HoverEffect::rise)}))}};

    SettingsSection legibility{
        "Legibility",
        {toggle(Chrome::legibilityFillConfigLabel,
                {"contrast", "legible", "readable", "backdrop", "accessibility", "wallpaper",
                 "background", "focus ring", "label", "icon", "caption"},
                "Draws a backdrop behind each label, icon, caption, and focus ring, sized to what "
                "the bar background needs, so every mark stays readable.",
                Chrome::defaultDrawsLegibilityFill, Chrome::legibilityFillConfigKey)}};
    // The id is "content" and the title comes from a constant, so neither matches the function's
    // name. Search by the id or the constant when tracing this subpage from elsewhere.
    return SettingsSubpage{"content",
                           std::string(Chrome::itemDetailSubpageTitle),
                           {labels, indicators, hover, legibility}};
}

// ---- Reveal. ----

SettingsSubpage hideAndShow() {
    // Taken from toString like the options in presenceOptions, so that a condition compares the
    // very text the presence pickers store.
    const std::string autoHide = toString(BarPresenceMode::autoHide);
    // True when the ordinary desktop hides the bar automatically. The region preview and reveal
    // reach rows use it alone, so setting just the full screen desktop to auto-hide does not show
    // them.
    const SettingsCondition normalAutoHide = when(Chrome::normalPresenceConfigKey, {autoHide});
    // The reveal delay has the widest condition, because a full screen desktop set to never shown
    // still reveals the bar when the pointer rests at the edge. With the normal desktop on always
    // shown and full screen on never shown, the second half holds and the row appears. With both
    // on always shown, neither half holds and it is hidden.
    SettingsSection visibility{
        "Visibility",
        {picker(Chrome::normalPresenceConfigLabel,
                {"normal", "presence", "always", "auto", "hide", "never", "show"},
                presenceOptions(), toString(Chrome::defaultNormalPresence),
                "Sets when the bar shows on an ordinary desktop.", Chrome::normalPresenceConfigKey),
         picker(Chrome::fullscreenPresenceConfigLabel,
                {"fullscreen", "full screen", "full-screen", "presence", "always", "auto", "hide",
                 "never", "show"},
                presenceOptions(), toString(Chrome::defaultFullscreenPresence),
                "Sets when the bar shows on a full screen desktop. Never shown keeps it out of "
                "sight until the pointer rests at the screen's edge.",
                Chrome::fullscreenPresenceConfigKey),
         slider(Chrome::revealDebounceConfigLabel,
                {"reveal", "debounce", "dwell", "delay", "wait", "brush", "edge", "auto", "hide",
                 "fullscreen", "full screen"},
                {Chrome::revealDebounceMillisecondFloor, Chrome::revealDebounceMillisecondCeiling,
                 Chrome::revealDebounceMillisecondStep, Chrome::defaultRevealDebounceMilliseconds,
                 "ms"},
                Chrome::revealDebounceConfigCaption, Chrome::revealDebounceConfigKey,
                SettingsCondition::any(
                    {normalAutoHide, when(Chrome::fullscreenPresenceConfigKey,
                                          {autoHide, toString(BarPresenceMode::neverShown)})})),
         toggle(Chrome::regionPreviewConfigLabel,
                {"region", "preview", "reach", "band", "overlay", "show"},
                Chrome::regionPreviewConfigCaption, Chrome::defaultRegionPreviewEnabled,
                Chrome::regionPreviewConfigKey, normalAutoHide),
         slider(Chrome::autoHideRevealReachConfigLabel,
                {"auto", "hide", "reveal", "reach", "margin", "grow", "past"},
                {0, Chrome::autoHideRevealReachPercentCeiling,
                 Chrome::autoHideRevealReachPercentStep, Chrome::defaultAutoHideRevealReachPercent,
                 "%"},
                Chrome::autoHideRevealReachConfigCaption, Chrome::autoHideRevealReachConfigKey,
                normalAutoHide)}};
    return SettingsSubpage{"reveal", "Reveal", {visibility}};
}

// ---- Space timing. ----

// The five rows of one kind of Space, every one shown under the same condition.
SettingsSection profileSection(std::string title, const AutoHideProfileKeys& keys,
                               const SettingsCondition& shownWhen) {
    // The two kinds of Space differ only in title, keys and condition. Ranges, defaults, labels
    // and captions are shared, so both start from equal values and a changed limit reaches both.
    // Each row copies its key and the condition, so the references need to live only for the call.
    // `keys` must name five settings distinct from the other section's, or a slider in one would
    // change the other.
    return SettingsSection{
        std::move(title),
        {slider(Chrome::autoHideReachConfigLabel,
                {"auto", "hide", "reach", "margin", "radius", "grow", "past"},
                {0, Chrome::autoHideReachPercentCeiling, Chrome::autoHideReachPercentStep,
                 Chrome::defaultAutoHideReachPercent, "%"},
                Chrome::autoHideReachConfigCaption, keys.reach, shownWhen),
         slider(Chrome::autoHideBandConfigLabel,
                {"auto", "hide", "band", "edge", "depth", "corner", "approach"},
                {0, Chrome::autoHideBandPercentCeiling, Chrome::autoHideBandPercentStep,
                 Chrome::defaultAutoHideBandPercent, "%"},
                Chrome::autoHideBandConfigCaption, keys.band, shownWhen),
         slider(Chrome::autoHideRevealThresholdConfigLabel,
                {"auto", "hide", "reveal", "band", "distance", "threshold", "trigger", "edge"},
                {0, Chrome::autoHideRevealThresholdPercentCeiling,
                 Chrome::autoHideRevealThresholdPercentStep,
                 Chrome::defaultAutoHideRevealThresholdPercent, "%"},
                Chrome::autoHideRevealThresholdConfigCaption, keys.revealDistance, shownWhen),
         slider(Chrome::autoHideSlideConfigLabel,
                {"auto", "hide", "slide", "speed", "duration", "reveal", "animation"},
                {0, Chrome::autoHideSlideMillisecondCeiling, Chrome::autoHideSlideMillisecondStep,
                 Chrome::defaultAutoHideSlideMilliseconds, "ms"},
                Chrome::autoHideSlideConfigCaption, keys.slide, shownWhen),
         slider(Chrome::autoHideLingerConfigLabel,
                {"auto", "hide", "linger", "delay", "wait", "grace"},
                {Chrome::autoHideLingerMillisecondFloor, Chrome::autoHideLingerMillisecondCeiling,
                 Chrome::autoHideLingerMillisecondStep, Chrome::defaultAutoHideLingerMilliseconds,
                 "ms"},
                Chrome::autoHideLingerConfigCaption, keys.linger, shownWhen)}};
}

// Each section follows the presence setting of its own kind of desktop. With the normal desktop on
// always shown and full screen on auto-hide, the five "Desktop" rows are hidden and the five "Full
// screen" rows are shown.
SettingsSubpage spaceTiming() {
    const std::string autoHide = toString(BarPresenceMode::autoHide);
    // The subpage has the id "spaces" but the title "Desktops". The keys and the condition in each
    // call must belong to the same kind of desktop; mixing them would show sliders that act on the
    // other one.
    return SettingsSubpage{"spaces",
                           "Desktops",
                           {profileSection("Desktop", Chrome::normalAutoHideProfileKeys(),
                                           when(Chrome::normalPresenceConfigKey, {autoHide})),
                            profileSection("Full screen", Chrome::fullscreenAutoHideProfileKeys(),
                                           when(Chrome::fullscreenPresenceConfigKey, {autoHide}))}};
}

// ---- Behavior. ----

SettingsSubpage behavior() {
    // The drag row depends on a toggle, so its condition compares with the text "true", the stored
    // form of a switched-on setting. It is hidden while space is not reserved, since there is then
    // nothing for a drag to be excepted from. The placement picker has no such tie and is shown
    // either way. Its default is a namespace constant, not a member of the extension class.
    SettingsSection screenSpace{
        "Screen space",
        {toggle(Chrome::reserveSpaceConfigLabel,
                {"reserve", "defend", "strut", "cover", "maximize"},
                Chrome::reserveSpaceConfigCaption, Chrome::defaultReservesSpace,
                Chrome::reserveSpaceConfigKey),
         toggle(Chrome::respectDeliberateDragConfigLabel,
                {"drag", "deliberate", "carve-out", "carve out", "move", "intentional"},
                Chrome::respectDeliberateDragConfigCaption, Chrome::defaultRespectsDeliberateDrag,
                Chrome::respectDeliberateDragConfigKey,
                when(Chrome::reserveSpaceConfigKey, {"true"})),
         picker("Full screen app placement",
                {"fullscreen", "full screen", "full-screen", "placement", "gather", "align", "edge",
                 "arrow"},
                {PickerOption{"Stay in place", rawValue(FullscreenPlacement::inPlace)},
                 PickerOption{"Gather at the trailing edge",
                              rawValue(FullscreenPlacement::gatherTrailing)},
                 PickerOption{"Gather at the leading edge",
                              rawValue(FullscreenPlacement::gatherLeading)}},
                rawValue(defaultFullscreenPlacement),
                "Sets where a full screen app sits against the bar.",
                Chrome::fullscreenPlacementConfigKey)}};
    return SettingsSubpage{"behavior", "Behavior", {screenSpace}};
}

} // namespace

// Builds the whole page afresh on each call and keeps nothing between calls, so a caller may
// change the result without touching a later one. The helpers above only describe rows, keys and
// conditions; no current setting is read here. Must be called on the main thread, which is
// asserted before any work.
std::vector<SettingsSubpage> BundledChromeStrategyExtension::settingsSubpages() {
    platform::assertMainThread("BundledChromeStrategyExtension.settingsSubpages");
    // The first two subpages are held in named variables because the planted fault may move a row
    // between them. The other four are built directly in the return statement.
    auto first = placement();
    auto second = sizeAndSpacing();
    // With the fault on, "Item size" leaves "Measurements", which drops from seven rows to six,
    // and becomes the third row of the "Edge" section. Its key, range and default are unchanged,
    // so only its place on the page differs.
    if (platform::plantedFault(iconSizeOnPlacementFault)) {
        auto& sizes = second.sections.front().rows;
        // The copy has to come before the erase. Once the first row is gone, front() would be
        // "Item gap", and that row would end up in both places while "Item size" was lost.
        first.sections.front().rows.push_back(sizes.front());
        sizes.erase(sizes.begin());
    }
    // The order of this list is the order of the subpages in the result. Both variables are moved
    // from here, so a further adjustment to them belongs above this line.
    return {std::move(first), std::move(second), itemDetail(),
            hideAndShow(),    spaceTiming(),     behavior()};
}

} // namespace vorlane
