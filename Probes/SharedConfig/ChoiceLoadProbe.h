// The choice load check: a file whose behaviour choices differ from the recipient's own loads
// onto the file's cases, never two cases at once, and a load with one part left out keeps the
// recipient's own case under that part.
#pragma once

#include "Hosting/Settings/SettingsField.h"
#include "Hosting/SharedConfiguration/SharedConfigCarriedValues.h"
#include "Hosting/SharedConfiguration/SharedConfigPart.h"
#include "Probes/Kit/ProbeRun.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {

// A chrome member's value as its case, "<none>" when it names no single case.
std::string caseTextOf(const nlohmann::json& value);

// The fields that write the file's choices, each once at its first place in `carried`, with
// the choices each writes (ascending).
struct ChoiceField {
    SettingsField field;
    std::vector<std::string> members;
    bool operator==(const ChoiceField&) const = default;
};
std::vector<ChoiceField>
fieldsBindingChoices(const std::vector<SharedConfigCarriedValues::CarriedChromeKey>& carried,
                     const std::map<std::string, nlohmann::json>& choices);

// Of a field's members, those whose live case differs from the file's, compared as case texts
// ("<none>" for a value naming no single case, or a member missing).
std::vector<std::string> movedMembers(const std::vector<std::string>& members,
                                      const std::map<std::string, nlohmann::json>& fileChoices,
                                      const std::map<std::string, nlohmann::json>& live);

// The first part, in catalog order, whose fields hold one of `fields`; none when none does.
std::optional<SharedConfigPart> partLeftOut(const std::vector<SharedConfigPart>& parts,
                                            const std::vector<SettingsField>& fields);

void runChoiceLoadProbe(const ProbeRun& run);

} // namespace vorlane::probes
