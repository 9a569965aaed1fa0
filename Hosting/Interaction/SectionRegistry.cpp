// Registering, declaring, gating and assembling the bar's sections.
#include "Hosting/Interaction/SectionRegistry.h"

#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vorlane {

SectionRegistry::SectionRegistry(Ordering ordering) : ordering_(std::move(ordering)) {
    if (!ordering_) {
        throw std::invalid_argument("the section registry needs an ordering of its sections");
    }
    entries_ = {
        SectionEntry{std::string(BarSections::launchers), "Launchers", SectionAnchor::start(), 0,
                     std::nullopt},
        SectionEntry{std::string(BarSections::primary), "Primary", std::nullopt, 1, std::nullopt},
        SectionEntry{std::string(BarSections::widgets), "Widgets", SectionAnchor::end(), 2,
                     std::nullopt},
    };
    nextRank_ = 3;
}

void SectionRegistry::registerSection(std::string affinity, std::string displayName,
                                      SectionAnchor anchor,
                                      std::optional<std::string> extensionID) {
    platform::assertMainThread("SectionRegistry.register");
    const bool taken = std::any_of(entries_.begin(), entries_.end(),
                                   [&](const SectionEntry& e) { return e.affinity == affinity; });
    if (taken) {
        throw SectionDeclarationError::duplicateSectionAffinity(affinity);
    }
    entries_.push_back(SectionEntry{affinity, std::move(displayName), std::move(anchor),
                                    nextRank_++, extensionID});
    if (extensionID) {
        declarations_[*extensionID].registered.push_back(std::move(affinity));
    }
}

void SectionRegistry::declareTargets(const std::vector<std::string>& affinities,
                                     const std::string& extensionID) {
    auto& declaration = declarations_[extensionID];
    for (const auto& affinity : affinities) {
        if (std::find(declaration.targets.begin(), declaration.targets.end(), affinity) ==
            declaration.targets.end()) {
            declaration.targets.push_back(affinity);
        }
    }
}

std::optional<SectionDeclaration>
SectionRegistry::declaration(const std::string& extensionID) const {
    const auto found = declarations_.find(extensionID);
    if (found == declarations_.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool SectionRegistry::enforceDeclaration(const std::string& extensionID, ExtensionLoader& loader) {
    const auto declared = declaration(extensionID);
    if (declared && !declared->isEmpty()) {
        return true;
    }
    (void)loader.deactivate(extensionID);
    removeDeclarations(extensionID);
    return false;
}

void SectionRegistry::removeDeclarations(const std::string& extensionID) {
    platform::assertMainThread("SectionRegistry.removeDeclarations");
    const auto found = declarations_.find(extensionID);
    if (found == declarations_.end()) {
        return;
    }
    const std::vector<std::string> registered = found->second.registered;
    declarations_.erase(found);
    std::erase_if(entries_, [&](const SectionEntry& entry) {
        return std::find(registered.begin(), registered.end(), entry.affinity) != registered.end();
    });
}

SectionModel SectionRegistry::assemble(const std::vector<std::string>& storedOrder,
                                       MainAlign justify) const {
    platform::assertMainThread("SectionRegistry.assemble");
    SectionModel model;
    for (auto& affinity : ordering_(entries_, storedOrder)) {
        model.sections.push_back(SectionSpec{std::move(affinity), justify});
    }
    model.intake = std::string(BarSections::primary);
    return model;
}

SectionModel SectionRegistry::defaultModel(MainAlign justify, Ordering ordering) {
    SectionRegistry registry(std::move(ordering));
    for (const auto& registration : SpacesSectionDefaults::registrations()) {
        try {
            registry.registerSection(registration.affinity, registration.displayName,
                                     registration.anchor,
                                     std::string(SpacesSectionDefaults::extensionID));
        } catch (const SectionDeclarationError&) {
            // A refused registration leaves the model without that section.
        }
    }
    return registry.assemble({}, justify);
}

} // namespace vorlane
