// The errors of the software-update path: one domain, one table of codes with the text a user
// reads, and an optional underlying error so a cause nested under another stays visible.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace vorlane::platform::update {

inline constexpr std::string_view updateErrorDomain = "app.vorlane.update";

// Every code the updater raises. The texts live in one table (updateErrorText).
enum class UpdateErrorCode : int {
    declinedByUser = 1001,     // the user answered "Not Now" or declined the install
    noUpdateAvailable = 1002,  // the feed offers nothing newer than the running build
    noFeedAddress = 2001,      // no feed address is set for this copy
    buildFolderCopy = 2002,    // this copy runs from its build folder
    packageManagedCopy = 2003, // a package manager installed this copy
    unsafeInstallRoot = 2004,  // the install root is owned by root or is not a versioned root
    runningAsRoot = 2005,      // the updater never runs as root
    insecureAddress = 2006,    // plain http to a host other than 127.0.0.1, or no http(s)
    serverDidNotAnswer = 2007, // nothing received for the stall time-out
    downloadFailed = 2008,     // an HTTP error or a broken connection
    downloadTooLong = 2009,    // more bytes arrived than the feed declared
    feedMalformed = 2010,      // a signed feed that is not one we can read
    feedReplayed = 2011,       // a feed whose sequence is below the highest accepted before
    archiveMalformed = 2012,   // an archive that cannot be unpacked as ours
    archiveUnsafeEntry = 2013, // an absolute path, "..", a device, a fifo or an escaping link
    manifestMismatch = 2014,   // an unpacked file that differs from the signed manifest
    installFailed = 2015,      // the rename of staging or the switch of `current` failed
    updateTooLarge = 2016,     // the feed declares an archive larger than an update may be, or
                               // than the disk has room for
    serverTooSlow = 2017,      // a request that keeps receiving but will not end in reasonable time
    feedNotDownloaded = 2018,  // the list of updates: an HTTP error or a broken connection
    packFailed = 2019,         // the release tool could not read the tree it was to pack
    archiveNotVerified = 3001, // the archive's digest or signature does not match
    feedNotVerified = 3002,    // the feed's signature does not verify under a trusted key
};

// The text for a code, as the alerts show it (Linux words, see the wording rules).
std::string_view updateErrorText(UpdateErrorCode code);

struct UpdateError {
    std::string domain{updateErrorDomain};
    int code = 0;
    std::string description;
    // What caused it, when another error did; walked outermost first.
    std::shared_ptr<const UpdateError> underlying;

    // An error of our domain with the table's text.
    static UpdateError make(UpdateErrorCode code,
                            std::shared_ptr<const UpdateError> underlying = nullptr);
    // An error of our domain with the table's text and a detail after it (the file or address
    // concerned), for logs and the alert's informative text.
    static UpdateError make(UpdateErrorCode code, std::string_view detail,
                            std::shared_ptr<const UpdateError> underlying = nullptr);

    bool is(UpdateErrorCode wanted) const {
        return domain == updateErrorDomain && code == static_cast<int>(wanted);
    }
};

} // namespace vorlane::platform::update
