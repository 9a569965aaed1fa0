// The bar's section registry as the controller reaches it, ordering its sections by the settings'
// section assembly (the stored order first, then the others beside their anchors).
#pragma once

#include "Hosting/Interaction/SectionRegistry.h"
#include "Vorlane/Controller/ControllerPorts.h"

#include <memory>
#include <string>
#include <vector>

namespace vorlane {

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

    std::vector<SectionEntry> entries() const override { return registry_.entries(); }
    const SectionRegistry& registry() const { return registry_; }

private:
    SectionRegistry registry_;
};

} // namespace vorlane
