// The "Window Switcher" extension: its manifest, its activation and its page.
#include "Strategies/Towers/HoverTowerExtension.h"

#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/BuiltInManifest.h"
#include "Strategies/Towers/HoverTowerGeometry.h"
#include "Strategies/Towers/HoverTowerTiming.h"

#include <optional>
#include <utility>
#include <vector>

namespace vorlane {

namespace {

using Keywords = std::vector<std::string>;
using Options = std::vector<PickerOption>;

// Copies the key into a string of its own, so the binding does not depend on the storage behind
// the view.
SettingsBinding bound(std::string_view key) {
    return SettingsBinding{std::string(key), std::nullopt};
}

// Keeps the call sites short and fixes the binding to the key. The braced list is positional and
// its order differs from the parameters: keywords come second there but near the end here. The
// minimum, maximum, step and default are neighbouring doubles, so two swapped ones would still
// compile. Without a visibleWhen the row carries no condition.
SettingsRow slider(std::string label, std::string_view key, double min, double max, double step,
                   double defaultValue, std::optional<std::string> unit, std::string caption,
                   Keywords keywords, std::optional<SettingsCondition> visibleWhen = std::nullopt) {
    return SettingsRow::continuousSlider(SettingsContinuousSlider{
        std::move(label), std::move(keywords), min, max, step, defaultValue, std::move(unit),
        std::move(caption), std::move(visibleWhen), bound(key)});
}

// The default comes before the options here but after them in the braced list. It is a stored
// token, not a title, and should equal the value of one of the options; every call in this page
// keeps to that.
SettingsRow picker(std::string label, std::string_view key, std::string defaultValue,
                   Options options, std::string caption, Keywords keywords,
                   std::optional<SettingsCondition> visibleWhen = std::nullopt) {
    return SettingsRow::picker(SettingsPicker{
        std::move(label), std::move(keywords), std::move(options), std::move(defaultValue),
        std::move(caption), std::move(visibleWhen), bound(key)});
}

// Shared by the row alignment and the preview alignment. It leaves out centerFirstColumn, which
// only the panel's own alignment offers, so placementSection() writes its longer list itself. Each
// call builds a new vector that the picker can take over.
Options alignmentOptions() {
    return {PickerOption{"Start", rawValue(HoverTowerAlignment::start)},
            PickerOption{"Center", rawValue(HoverTowerAlignment::center)},
            PickerOption{"End", rawValue(HoverTowerAlignment::end)}};
}

// Where the panel stands against the item that opened it.
SettingsSection placementSection() {
    using Geometry = HoverTowerGeometry;
    // Bounds and defaults come from HoverTowerGeometry, the same constants make() clamps with, so
    // the slider's ends match what the tower accepts. The step is chosen here: from -32 in steps
    // of 4, the default of 4 is nine steps up. A changed bound or default should still meet on a
    // step.
    return SettingsSection{
        "Placement",
        {slider("Distance from bar", Geometry::barOffsetKey, Geometry::barOffsetRange.lower,
                Geometry::barOffsetRange.upper, 4, Geometry::defaultBarOffset, "pt",
                "How far the panel sits from the bar edge. Negative values overlap the bar.",
                {"distance", "offset", "gap", "bar", "placement", "position"}),
         picker("Alignment", Geometry::towerAlignmentKey, rawValue(Geometry::defaultTowerAlignment),
                {PickerOption{"Center", rawValue(HoverTowerAlignment::center)},
                 PickerOption{"Start", rawValue(HoverTowerAlignment::start)},
                 PickerOption{"End", rawValue(HoverTowerAlignment::end)},
                 PickerOption{"Center on first column",
                              rawValue(HoverTowerAlignment::centerFirstColumn)}},
                "Aligns the panel against the item that opened it.",
                {"alignment", "align", "anchor", "flush", "placement", "position"})}};
}

// How the cells fill the grid and in what order.
SettingsSection gridSection(const std::vector<std::string>& sortedOrders) {
    using Geometry = HoverTowerGeometry;
    // The conditions name a key and the tokens that satisfy it, so they have to use the same key
    // and rawValue() text as the row they depend on. "Previews per row" hangs on the fill token
    // for along, which is also the default fill. Its default is an integer, cast because sliders
    // work in doubles; fromBag() rounds the stored number back to a whole one.
    return SettingsSection{
        "Grid",
        {picker("Fill direction", Geometry::gridFillKey, rawValue(Geometry::defaultGridFill),
                {PickerOption{"Along the bar first", rawValue(HoverTowerGridFill::along)},
                 PickerOption{"Auto (square)", rawValue(HoverTowerGridFill::automatic)},
                 PickerOption{"Away from the bar first", rawValue(HoverTowerGridFill::away)}},
                "Sets which way the panel fills before it wraps.",
                {"fill", "direction", "grid", "rows", "columns", "wrap", "auto"}),
         slider("Previews per row", Geometry::lineCapKey, Geometry::lineCapRange.lower,
                Geometry::lineCapRange.upper, 1, static_cast<double>(Geometry::defaultLineCap),
                std::nullopt, "How many previews fill one row before the panel wraps.",
                {"previews", "row", "count", "line", "grid", "cap"},
                SettingsCondition(std::string(Geometry::gridFillKey),
                                  {rawValue(HoverTowerGridFill::along)})),
         picker("Row alignment", Geometry::lineAlignmentKey,
                rawValue(Geometry::defaultLineAlignment), alignmentOptions(),
                "Aligns a row that does not fill its width.",
                {"row", "line", "alignment", "align", "partial", "grid"}),
         picker("Sort windows", Geometry::towerOrderKey, rawValue(Geometry::defaultChildOrder),
                {PickerOption{"Unsorted", rawValue(HoverTowerChildOrder::none)},
                 PickerOption{"By age", rawValue(HoverTowerChildOrder::age)},
                 PickerOption{"By window name", rawValue(HoverTowerChildOrder::windowName)},
                 PickerOption{"By app name", rawValue(HoverTowerChildOrder::appName)}},
                "Orders the windows inside the panel.",
                {"sort", "order", "windows", "age", "name", "app"}),
         picker("Direction", Geometry::towerOrderDirectionKey,
                rawValue(Geometry::defaultOrderDirection),
                {PickerOption{"Ascending", rawValue(HoverTowerOrderDirection::ascending)},
                 PickerOption{"Descending", rawValue(HoverTowerOrderDirection::descending)}},
                "Sets which way the panel grows from the bar.",
                {"direction", "ascending", "descending", "sort", "order"},
                SettingsCondition(std::string(Geometry::towerOrderKey), sortedOrders))}};
}

// Towers opened from a tower's own cells.
SettingsSection nestingSection() {
    using Geometry = HoverTowerGeometry;
    // As in the other pickers, the first string of an option is its title and the second the token
    // that gets stored. Titles can be reworded freely, but a token has to stay readable by
    // parseHoverTowerNestedOpen, or the stored choice falls back to opening beside.
    return SettingsSection{
        "Nesting",
        {picker(
            "An entry with its own contents", Geometry::nestedOpenKey,
            rawValue(Geometry::defaultNestedOpen),
            {PickerOption{"Opens beside, on a rest", rawValue(HoverTowerNestedOpen::beside)},
             PickerOption{"Opens in place, on a click", rawValue(HoverTowerNestedOpen::inPlace)}},
            "Sets how an entry that holds its own contents reveals them.",
            {"nested", "nesting", "folder", "entry", "contents", "beside", "column", "rest",
             "drill"})}};
}

// What a cell shows of its window.
SettingsSection previewsSection(const Options& aspects,
                                const std::vector<std::string>& fixedAspects) {
    using Geometry = HoverTowerGeometry;
    // Both lists come from settingsPage(), which derives the second from the first, so the
    // condition on "Preview alignment" cannot name an aspect the picker lacks. The picker receives
    // a copy of the options. Its default is spelled as screenToken rather than taken from
    // defaultPreviewAspect(), so a change to that default has to be made in both places.
    return SettingsSection{
        "Previews",
        {slider("Preview size", Geometry::previewScaleKey, Geometry::previewScaleRange.lower,
                Geometry::previewScaleRange.upper, 0.1, Geometry::defaultPreviewScale, "x",
                "Scales the preview image. Captions keep their size.",
                {"preview", "size", "scale", "thumbnail", "zoom"}),
         picker("Preview aspect", Geometry::previewAspectKey,
                std::string(HoverTowerPreviewAspect::screenToken), aspects,
                "Sets the shape each preview draws at.",
                {"preview", "aspect", "ratio", "shape", "uniform", "crop"}),
         slider("Scroll speed", Geometry::marqueeSpeedKey, Geometry::marqueeSpeedRange.lower,
                Geometry::marqueeSpeedRange.upper, 0.25, Geometry::defaultMarqueeSpeed, "x",
                "How fast a long title scrolls on hover.",
                {"scroll", "speed", "marquee", "title", "caption", "pan"}),
         picker("Preview alignment", Geometry::previewAlignmentKey,
                rawValue(Geometry::defaultPreviewAlignment), alignmentOptions(),
                "Aligns a preview inside its own cell.",
                {"preview", "alignment", "align", "start", "end", "position"},
                SettingsCondition(std::string(Geometry::previewAspectKey), fixedAspects))}};
}

// When the panel opens and closes.
SettingsSection timingSection() {
    using Timing = HoverTowerTiming;
    // Keys, bounds and defaults come from HoverTowerTiming, in milliseconds, and are cast because
    // sliders work in doubles. Only the steps are set here: 50 for the three delays and 250 for
    // the re-entry window. These rows have no condition, as each delay applies whatever the others
    // are set to.
    return SettingsSection{
        "Timing",
        {slider("Open delay", Timing::openDwellKey,
                static_cast<double>(Timing::openDwellRange.lower),
                static_cast<double>(Timing::openDwellRange.upper), 50,
                static_cast<double>(Timing::defaultOpenDwellMilliseconds), "ms",
                "Waits this long before the panel opens.",
                {"open", "dwell", "cold", "hover", "delay", "timing"}),
         slider("Swap delay", Timing::swapDwellKey,
                static_cast<double>(Timing::swapDwellRange.lower),
                static_cast<double>(Timing::swapDwellRange.upper), 50,
                static_cast<double>(Timing::defaultSwapDwellMilliseconds), "ms",
                "Waits this long before the panel swaps to another item.",
                {"swap", "warm", "switch", "dwell", "delay", "timing"}),
         slider("Close delay", Timing::graceKey, static_cast<double>(Timing::graceRange.lower),
                static_cast<double>(Timing::graceRange.upper), 50,
                static_cast<double>(Timing::defaultGraceMilliseconds), "ms",
                "Waits this long before the panel closes.",
                {"close", "grace", "dismiss", "delay", "timing"}),
         slider("Re-entry window", Timing::reentryWindowKey,
                static_cast<double>(Timing::reentryWindowRange.lower),
                static_cast<double>(Timing::reentryWindowRange.upper), 250,
                static_cast<double>(Timing::defaultReentryWindowMilliseconds), "ms",
                "Reopens the panel instantly within this window.",
                {"re-entry", "reentry", "warm", "warmth", "window", "timing"})}};
}

} // namespace

// The strategy is created even when the manifest declares only itemSource, so strategy() is never
// null after construction. The flag changes nothing but the list of declared contributions;
// activate() does not look at it.
HoverTowerExtension::HoverTowerExtension(std::string id, bool declaresExpansion)
    : manifest_(builtInSourceManifest(
          std::move(id), "Window Switcher", "The bundled panel of an item's windows.",
          declaresExpansion ? std::vector<ContributionKind>{ContributionKind::expansionStrategy,
                                                            ContributionKind::settingsPane}
                            : std::vector<ContributionKind>{ContributionKind::itemSource})),
      strategy_(std::make_shared<HoverTowerStrategy>()) {}

// The context must not be null, since it is used at once. The registry gets the same strategy
// instance that strategy() returns, while the page is built for this call and not kept. The
// context itself is not stored in the extension.
void HoverTowerExtension::activate(std::shared_ptr<ExtensionContext> context) {
    platform::assertMainThread("HoverTowerExtension.activate");
    // The context keeps both registrations until the loader tears it down.
    (void)context->expansion()->registerStrategy(strategy_);
    (void)context->settingsPane()->registerPage(settingsPage());
}

// Builds the page anew on each call from constants and the manifest identifier, so it holds the
// defaults and not the user's current values. The lists for the conditions are made first because
// the sections below take them as arguments.
SettingsPage HoverTowerExtension::settingsPage() const {
    platform::assertMainThread("HoverTowerExtension.settingsPage");

    // The values, not the titles, are what HoverTowerPreviewAspect::parse later reads from the
    // bag. For the three ratios title and value are the same text, so rewording such a title means
    // leaving its value alone.
    Options aspects{PickerOption{"Screen", std::string(HoverTowerPreviewAspect::screenToken)},
                    PickerOption{"Auto (window)", std::string(HoverTowerPreviewAspect::autoToken)},
                    PickerOption{"16:9", "16:9"}, PickerOption{"16:10", "16:10"},
                    PickerOption{"1:1", "1:1"}};
    // The rows that only matter for a sorted tower, or for previews of a fixed shape.
    std::vector<std::string> sortedOrders;
    // Collects "age", "window-name" and "app-name", the orders under which the "Direction" row is
    // of use. Going through the full list means an order added there shows the row without a
    // change here.
    for (HoverTowerChildOrder order : allHoverTowerChildOrders()) {
        if (order != HoverTowerChildOrder::none) {
            sortedOrders.push_back(rawValue(order));
        }
    }
    std::vector<std::string> fixedAspects;
    // Drops only the automatic aspect, leaving the screen token, "16:9", "16:10" and "1:1". A
    // ratio added to the options above is therefore counted as a fixed shape by itself.
    for (const auto& option : aspects) {
        if (option.value != HoverTowerPreviewAspect::autoToken) {
            fixedAspects.push_back(option.value);
        }
    }

    // The page identifier follows the manifest and not builtInID, so an extension built under
    // another identifier gets a page identifier of its own.
    return SettingsPage{manifest_.id + ".settings",
                        "Window Switcher",
                        {placementSection(), gridSection(sortedOrders), nestingSection(),
                         previewsSection(aspects, fixedAspects), timingSection()},
                        {}};
}

// The constant is a string_view, which does not convert to std::string implicitly, hence the
// explicit copy.
std::shared_ptr<HoverTowerExtension> makeHoverTowerExtension() {
    return std::make_shared<HoverTowerExtension>(std::string(HoverTowerExtension::builtInID), true);
}

} // namespace vorlane
