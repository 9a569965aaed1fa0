// The "Manual Groups" extension: the group marking, its page and the readers of its settings.
#include "Hosting/Interaction/GroupMembershipExtension.h"

#include "Engine/Extensions/Contribution.h"
#include "Hosting/Interaction/GroupDwellGate.h"
#include "Hosting/Interaction/GroupMembershipDecoration.h"
#include "Hosting/Interaction/InteractionBindings.h"
#include "Platform/Numbers/Clamp.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace vorlane {

namespace {

ExtensionManifest membershipManifest(std::string id) {
    ExtensionManifest manifest;
    manifest.id = std::move(id);
    manifest.name = "Manual Groups";
    manifest.summary = "Draws the group-membership marking and lists the saved user groups.";
    manifest.contributes = {ContributionKind::itemDecoration, ContributionKind::settingsPane};
    manifest.minimumHostVersion = SemanticVersion{1, 0, 0};
    manifest.version = SemanticVersion{1, 0, 0};
    manifest.userMayDisable = true;
    manifest.strings.en = {{"title", "Manual Groups"}};
    return manifest;
}

double secondsOr(const std::optional<std::string>& stored, double fallback, double lower,
                 double upper) {
    if (!stored) {
        return fallback;
    }
    const auto parsed = platform::parseCFloatingPoint(*stored);
    if (!parsed || !std::isfinite(*parsed)) {
        return fallback;
    }
    return platform::clampToBand(*parsed, lower, upper);
}

SettingsBinding own(std::string_view key) {
    return SettingsBinding{std::string(key), std::nullopt};
}

// The three choices of a binding cell, the shipped one first and the other two in table order.
std::vector<PickerOption> bindingOptions(InteractionAction shipped) {
    platform::assertMainThread("GroupMembershipExtension.bindingOptions");
    const PickerOption activate{"Activate", "activate"};
    const PickerOption cycle{"Cycle", "cycle"};
    const PickerOption nothing{"Do Nothing", std::string(InteractionActionCoding::doNothingToken)};
    if (shipped == InteractionAction::cycle) {
        return {cycle, activate, nothing};
    }
    return {activate, cycle, nothing};
}

SettingsPicker bindingCell(std::string label, InteractionScope scope, InteractionVector vector,
                           std::vector<std::string> keywords) {
    const auto shipped = InteractionBindings::standard().action(scope, vector);
    const InteractionAction shippedAction = shipped.value_or(InteractionAction::activate);
    return SettingsPicker{std::move(label),
                          std::move(keywords),
                          bindingOptions(shippedAction),
                          InteractionActionCoding::encode(shipped),
                          std::nullopt,
                          std::nullopt,
                          own(*InteractionBindings::settingsKey(scope, vector))};
}

} // namespace

GroupMembershipExtension::GroupMembershipExtension(
    std::string id, std::shared_ptr<GroupAppearanceRegistry> appearance)
    : manifest_(membershipManifest(std::move(id))), appearance_(std::move(appearance)) {
    if (!appearance_) {
        throw std::invalid_argument("the group membership extension needs the look registry");
    }
}

void GroupMembershipExtension::activate(std::shared_ptr<ExtensionContext> context) {
    platform::assertMainThread("GroupMembershipExtension.activate");
    (void)context->contribute(Contribution::itemDecoration(
        std::make_shared<GroupMembershipDecoration>(manifest_.id + ".marking", appearance_)));
    (void)context->settingsPane()->registerPage(settingsPage());
}

