// The "Regions" extension: its manifest, its page and the justify tokens.
#include "Strategies/Layout/FlexLayoutManagerExtension.h"

#include "Engine/Resolution/SectionOrderBagKeys.h"
#include "Platform/Json/RawTextTable.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/BuiltInManifest.h"

#include <utility>

namespace vorlane {

namespace {

// Builds the settings page for the section order and the bar's alignment, and hands it to the host
// on activation. The alignment picker pairs a label from one table with a token from the other,
// and mainAlign turns such a token back into an alignment, so one token table serves both
// directions. The order of justifyOptions is the order in which the picker receives its options.
const platform::RawTextTable<MainAlign>& tokenTable() {
    // A function-local static: built on the first call and shared by later ones.
    static const platform::RawTextTable<MainAlign> table("MainAlign",
                                                         {{MainAlign::start, "start"},
                                                          {MainAlign::center, "center"},
                                                          {MainAlign::end, "end"},
                                                          {MainAlign::space, "spaced"}});
    return table;
}

// Labels for display. mainAlign does not look here, so rewording a label leaves stored tokens
// readable. The page asks both tables for each option, so an alignment added to one needs an entry
// in the other.
const platform::RawTextTable<MainAlign>& displayTable() {
    static const platform::RawTextTable<MainAlign> table("MainAlign",
                                                         {{MainAlign::start, "Start"},
                                                          {MainAlign::center, "Center"},
                                                          {MainAlign::end, "End"},
                                                          {MainAlign::space, "Spaced"}});
    return table;
}

} // namespace

// An alignment left out here is missing from the picker, even though mainAlign would still accept
// its token.
const std::vector<MainAlign>& FlexLayoutManagerExtension::justifyOptions() {
    static const std::vector<MainAlign> options{MainAlign::start, MainAlign::center, MainAlign::end,
                                                MainAlign::space};
    return options;
}

FlexLayoutManagerExtension::FlexLayoutManagerExtension(std::string id)
    : manifest_(builtInSourceManifest(std::move(id), "Regions", "The bundled flex layout manager.",
                                      {ContributionKind::settingsPane})) {}

// The page is built afresh on each call. The context must not be null and is used only during the
// call.
void FlexLayoutManagerExtension::activate(std::shared_ptr<ExtensionContext> context) {
    platform::assertMainThread("FlexLayoutManagerExtension.activate");
    (void)context->settingsPane()->registerPage(settingsPage());
}

SettingsPage FlexLayoutManagerExtension::settingsPage() const {
    SettingsList order;
    order.key = std::string(sectionOverviewViewKey);
    order.label = "Bar regions";
    order.keywords = {"section", "sections", "order", "reorder", "arrange", "move", "reset"};
    order.caption = "Drag to reorder, and the bar follows as you drop. A region that compacts "
                    "gives up spacing when the bar runs out of room.";
    order.reorders = true;
    order.toggleLabel = "Compact this section";
    order.toggleColumnTitle = "Compacts";
    order.toggleHelp =
        "Let this section give up spacing and icon size when the bar runs out of room.";
    order.action = SettingsListAction{"Reset to Default Order",
                                      "Return the sections to the default arrangement."};
    // The list is bound to two keys, the order and the protected sections, while the picker below
    // has a single binding.
    order.bindings = {
        SettingsBinding{std::string(SectionOrderBagKeys::sectionOrder), std::nullopt},
        SettingsBinding{std::string(SectionOrderBagKeys::protectedSections), std::nullopt}};

    std::vector<PickerOption> options;
    // MainAlign::space, for example, becomes the label "Spaced" with the token "spaced".
    for (MainAlign align : justifyOptions()) {
        options.push_back(PickerOption{displayName(align), token(align)});
    }
    // The default is passed as a token, "center", so it matches one of the options and agrees with
    // what mainAlign returns when nothing is stored.
    SettingsPicker alignment{std::string(justifyConfigLabel),
                             {"align", "justify", "distribute", "center", "spacing"},
                             std::move(options),
                             token(justifyDefault),
                             "Distributes the sections along the bar.",
                             std::nullopt,
                             SettingsBinding{std::string(justifyConfigKey), std::nullopt}};

    // With the manifest identifier "app.vorlane.layout.flex" the page's identifier is
    // "app.vorlane.layout.flex.settings". The list and the picker are moved in, so neither may be
    // read after this.
    return SettingsPage{manifest_.id + ".settings",
                        "Regions",
                        {SettingsSection{"Order", {SettingsRow::list(std::move(order))}},
                         SettingsSection{"Alignment", {SettingsRow::picker(std::move(alignment))}}},
                        {}};
}

const std::string& FlexLayoutManagerExtension::token(MainAlign align) {
    return tokenTable().toString(align);
}

const std::string& FlexLayoutManagerExtension::displayName(MainAlign align) {
    return displayTable().toString(align);
}

// "end" gives MainAlign::end; "End" is a label and no token, so it gives center, as does a missing
// value.
MainAlign FlexLayoutManagerExtension::mainAlign(const std::optional<std::string>& text) {
    platform::assertMainThread("FlexLayoutManagerExtension.mainAlign");
    if (!text) {
        return justifyDefault;
    }
    return tokenTable().parse(*text).value_or(justifyDefault);
}

std::shared_ptr<FlexLayoutManagerExtension> makeFlexLayoutManagerExtension() {
    return std::make_shared<FlexLayoutManagerExtension>(
        std::string(FlexLayoutManagerExtension::builtInID));
}

} // namespace vorlane
