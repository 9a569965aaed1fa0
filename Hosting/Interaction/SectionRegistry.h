// The one owner of which sections the bar has, who registered them and where each is anchored.
// It holds item-source extensions to the sections they declare (an extension that declares none
// is deactivated), removes an extension's sections when it goes, and assembles the section model
// the resolution host and the layout manager use.
#pragma once

#include "Engine/Layout/MainAlign.h"
#include "Engine/Loading/ExtensionLoader.h"
#include "Engine/Resolution/SectionModel.h"
#include "Hosting/Interaction/SectionEntry.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// Main thread only; the bar controller keeps one for its life.
class SectionRegistry final {
public:
    // The bar order of the registered sections, from the entries and the stored order (the
    // settings model's section assembly); the registry does not decide it.
    using Ordering = std::function<std::vector<std::string>(
        const std::vector<SectionEntry>& entries, const std::vector<std::string>& storedOrder)>;

    // Holds "launchers" (anchored at the start), "primary" (no anchor) and "widgets" (anchored at
    // the end), ranks 0 to 2. Throws std::invalid_argument for an empty ordering.
    explicit SectionRegistry(Ordering ordering);

    // In registration order.
    const std::vector<SectionEntry>& entries() const { return entries_; }

    // Appends a section with the next rank and records it in the extension's declaration (none
    // for the host's own). Throws SectionDeclarationError, changing nothing, when the affinity is
    // registered already.
    void registerSection(std::string affinity, std::string displayName, SectionAnchor anchor,
                         std::optional<std::string> extensionID);
    // Adds the affinities the extension places items into, each once, in first-seen order.
    void declareTargets(const std::vector<std::string>& affinities, const std::string& extensionID);
    std::optional<SectionDeclaration> declaration(const std::string& extensionID) const;
    // True when the extension declared something; otherwise deactivates it through the loader,
    // removes its declarations and answers false (the caller logs why).
    bool enforceDeclaration(const std::string& extensionID, ExtensionLoader& loader);
    // Drops the extension's declaration and every section it registered; the rest keep their
    // order and ranks. Nothing happens for an extension that declared nothing.
    void removeDeclarations(const std::string& extensionID);

    // The sections in the order the ordering gives, each with the justification; new items go to
    // "primary".
    SectionModel assemble(const std::vector<std::string>& storedOrder, MainAlign justify) const;

    // The built-in sections with both Spaces sections, assembled without a stored order.
    static SectionModel defaultModel(MainAlign justify, Ordering ordering);

private:
    Ordering ordering_;
    std::vector<SectionEntry> entries_;
    std::map<std::string, SectionDeclaration> declarations_;
    std::int64_t nextRank_ = 0;
};

} // namespace vorlane
