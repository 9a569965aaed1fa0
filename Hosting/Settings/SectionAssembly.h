// The order of the registered bar sections: the stored order first, then the others by rank,
// with anchored sections placed beside the section they name, at the start or at the end.
#pragma once

#include "Hosting/Interaction/SectionEntry.h"

#include <string>
#include <vector>

namespace vorlane::SectionAssembly {

// 1. The stored affinities that name a registered entry, in stored order, each once.
// 2. The other entries, by rank and then affinity (byte order): first every unanchored one, then
//    the anchored ones in passes. In a pass, an entry anchored before or after a section not yet
//    placed waits for the next pass; the others form groups of equal anchors (in the order of
//    their first member), inserted as blocks: before or after the first occurrence of their
//    section, at the start (behind the start blocks of earlier passes) or at the end. A pass that
//    forms no group appends the waiting entries as they are. So an entry anchored to one placed in
//    the same pass is placed in the next.
std::vector<std::string> orderedAffinities(const std::vector<SectionEntry>& entries,
                                           const std::vector<std::string>& storedOrder);

} // namespace vorlane::SectionAssembly
