// User group identities.
#include "Hosting/Interaction/GroupDropTargeting.h"

namespace vorlane::GroupDropTargeting {

bool isExistingGroup(const ItemIdentity& identity) {
    return identity.token.starts_with(userGroupPrefix);
}

} // namespace vorlane::GroupDropTargeting
