// The one rule that turns the launcher membership into kept applications.
#include "Sources/Applications/KeptApplications.h"

#include "Engine/Model/ItemIdentityForms.h"
#include "Engine/Resolution/MembershipStore.h"
#include "Platform/Applications/DesktopEntryReader.h"

namespace vorlane::KeptApplications {

ItemIdentity pinIdentity(std::string_view bundleID) {
    return BundleIdentity::make(bundleID);
}

std::optional<std::string> pinnedBundleID(const ItemIdentity& identity) {
    return BundleIdentity::bundleID(identity.token);
}

std::string bundleID(const ItemIdentity& identity) {
    if (auto pinned = pinnedBundleID(identity)) {
        return std::move(*pinned);
    }
    return identity.token;
}

std::vector<KeptApplication> kept(const MembershipOverride& membership) {
    std::vector<KeptApplication> result;
    for (ItemIdentity& identity : composedMembership({}, membership)) {
        std::string application = bundleID(identity);
        result.push_back(KeptApplication{std::move(identity), std::move(application)});
    }
    return result;
}

TextSet keptBundleIDs(const MembershipOverride& membership) {
    TextSet bundleIDs;
    for (KeptApplication& application : kept(membership)) {
        bundleIDs.insert(std::move(application.bundleID));
    }
    return bundleIDs;
}

std::vector<ItemIdentity> keptIdentities(const MembershipOverride& membership,
                                         std::string_view bundleID) {
    const std::string wanted = platform::withoutDesktopSuffix(std::string(bundleID));
    std::vector<ItemIdentity> identities;
    for (KeptApplication& application : kept(membership)) {
        if (application.bundleID == bundleID ||
            platform::withoutDesktopSuffix(application.bundleID) == wanted) {
            identities.push_back(std::move(application.identity));
        }
    }
    return identities;
}

bool isKept(const MembershipOverride& membership, std::string_view bundleID) {
    return !keptIdentities(membership, bundleID).empty();
}

} // namespace vorlane::KeptApplications
