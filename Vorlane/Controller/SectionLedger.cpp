// Sections, declarations and the declaration gate.
#include "Vorlane/Controller/SectionLedger.h"

#include "Engine/Loading/ExtensionLoader.h"
#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <stdexcept>

namespace vorlane {

SectionLedger::SectionLedger()
    : entries_{
          {"launchers", "Launchers", SectionAnchor{SectionAnchor::Kind::start, {}}, 0,
           std::nullopt},
          {"primary", "Primary", std::nullopt, 1, std::nullopt},
          {"widgets", "Widgets", SectionAnchor{SectionAnchor::Kind::end, {}}, 2, std::nullopt}} {}

void SectionLedger::registerSection(const std::string& affinity, const std::string& displayName,
                                    const SectionAnchor& anchor, const std::string& extensionID) {
    platform::assertMainThread("SectionLedger.registerSection");
    for (const auto& entry : entries_) {
        if (entry.affinity == affinity) {
            throw std::invalid_argument("duplicateSectionAffinity(" + affinity + ")");
        }
    }
    entries_.push_back(Entry{affinity, displayName, anchor, nextRank_++, extensionID});
    declarations_[extensionID].registered.push_back(affinity);
}

void SectionLedger::declareTargets(const std::vector<std::string>& targets,
                                   const std::string& extensionID) {
    auto& declaration = declarations_[extensionID];
    for (const auto& target : targets) {
        if (std::find(declaration.targets.begin(), declaration.targets.end(), target) ==
            declaration.targets.end()) {
            declaration.targets.push_back(target);
        }
    }
}

bool SectionLedger::enforceDeclaration(const std::string& extensionID, ExtensionLoader& loader) {
    const auto found = declarations_.find(extensionID);
    if (found != declarations_.end() &&
        (!found->second.targets.empty() || !found->second.registered.empty())) {
        return true;
    }
    (void)loader.deactivate(extensionID);
    removeDeclarations(extensionID);
    return false;
}

void SectionLedger::removeDeclarations(const std::string& extensionID) {
    platform::assertMainThread("SectionLedger.removeDeclarations");
    const auto found = declarations_.find(extensionID);
    if (found == declarations_.end()) {
        return;
    }
    const std::vector<std::string> registered = found->second.registered;
    declarations_.erase(found);
    std::erase_if(entries_, [&](const Entry& entry) {
        return std::find(registered.begin(), registered.end(), entry.affinity) != registered.end();
    });
}

std::optional<SectionLedger::Declaration>
SectionLedger::declaration(const std::string& extensionID) const {
    const auto found = declarations_.find(extensionID);
    if (found == declarations_.end()) {
        return std::nullopt;
    }
    return found->second;
}

SectionModel SectionLedger::assemble(const std::vector<std::string>&, MainAlign justify) const {
    platform::assertMainThread("SectionLedger.assemble");
    std::vector<const Entry*> start;
    std::vector<const Entry*> middle;
    std::vector<const Entry*> end;
    std::vector<const Entry*> relative;
    for (const auto& entry : entries_) {
        if (!entry.anchor) {
            middle.push_back(&entry);
        } else if (entry.anchor->kind == SectionAnchor::Kind::start) {
            start.push_back(&entry);
        } else if (entry.anchor->kind == SectionAnchor::Kind::end) {
            end.push_back(&entry);
        } else {
            relative.push_back(&entry);
        }
    }
    for (const Entry* entry : relative) {
        const auto anchor = std::find_if(middle.begin(), middle.end(), [&](const Entry* other) {
            return other->affinity == entry->anchor->affinity;
        });
        if (anchor == middle.end()) {
            middle.push_back(entry);
        } else if (entry->anchor->kind == SectionAnchor::Kind::before) {
            middle.insert(anchor, entry);
        } else {
            middle.insert(std::next(anchor), entry);
        }
    }
    SectionModel model;
    model.intake = "primary";
    for (const auto* group : {&start, &middle, &end}) {
        for (const Entry* entry : *group) {
            model.sections.push_back(SectionSpec{entry->affinity, justify});
        }
    }
    return model;
}

} // namespace vorlane
