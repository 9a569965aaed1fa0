// Parts of this machine's configuration, derived from its settings destinations.
#include "Hosting/SharedConfiguration/SharedConfigPartCatalog.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace vorlane {

namespace {

// The ids of the parts that bind each field, in part order, with the fields in the order first
// met.
struct BindingIndex {
    // Walks the rendered destinations into parts, each a list of distinct fields, and inverts
    // those lists into an index from field to the ids of the parts binding it. conflicts and
    // coverage both build that index: a field with several ids is a conflict in one and a
    // contested value in the other. resolve and owners need only the parts themselves.
    std::vector<SettingsField> order;
    // Holds exactly the fields in order, each with at least one id. If part A binds f and g and
    // part B binds g, f maps to A, and g to A and B.
    std::unordered_map<SettingsField, std::vector<std::string>> partIDs;

    // Expects each part to list a field once, as fields() ensures; a repeated field would enter
    // the part's id twice and look like a conflict with itself.
    explicit BindingIndex(const std::vector<SharedConfigPart>& parts) {
        for (const auto& part : parts) {
            for (const auto& field : part.fields) {
                auto [entry, inserted] = partIDs.try_emplace(field);
                if (inserted) {
                    order.push_back(field);
                }
                entry->second.push_back(part.id);
            }
        }
    }

    // Null when no part binds the field. The pointer leads into the index and is valid only while
    // the index lives.
    const std::vector<std::string>* binders(const SettingsField& field) const {
        const auto found = partIDs.find(field);
        return found == partIDs.end() ? nullptr : &found->second;
    }
};

} // namespace

std::vector<SettingsField>
SharedConfigPartCatalog::fields(const SettingsRenderedDestination& destination) {
    std::vector<SettingsField> fields;
    std::unordered_set<SettingsField> seen;
    for (const auto& owned : destination.sections) {
        for (const auto& row : owned.section.rows) {
            for (const auto& control : row.boundControls()) {
                // Extension id and key together identify a field, so the same key under two
                // extensions gives two fields.
                SettingsField field{control.binding.owner(owned.extensionID), control.binding.key};
                // The set takes a copy, which leaves the field free to be moved into the result.
                if (seen.insert(field).second) {
                    fields.push_back(std::move(field));
                }
            }
        }
    }
    return fields;
}

std::vector<SharedConfigPart>
SharedConfigPartCatalog::parts(const std::vector<SettingsRenderedDestination>& destinations) {
    std::vector<SharedConfigPart> parts;
    for (const auto& destination : destinations) {
        auto bound = fields(destination);
        if (!bound.empty()) {
            parts.push_back(SharedConfigPart{destination.id, destination.title,
                                             destination.parentTitle, std::move(bound)});
        }
    }
    return parts;
}

std::vector<SharedConfigPartConflict>
SharedConfigPartCatalog::conflicts(const std::vector<SettingsRenderedDestination>& destinations) {
    const BindingIndex index(parts(destinations));
    std::vector<SharedConfigPartConflict> conflicts;
    for (const auto& field : index.order) {
        // Cannot throw, because order and partIDs gain a field in the same step.
        const auto& ids = index.partIDs.at(field);
        if (ids.size() > 1) {
            conflicts.push_back(SharedConfigPartConflict{field, ids});
        }
    }
    return conflicts;
}

std::vector<SharedConfigCoverage>
SharedConfigPartCatalog::coverage(const std::vector<SharedConfigCarriedValue>& values,
                                  const std::vector<SharedConfigPart>& parts) {
    const BindingIndex index(parts);
    std::vector<SharedConfigCoverage> coverage;
    coverage.reserve(values.size());
    for (const auto& value : values) {
        auto resolution = value.origin.visit([&](const auto& origin) {
            using Origin = std::decay_t<decltype(origin)>;
            // Only the other kinds of origin have their field read; a NonValue passes on its class
            // without a lookup.
            if constexpr (std::is_same_v<Origin, SharedConfigCarriedValue::Origin::NonValue>) {
                return SharedConfigResolution::nonValue(origin.valueClass);
            } else {
                const auto* ids = index.binders(origin.field);
                if (ids == nullptr) {
                    return SharedConfigResolution::unresolved();
                }
                if (ids->size() == 1) {
                    return SharedConfigResolution::part(ids->front());
                }
                // No binder gives unresolved and one gives that part; several are all reported,
                // with none preferred.
                return SharedConfigResolution::contested(*ids);
            }
        });
        coverage.push_back(SharedConfigCoverage{value.path, std::move(resolution)});
    }
    return coverage;
}

// A set, so an extension bound by many parts appears once.
std::set<std::string> SharedConfigPartCatalog::owners(const std::vector<SharedConfigPart>& parts) {
    std::set<std::string> owners;
    for (const auto& part : parts) {
        for (const auto& field : part.fields) {
            owners.insert(field.extensionID);
        }
    }
    return owners;
}

SharedConfigPartResolution
SharedConfigPartCatalog::resolve(const std::vector<PresetCarriedPart>& declared,
                                 const std::vector<SharedConfigPart>& parts) {
    SharedConfigPartResolution resolution;
    for (const auto& declaration : declared) {
        const auto found = std::find_if(parts.begin(), parts.end(), [&](const auto& part) {
            return part.id == declaration.id;
        });
        if (found != parts.end()) {
            // Takes this machine's part, with its own title and fields; an unmatched declaration
            // is kept as the file gave it.
            resolution.resolved.push_back(*found);
        } else {
            resolution.unresolved.push_back(declaration);
        }
    }
    return resolution;
}

} // namespace vorlane
