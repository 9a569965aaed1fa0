/*
 * Scans the source's items once and returns early when another item of the same application turns
 * up.
 */
#include "Engine/Resolution/KeptIdentity.h"

#include "Engine/Model/ItemIdentityForms.h"

#include <string>

namespace vorlane::KeptIdentity {

ItemIdentity of(const ItemIdentity& identity, const std::vector<SourceItem>& sourceItems) {
    const auto application = WindowIdentity::bundleID(identity.token);
    if (!application) {
        return identity;
    }
    const ItemIdentity applicationIdentity{GroupIdentity::appGroupToken(*application)};
    bool found = false;
    for (const auto& item : sourceItems) {
        if (item.identity == identity) {
            found = true;
            continue;
        }
        // application holds a value here, so an item with neither the trait nor a window token
        // never matches.
        if (item.identity == applicationIdentity ||
            AppTrait::bundleID(item.traits) == application ||
            WindowIdentity::bundleID(item.identity.token) == application) {
            return identity;
        }
    }
    // A window missing from the list, as with an empty one, keeps its own identity.
    return found ? applicationIdentity : identity;
}

} // namespace vorlane::KeptIdentity
