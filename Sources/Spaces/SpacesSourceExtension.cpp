// Building and registering the Space switcher.
#include "Sources/Spaces/SpacesSourceExtension.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Model/HostServiceKeys.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/BuiltInManifest.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Decorations/SpaceBandDecoration.h"
#include "Sources/Grouping/BySpaceGroupingStrategy.h"
#include "Sources/Grouping/GroupsProducer.h"
#include "Sources/Spaces/SpaceMembersUpstream.h"
#include "Sources/Spaces/SpacesSource.h"

#include <utility>

namespace vorlane {

namespace {

ExtensionManifest spacesManifest(std::string id) {
    return builtInSourceManifest(std::move(id), "Desktops", "The bundled desktops switcher source.",
                                 {ContributionKind::itemSource, ContributionKind::inputBinding,
                                  ContributionKind::gestureBinding,
                                  ContributionKind::itemDecoration,
                                  ContributionKind::settingsPane});
}

} // namespace

SpacesSourceExtension::SpacesSourceExtension(std::string id, std::string sourceID)
    : manifest_(spacesManifest(std::move(id))), sourceID_(std::move(sourceID)) {}

void SpacesSourceExtension::activate(std::shared_ptr<ExtensionContext> context) {
    platform::assertMainThread("SpacesSourceExtension.activate");
    auto spaces = requireHostService<SpaceService, SpacesSourceActivationError>(
        *context, HostServiceKeys::spaces);
    auto windows = requireHostService<WindowService, SpacesSourceActivationError>(
        *context, HostServiceKeys::windows);
    // Without settings the defaults hold: relational layout, full-screen windows at their homes.
    auto settings =
        hostServiceAs<SettingsReader>(context->service(std::string(HostServiceKeys::settings)));
    const std::shared_ptr<SourceRegistration> registry = context->sources();

    auto source = SpacesSource::create(sourceID_, spaces, windows, settings);
    source->registerIn(registry);

    const std::string producerID = sourceID_ + ".by-space";
    auto upstream =
        std::make_shared<SpaceMembersUpstream>(spaces, windows, settings, registry, producerID);
    auto strategy = std::make_shared<BySpaceGroupingStrategy>(
        "app.vorlane.groups.by-space", std::string(SpaceMembersUpstream::membershipTraitPrefix),
        std::string(spacesAfterSectionAffinity), SpacesSource::switchRequest(spaces));
    auto producer = std::make_shared<GroupsProducer>(
        producerID, std::move(upstream), std::vector<std::shared_ptr<GroupingStrategy>>{strategy},
        nullptr);
    (void)registry->registerSource(std::move(producer));

    (void)context->inputBindings()->registerBindings({InputBinding{
        PointerButton::primary, ModifierSet{}, std::string(CapabilityKeys::activate),
        ItemFilter{.capabilityKeys = TextSet{std::string(CapabilityKeys::expandable)}}}});
    (void)context->contribute(Contribution::itemDecoration(std::make_shared<SpaceBandDecoration>(
        manifest_.id + ".band", SpaceBandDecoration::defaultBand())));
    (void)context->gestureBindings()->registerBindings(SpacesSource::gestureBindings());
    (void)context->settingsPane()->registerPage(settingsPage());
}

SettingsPage SpacesSourceExtension::settingsPage() const {
    SettingsPicker layout{
        "Desktop preview layout",
        {"spaces", "preview", "layout", "fixed", "relational", "bracket", "current", "arrange",
         "placement"},
        {PickerOption{"Relational", "relational"}, PickerOption{"Fixed", "fixed"}},
        "relational",
        "Arranges the desktop previews around the current one, or in a fixed order.",
        std::nullopt,
        SettingsBinding{std::string(SpacesSource::spacePreviewLayoutKey), std::nullopt}};
    SettingsToggle everywhere{
        "Show full screen apps on every bar",
        {"fullscreen", "full-screen", "strip", "every", "bar", "pin", "jump", "spaces"},
        "Shows a full screen app on every desktop's bar, not only its own.",
        false,
        std::nullopt,
        SettingsBinding{std::string(SpacesSource::showFullscreenEverywhereKey), std::nullopt}};
    SettingsToggle scroll{
        "Switch desktops on scroll",
        {"scroll", "switch", "space", "background", "cycle", "direction", "natural"},
        "A scroll over the bar's empty background (not on any item) switches to the next or "
        "previous "
        "desktop. Which direction is next is set once for every scroll, by Natural scroll "
        "direction "
        "in Behavior > Grouping's Interactions section.",
        true,
        std::nullopt,
        SettingsBinding{std::string(SpacesSource::switchSpacesOnScrollKey), std::nullopt}};
    return SettingsPage{manifest_.id + ".settings",
                        manifest_.name,
                        {SettingsSection{"Desktop previews",
                                         {SettingsRow::picker(std::move(layout)),
                                          SettingsRow::toggle(std::move(everywhere))}},
                         SettingsSection{"Interaction", {SettingsRow::toggle(std::move(scroll))}}},
                        {}};
}

std::vector<std::string> SpacesSourceExtension::sectionTargets() {
    return {std::string(spacesBeforeSectionAffinity), std::string(spacesAfterSectionAffinity)};
}

} // namespace vorlane
