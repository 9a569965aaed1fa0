// The four per-kind settings of a badge kind (look, colour, corner, visibility): their keys in
// the settings of the extension that registered the kind, and the rows that edit them.
#pragma once

#include "Engine/Configuration/SettingsRow.h"
#include "Engine/Configuration/SettingsSection.h"
#include "Engine/Contributions/BadgeKindDescriptor.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

class BadgeKindSettings final {
public:
    BadgeKindSettings() = delete;

    // Followed by the kind, unchanged: the look ("automatic", "value", "dot" or "picture"),
    // the colour's settings token, the placement token, and "true" or "false".
    static constexpr std::string_view contentKeyPrefix = "badge-look.";
    static constexpr std::string_view colorKeyPrefix = "badge-color.";
    static constexpr std::string_view cornerKeyPrefix = "badge-corner.";
    static constexpr std::string_view visibilityKeyPrefix = "badge-visible.";
    // The four prefixes in the order above.
    static constexpr std::array<std::string_view, 4> configKeyPrefixes{
        contentKeyPrefix, colorKeyPrefix, cornerKeyPrefix, visibilityKeyPrefix};

    // The content value that follows the bar-wide choice.
    static constexpr std::string_view automaticToken = "automatic";
    static constexpr bool defaultVisible = true;

    static std::string contentKey(std::string_view kind);
    static std::string colorKey(std::string_view kind);
    static std::string cornerKey(std::string_view kind);
    static std::string visibilityKey(std::string_view kind);
    // The four keys in the order of the prefixes.
    static std::vector<std::string> keys(std::string_view kind);

    // A "Content" picker: Automatic, then Value, Dot and Picture as far as the kind permits them,
    // in that order; defaults to automatic.
    static SettingsRow contentRow(const BadgeKindDescriptor& descriptor);
    // A "Color" row defaulting to the kind's default tint.
    static SettingsRow colorRow(const BadgeKindDescriptor& descriptor);
    // A toggle labelled with the kind's label, on by default.
    static SettingsRow visibilityRow(const BadgeKindDescriptor& descriptor);
    // One section per kind, titled with its label, holding its content and colour rows; the
    // visibility toggle lives on the Badges page instead.
    static std::vector<SettingsSection>
    producerSections(const std::vector<BadgeKindDescriptor>& descriptors);
};

} // namespace vorlane
