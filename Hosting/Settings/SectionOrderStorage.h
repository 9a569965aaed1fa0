// How the bar's section order is kept in the flex layout's settings bag: a JSON array of
// affinities stored as text under "sectionOrder" (the protected sections use the same form under
// "protectedSections"), the placement schema version as an integer beside it, and what an
// imported bag contributes of both.
#pragma once

#include "Engine/Configuration/SettingsBag.h"
#include "Engine/Resolution/SectionModel.h"
#include "Engine/Resolution/SectionOrderBagKeys.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::SectionOrderStorage {

inline constexpr std::string_view sectionOrderKey = SectionOrderBagKeys::sectionOrder;
inline constexpr std::string_view protectedSectionsKey = SectionOrderBagKeys::protectedSections;
inline constexpr std::string_view placementSchemaVersionKey = "placementSchemaVersion";

// The affinities as a compact JSON array of strings: ["launchers","primary"]; "[]" when an
// affinity is not valid UTF-8 and cannot be written.
std::string encode(const std::vector<std::string>& affinities);
// A JSON array of strings and nothing else; any other text gives nullopt.
std::optional<std::vector<std::string>> decode(std::string_view text);

// The decoded text under "sectionOrder"; nullopt when there is none, when it is not a text value
// or when it does not decode.
std::optional<std::vector<std::string>> order(const SettingsBag& bag);
// The affinities under "protectedSections", read the same way.
std::optional<std::vector<std::string>> protectedSections(const SettingsBag& bag);

// The bag after the user protects a section (`compacts` false) or lets it compact again: the
// protected affinities stored sorted ascending under "protectedSections", the key removed once
// none is left. A stored list that does not decode counts as empty. The protection belongs to
// the configuration like the order itself, so whoever stores this bag saves the configuration
// as it does after an order edit; otherwise the choice is lost at the next launch.
SettingsBag withProtection(const SettingsBag& bag, const std::string& affinity, bool compacts);

// The integer under "placementSchemaVersion"; any other kind (a double too) gives nullopt.
std::optional<std::int64_t> version(const SettingsBag& bag);
std::optional<std::int64_t> adoptedVersion(const SettingsBag& importedBag);

// The imported bag's stored order (an empty one too); without one, the imported model's
// sections when it has at least two; otherwise nullopt.
std::optional<std::vector<std::string>> adoptedOrder(const SettingsBag& importedBag,
                                                     const SectionModel& importedModel);

} // namespace vorlane::SectionOrderStorage
