// The section registry behind the controller's port.
#include "Vorlane/Wiring/HostedSections.h"

#include "Hosting/Settings/SectionAssembly.h"

namespace vorlane {

// The registry gets the ordering function itself, not an order worked out here, so this class
// holds no order of its own and every call goes straight to the registry.
HostedSections::HostedSections() : registry_(&SectionAssembly::orderedAffinities) {}

void HostedSections::registerSection(const std::string& affinity, const std::string& displayName,
                                     const SectionAnchor& anchor, const std::string& extensionID) {
    registry_.registerSection(affinity, displayName, anchor, extensionID);
}

void HostedSections::declareTargets(const std::vector<std::string>& targets,
                                    const std::string& extensionID) {
    registry_.declareTargets(targets, extensionID);
}

// The loader is passed through for this call and no reference to it is kept here; the answer is
// the registry's own.
bool HostedSections::enforceDeclaration(const std::string& extensionID, ExtensionLoader& loader) {
    return registry_.enforceDeclaration(extensionID, loader);
}

void HostedSections::removeDeclarations(const std::string& extensionID) {
    registry_.removeDeclarations(extensionID);
}

// The stored order comes in with each call and is not kept by this class, so a changed order needs
// another call.
SectionModel HostedSections::assemble(const std::vector<std::string>& storedOrder,
                                      MainAlign justify) const {
    return registry_.assemble(storedOrder, justify);
}

} // namespace vorlane
