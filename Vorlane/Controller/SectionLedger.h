// The controller's keeping of the bar's sections until the shared section registry takes its
// place: the three built-in sections, the sections extensions register with their anchors, the
// section targets each item-source extension declares, the declaration gate, and the section
// model assembled from them.
#pragma once

#include "Vorlane/Controller/ControllerPorts.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// Main thread only.
class SectionLedger final : public SectionRegistering {
public:
    struct Entry {
        std::string affinity;
        std::string displayName;
        std::optional<SectionAnchor> anchor;
        std::int64_t rank = 0;
        std::optional<std::string> registrant;
        bool operator==(const Entry&) const = default;
    };
    struct Declaration {
        std::vector<std::string> targets;
        std::vector<std::string> registered;
        bool operator==(const Declaration&) const = default;
    };

    // "launchers" at the start, "primary", "widgets" at the end.
    SectionLedger();

    void registerSection(const std::string& affinity, const std::string& displayName,
                         const SectionAnchor& anchor, const std::string& extensionID) override;
    void declareTargets(const std::vector<std::string>& targets,
                        const std::string& extensionID) override;
    bool enforceDeclaration(const std::string& extensionID, ExtensionLoader& loader) override;
    void removeDeclarations(const std::string& extensionID) override;
    // The start sections, then the unanchored ones with each section anchored before or after
    // another beside it (at the end of the run when that one is missing), then the end
    // sections; each in registration order. Intake "primary". The stored order is not applied
    // yet: nothing stores one before the flex layout extension exists.
    SectionModel assemble(const std::vector<std::string>& storedOrder,
                          MainAlign justify) const override;

    const std::vector<Entry>& entries() const { return entries_; }
    std::optional<Declaration> declaration(const std::string& extensionID) const;

private:
    std::vector<Entry> entries_;
    std::map<std::string, Declaration> declarations_;
    std::int64_t nextRank_ = 3;
};

} // namespace vorlane