SettingsPage GroupMembershipExtension::settingsPage() const {
    using Scope = InteractionScope;
    using Vector = InteractionVector;

    const SettingsContinuousSlider createDwell{
        std::string(createDwellConfigLabel),
        {"dwell", "hover", "debounce", "delay", "drag", "create", "new", "form", "group"},
        GroupDwellGate::permittedDwellMinimum,
        GroupDwellGate::permittedDwellMaximum,
        0.5,
        GroupDwellGate::defaultCreateDwell,
        "s",
        "How long a drag must hover a plain item before it forms a new group. Zero forms "
        "instantly.",
        std::nullopt,
        own(createDwellConfigKey)};
    const SettingsContinuousSlider joinDwell{
        std::string(joinDwellConfigLabel),
        {"dwell", "hover", "debounce", "delay", "drag", "join", "existing", "group"},
        GroupDwellGate::permittedDwellMinimum,
        GroupDwellGate::permittedDwellMaximum,
        0.5,
        GroupDwellGate::defaultJoinDwell,
        "s",
        "How long a drag must hover an existing group before it joins. Zero joins instantly.",
        std::nullopt,
        own(joinDwellConfigKey)};

    const SettingsMatrix bindings{
        "Interaction bindings",
        {"click", "scroll", "activate", "cycle", "member", "window", "group", "chrome", "ungrouped",
         "item"},
        {"Click", "Scroll"},
        {SettingsMatrixRow{
             "Member",
             {bindingCell("Click a member", Scope::child, Vector::click,
                          {"click", "activate", "cycle", "member", "window", "group"})}},
         SettingsMatrixRow{"Group",
                           {bindingCell("Click a group", Scope::container, Vector::click,
                                        {"click", "activate", "cycle", "chrome", "group"}),
                            bindingCell("Scroll a group", Scope::container, Vector::scroll,
                                        {"scroll", "cycle", "chrome", "group"})}},
         SettingsMatrixRow{"Ungrouped item",
                           {bindingCell("Click an item", Scope::topLevel, Vector::click,
                                        {"click", "activate", "cycle", "item", "window"}),
                            bindingCell("Scroll an item", Scope::topLevel, Vector::scroll,
                                        {"scroll", "cycle", "item", "window"})}}},
        "Sets what a click and a scroll do on each part of a group.",
        std::nullopt};
    const SettingsContinuousSlider sensitivity{
        "Scroll sensitivity",
        {"scroll", "sensitivity", "ticks", "wheel", "trackpad"},
        static_cast<double>(scrollSensitivityMinimum),
        static_cast<double>(scrollSensitivityMaximum),
        1.0,
        static_cast<double>(defaultScrollSensitivity),
        std::nullopt,
        "How many wheel ticks or trackpad steps a scroll action needs. Lower is more responsive.",
        std::nullopt,
        own(scrollSensitivityKey)};
    const SettingsToggle natural{
        "Natural scroll direction",
        {"scroll", "direction", "natural", "invert", "reverse", "next", "previous", "space",
         "spaces"},
        "On, scrolling toward the bar's end steps to the next window and switches to the next "
        "desktop. Off, it steps and switches backward instead.",
        naturalScrollDirectionDefault,
        std::nullopt,
        own(naturalScrollDirectionKey)};
    const SettingsContinuousSlider groupDragHold{
        std::string(groupDragHoldConfigLabel),
        {"hold", "press", "drag", "move", "whole", "group", "member", "lift"},
        permittedGroupDragHoldMinimum,
        permittedGroupDragHoldMaximum,
        0.1,
        defaultGroupDragHold,
        "s",
        "How long a press on a member must stand still before the drag carries the whole group. "
        "A quicker drag pulls that member out. Zero carries the group at once.",
        std::nullopt,
        own(groupDragHoldConfigKey)};

    SettingsList saved;
    saved.key = std::string(groupSettingsListViewKey);
    saved.label = "Saved groups";
    saved.keywords = {"group", "groups", "user group", "manual group"};
    saved.caption = "Lists every group you made, including one that renders nowhere now.";
    saved.reorders = false;
    saved.rowMenuLabel = "More actions";
    saved.emptyState = SettingsListEmptyState{"No saved groups yet.", std::nullopt};

    return SettingsPage{
        manifest_.id + ".page",
        "Manual Groups",
        {SettingsSection{"Manual",
                         {SettingsRow::continuousSlider(createDwell),
                          SettingsRow::continuousSlider(joinDwell)}},
         SettingsSection{"Interaction",
                         {SettingsRow::matrix(bindings), SettingsRow::continuousSlider(sensitivity),
                          SettingsRow::toggle(natural),
                          SettingsRow::continuousSlider(groupDragHold)}},
         SettingsSection{"Saved", {SettingsRow::list(std::move(saved))}}},
        {}};
}

double GroupMembershipExtension::createDwellSeconds(const std::optional<std::string>& stored) {
    return secondsOr(stored, GroupDwellGate::defaultCreateDwell,
                     GroupDwellGate::permittedDwellMinimum, GroupDwellGate::permittedDwellMaximum);
}

double GroupMembershipExtension::joinDwellSeconds(const std::optional<std::string>& stored) {
    return secondsOr(stored, GroupDwellGate::defaultJoinDwell,
                     GroupDwellGate::permittedDwellMinimum, GroupDwellGate::permittedDwellMaximum);
}

double GroupMembershipExtension::groupDragHoldSeconds(const std::optional<std::string>& stored) {
    return secondsOr(stored, defaultGroupDragHold, permittedGroupDragHoldMinimum,
                     permittedGroupDragHoldMaximum);
}

std::int64_t GroupMembershipExtension::scrollSensitivity(const std::optional<std::string>& stored) {
    if (!stored || stored->empty()) {
        return defaultScrollSensitivity;
    }
    std::string_view digits = *stored;
    if (digits.front() == '+') {
        digits.remove_prefix(1);
        // "+" may not be followed by another sign.
        if (!digits.empty() && digits.front() == '-') {
            return defaultScrollSensitivity;
        }
    }
    const auto parsed = platform::parseInt64(digits);
    if (!parsed) {
        return defaultScrollSensitivity;
    }
    return platform::clampToBand(*parsed, scrollSensitivityMinimum, scrollSensitivityMaximum);
}

} // namespace vorlane
