// The section registry behind the controller's port, and the anchored bar order.
#include "Vorlane/Controller/HostedSections.h"

#include <algorithm>

namespace vorlane {

// Turns registered sections into one bar order and puts the section registry behind the
// controller's port. The ordering function first sorts the entries into start, middle, end and
// relative groups, then works the relative ones into the middle, and last joins the groups'
// affinities. HostedSections gives that function to its registry at construction and forwards its
// calls there, so the registry is its only state.
std::vector<std::string> anchoredSectionOrder(const std::vector<SectionEntry>& entries,
                                              const std::vector<std::string>&) {
    std::vector<const SectionEntry*> start;
    std::vector<const SectionEntry*> middle;
    std::vector<const SectionEntry*> end;
    std::vector<const SectionEntry*> relative;
    for (const auto& entry : entries) {
        if (!entry.anchor) {
            middle.push_back(&entry);
        } else if (entry.anchor->as<SectionAnchor::Start>()) {
            start.push_back(&entry);
        } else if (entry.anchor->as<SectionAnchor::End>()) {
            end.push_back(&entry);
        } else {
            relative.push_back(&entry);
        }
    }
    // Relative entries wait for this second pass so that they can name an unanchored section
    // registered after them. One that names another relative entry finds it only if that entry was
    // placed earlier in this loop.
    for (const SectionEntry* entry : relative) {
        const auto* before = entry->anchor->as<SectionAnchor::Before>();
        const std::string& target =
            before ? before->affinity : entry->anchor->as<SectionAnchor::After>()->affinity;
        const auto anchor =
            std::find_if(middle.begin(), middle.end(),
                         [&](const SectionEntry* other) { return other->affinity == target; });
        // Only the middle run is searched, so a target in the start or end group counts as missing
        // too.
        if (anchor == middle.end()) {
            middle.push_back(entry);
        } else if (before) {
            middle.insert(anchor, entry);
        } else {
            // The insert lands directly behind the target: for A, then B after A, then C after A,
            // the middle becomes A, B and then A, C, B.
            middle.insert(std::next(anchor), entry);
        }
    }
    std::vector<std::string> order;
    for (const auto* group : {&start, &middle, &end}) {
        for (const SectionEntry* entry : *group) {
            order.push_back(entry->affinity);
        }
    }
    return order;
}

HostedSections::HostedSections() : registry_(&anchoredSectionOrder) {}

void HostedSections::registerSection(const std::string& affinity, const std::string& displayName,
                                     const SectionAnchor& anchor, const std::string& extensionID) {
    registry_.registerSection(affinity, displayName, anchor, extensionID);
}

void HostedSections::declareTargets(const std::vector<std::string>& targets,
                                    const std::string& extensionID) {
    registry_.declareTargets(targets, extensionID);
}

bool HostedSections::enforceDeclaration(const std::string& extensionID, ExtensionLoader& loader) {
    return registry_.enforceDeclaration(extensionID, loader);
}

void HostedSections::removeDeclarations(const std::string& extensionID) {
    registry_.removeDeclarations(extensionID);
}

SectionModel HostedSections::assemble(const std::vector<std::string>& storedOrder,
                                      MainAlign justify) const {
    return registry_.assemble(storedOrder, justify);
}

} // namespace vorlane
