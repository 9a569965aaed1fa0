// Which applications the user keeps on the bar. The launcher source's membership lists them as
// identities, normally "bundle:" and the bundle identifier; an identity stored without the prefix
// still names an application. The launcher, launching and recent-application sources and the
// bar's keep toggle all read that list through this one rule, so an application is either kept
// everywhere or nowhere.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Engine/Model/TextSet.h"
#include "Engine/Resolution/MembershipOverride.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::KeptApplications {

inline constexpr std::string_view pinPrefix = BundleIdentity::prefix;

// "bundle:" and the bundle identifier: what keeping an application pins.
ItemIdentity pinIdentity(std::string_view bundleID);

// The text after "bundle:" when the token starts with it and the rest is not empty.
std::optional<std::string> pinnedBundleID(const ItemIdentity& identity);

// The application a membership identity names: pinnedBundleID() when there is one, otherwise
// the whole token.
std::string bundleID(const ItemIdentity& identity);

struct KeptApplication {
    ItemIdentity identity; // as the membership holds it
    std::string bundleID;
};

// The membership composed onto an empty natural list (added, in order, without the removed ones
// and repeats), each with the application it names.
std::vector<KeptApplication> kept(const MembershipOverride& membership);

// The bundle identifiers of kept(), as a set.
TextSet keptBundleIDs(const MembershipOverride& membership);

// The identities of kept() that name the application: under its identifier, or under that
// identifier with or without ".desktop" (an application kept before its desktop entry was
// installed is kept under the name its windows' class gave it, and runs under its entry's after).
std::vector<ItemIdentity> keptIdentities(const MembershipOverride& membership,
                                         std::string_view bundleID);

// Whether some identity of kept() names the application, as keptIdentities() finds them.
bool isKept(const MembershipOverride& membership, std::string_view bundleID);

} // namespace vorlane::KeptApplications
