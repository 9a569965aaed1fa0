// The arrangement a fixture bar starts over: placement pins, membership pins and edits and look
// edits written into the bar-state file before the bar is built, as a bar the user arranged on
// an earlier run leaves them, so the bar reads them as its launch reads the stored state. The
// records join whatever the file holds already; a later one under the same key replaces an
// earlier one, as the launch's seeding does. Main thread only.
#pragma once

#include "Engine/Look/RenderOverride.h"
#include "Engine/Model/ContextKey.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Resolution/ItemPlacement.h"
#include "Engine/Resolution/MembershipOverride.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {
class MembershipStore;
class OverrideStore;
class RenderOverrideStore;
} // namespace vorlane

namespace vorlane::probes {

class StoredArrangement {
public:
    // The item put at the placement by hand, as a reorder drop leaves it.
    StoredArrangement& place(const ItemPlacement& placement, std::string_view sourceID,
                             const ItemIdentity& identity,
                             const ContextKey& context = ContextKey::everywhere());
    // The item made a member of the source (kept on the bar), or taken out of it.
    StoredArrangement& pin(const ItemIdentity& identity, std::string_view sourceID,
                           const ContextKey& context = ContextKey::everywhere());
    StoredArrangement& unpin(const ItemIdentity& identity, std::string_view sourceID,
                             const ContextKey& context = ContextKey::everywhere());
    // The item neither kept nor hidden: taken out of both lists of the source's edit.
    StoredArrangement& forget(const ItemIdentity& identity, std::string_view sourceID,
                              const ContextKey& context = ContextKey::everywhere());
    // The source's whole membership edit in the scope, replacing what was there.
    StoredArrangement& membership(const MembershipOverride& value, std::string_view sourceID,
                                  const ContextKey& context = ContextKey::everywhere());
    // The item's look edit.
    StoredArrangement& look(const RenderOverride& value, std::string_view sourceID,
                            const ItemIdentity& identity,
                            const ContextKey& context = ContextKey::everywhere());

    bool empty() const { return edits_.empty(); }

    // The records added to the state file at `stateFile` (an unreadable or missing one read as
    // an empty arrangement) and the file written back as the bar writes it; false when it could
    // not be written. Nothing is written for an empty arrangement.
    bool writeInto(const std::filesystem::path& stateFile) const;
    // The same, into the file the bar-state store is redirected to now (a fixture's isolated
    // copy); false, writing nothing, while it is not redirected (it would name the user's own).
    bool writeIntoStoredState() const;

private:
    struct Stores {
        OverrideStore& placements;
        MembershipStore& membership;
        RenderOverrideStore& looks;
    };
    std::vector<std::function<void(const Stores&)>> edits_;
};

} // namespace vorlane::probes
