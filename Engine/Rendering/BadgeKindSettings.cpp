// Per-kind badge settings keys and the rows that edit them; every row binds its key in the
// settings of the extension that registered the kind.
#include "Engine/Rendering/BadgeKindSettings.h"

#include <utility>

namespace vorlane {

namespace {

// Builds settings keys by putting a fixed prefix before a kind, and makes the content, colour and
// visibility rows that are bound to those keys. The rows and keys() form their text through the
// same helper, so both give the same key for the same kind. Sections are put together from the
// content and colour row builders. No state is kept between calls, so everything follows from the
// descriptor passed in.
std::string prefixed(std::string_view prefix, std::string_view kind) {
    std::string key(prefix);
    key.append(kind);
    return key;
}

SettingsBinding binding(std::string key, const BadgeKindDescriptor& descriptor) {
    return SettingsBinding{std::move(key), descriptor.extensionID};
}

// The label each look has in the content picker.
const char* optionLabel(BadgeLook look) {
    switch (look) {
    case BadgeLook::value:
        return "Value";
    case BadgeLook::dot:
        return "Dot";
    case BadgeLook::picture:
        return "Picture";
    }
    // Reached only for a value outside the three enumerators, which then gets an empty label.
    return "";
}

} // namespace

std::string BadgeKindSettings::contentKey(std::string_view kind) {
    return prefixed(contentKeyPrefix, kind);
}

std::string BadgeKindSettings::colorKey(std::string_view kind) {
    return prefixed(colorKeyPrefix, kind);
}

std::string BadgeKindSettings::cornerKey(std::string_view kind) {
    return prefixed(cornerKeyPrefix, kind);
}

std::string BadgeKindSettings::visibilityKey(std::string_view kind) {
    return prefixed(visibilityKeyPrefix, kind);
}

std::vector<std::string> BadgeKindSettings::keys(std::string_view kind) {
    std::vector<std::string> keys;
    // Follows the order of configKeyPrefixes: kind "unread" gives "badge-look.unread",
    // "badge-color.unread", "badge-corner.unread" and "badge-visible.unread".
    for (const auto prefix : configKeyPrefixes) {
        keys.push_back(prefixed(prefix, kind));
    }
    return keys;
}

SettingsRow BadgeKindSettings::contentRow(const BadgeKindDescriptor& descriptor) {
    // Added before the loop and without asking permittedLooks, so the default value has an option
    // even for a kind that permits no look.
    std::vector<PickerOption> options{{"Automatic", std::string(automaticToken)}};
    for (const auto look : allBadgeLooks()) {
        if (descriptor.permittedLooks.permits(look)) {
            // The label is only for display; the option's value is the look's own text, so
            // rewording a label leaves stored choices readable.
            options.push_back(PickerOption{optionLabel(look), toString(look)});
        }
    }
    return SettingsRow::picker(SettingsPicker{
        "Content",
        {descriptor.label, "badge", "content", "show", "look", "dot", "value", "picture"},
        std::move(options),
        std::string(automaticToken),
        "Sets what this badge shows. Automatic follows the choice on Badges.",
        std::nullopt,
        binding(contentKey(descriptor.kind), descriptor),
    });
}

SettingsRow BadgeKindSettings::colorRow(const BadgeKindDescriptor& descriptor) {
    return SettingsRow::color(SettingsColor{
        "Color",
        {descriptor.label, "badge", "color", "tint"},
        descriptor.defaultTint,
        "Tints this badge.",
        std::nullopt,
        binding(colorKey(descriptor.kind), descriptor),
    });
}

SettingsRow BadgeKindSettings::visibilityRow(const BadgeKindDescriptor& descriptor) {
    // defaultVisible has to agree with BadgeVisibilityPolicy::draws, which treats an unset key as
    // drawn. Changing only one of them would make the toggle show a state that drawing does not
    // follow.
    return SettingsRow::toggle(SettingsToggle{
        descriptor.label,
        {"badge", "show", "hide", "off", "visibility"},
        "Draws this badge on an item that has something to report.",
        defaultVisible,
        std::nullopt,
        binding(visibilityKey(descriptor.kind), descriptor),
    });
}

std::vector<SettingsSection>
BadgeKindSettings::producerSections(const std::vector<BadgeKindDescriptor>& descriptors) {
    std::vector<SettingsSection> sections;
    sections.reserve(descriptors.size());
    // Input order is kept and nothing is merged: two descriptors with the same label give two
    // sections.
    for (const auto& descriptor : descriptors) {
        sections.push_back(
            SettingsSection{descriptor.label, {contentRow(descriptor), colorRow(descriptor)}});
    }
    return sections;
}

} // namespace vorlane
