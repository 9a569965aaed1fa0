// The bar's section registry as the controller reaches it, and the bar order of its sections:
// the sections anchored at the start, then the unanchored ones with each section anchored before
// or after another beside it, then those anchored at the end.
#pragma once

#include "Hosting/Interaction/SectionRegistry.h"
#include "Vorlane/Controller/ControllerPorts.h"

#include <memory>
#include <string>
#include <vector>

namespace vorlane {

// Each group in registration order; a section anchored to one that is missing closes the middle
// run. The stored order is not applied: nothing stores one before the regions settings exist.
std::vector<std::string> anchoredSectionOrder(const std::vector<SectionEntry>& entries,
                                              const std::vector<std::string>& storedOrder);

// Main thread only.
class HostedSections final : public SectionRegistering {
public:
    HostedSections();

    void registerSection(const std::string& affinity, const std::string& displayName,
                         const SectionAnchor& anchor, const std::string& extensionID) override;
    void declareTargets(const std::vector<std::string>& targets,
                        const std::string& extensionID) override;
    bool enforceDeclaration(const std::string& extensionID, ExtensionLoader& loader) override;
    void removeDeclarations(const std::string& extensionID) override;
    SectionModel assemble(const std::vector<std::string>& storedOrder,
                          MainAlign justify) const override;

    const SectionRegistry& registry() const { return registry_; }

private:
    SectionRegistry registry_;
};

} // namespace vorlane
