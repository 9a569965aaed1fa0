// What the part coverage check reads of the catalog's answers and of the files the format
// writes: the member names a stored configuration holds under "config" (and under its
// "chrome"), the members a list of carried values walks, a resolution as its KEY line names it,
// a part's words as the identity search reads them, and the destinations whose part is not the
// one their rows make. Pure: no bar, no store.
#pragma once

#include "Engine/Configuration/PresetEnvelope.h"
#include "Hosting/Settings/SettingsRenderedDestination.h"
#include "Hosting/SharedConfiguration/SharedConfigCarriedValue.h"
#include "Hosting/SharedConfiguration/SharedConfigPart.h"
#include "Hosting/SharedConfiguration/SharedConfigResolution.h"

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes::partcoverage {

// The members builds before the bar-state file wrote under "config" and the format no longer
// carries.
const std::vector<std::string>& identityMemberNames();

// The member names of the "config" object of stored configuration bytes, a package read through
// its configuration entry (as it stands when that cannot be taken out); empty when the bytes are
// no JSON object or hold no "config" object.
std::set<std::string> configMemberNames(std::span<const std::uint8_t> bytes);

// The member names of the "chrome" object inside "config" of the envelope as the format exports
// it with no part lists; empty when the export throws or the object is missing.
std::set<std::string> chromeMemberNames(const PresetEnvelope& envelope);

// The "config" members the carried values walk: of every path beginning "config.", what follows
// up to its first "." or "[" (the whole rest when neither follows). Other paths walk nothing.
std::set<std::string> walkedConfigMembers(const std::vector<SharedConfigCarriedValue>& values);

// "part:<id> \"<title>\"" (the first part with the id, the id itself when none has it),
// "class:<class>", "CONTESTED:<id>|<id>..." or "UNRESOLVED".
std::string resolutionText(const SharedConfigResolution& resolution,
                           const std::vector<SharedConfigPart>& parts);

// A part's id, title and parent title (empty when absent), then the extension id and key of
// every field in order.
std::vector<std::string> partWords(const SharedConfigPart& part);

// The ids of the destinations whose rows bind fields but that have not exactly one part of their
// id, carrying their title, parent title and exactly those fields, and of the destinations that
// bind nothing yet have a part; then the ids of parts no destination has, in part order.
std::vector<std::string>
mismatchedDestinations(const std::vector<SettingsRenderedDestination>& destinations,
                       const std::vector<SharedConfigPart>& parts);

// The names sorted and joined with ",".
std::string joinedNames(const std::set<std::string>& names);

} // namespace vorlane::probes::partcoverage
