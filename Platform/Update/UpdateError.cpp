#include "Platform/Update/UpdateError.h"

#include <string>

namespace vorlane::platform::update {

std::string_view updateErrorText(UpdateErrorCode code) {
    switch (code) {
    case UpdateErrorCode::declinedByUser:
        return "The update was not installed.";
    case UpdateErrorCode::noUpdateAvailable:
        return "You're up to date.";
    case UpdateErrorCode::noFeedAddress:
        return "This copy has no update server set and does not update itself.";
    case UpdateErrorCode::buildFolderCopy:
        return "This copy runs from its build folder and does not update itself.";
    case UpdateErrorCode::packageManagedCopy:
        return "This copy was installed by your package manager, which keeps it up to date.";
    case UpdateErrorCode::unsafeInstallRoot:
        return "This copy's install folder is not one it can update itself in.";
    case UpdateErrorCode::runningAsRoot:
        return "Updates are never installed by the root user.";
    case UpdateErrorCode::insecureAddress:
        return "The update server's address is not a secure one.";
    case UpdateErrorCode::serverDidNotAnswer:
        return "The update server did not answer.";
    case UpdateErrorCode::downloadFailed:
        return "The update could not be downloaded.";
    case UpdateErrorCode::downloadTooLong:
        return "The update was not downloaded: the server holds a larger file than the list of "
               "updates declares.";
    case UpdateErrorCode::feedMalformed:
        return "The update server's list of updates could not be read.";
    case UpdateErrorCode::feedReplayed:
        return "The update server sent an older list of updates than before.";
    case UpdateErrorCode::archiveMalformed:
        return "The update was not installed: its archive could not be read.";
    case UpdateErrorCode::archiveUnsafeEntry:
        return "The update was not installed: its archive holds an entry that points outside "
               "its folder.";
    case UpdateErrorCode::manifestMismatch:
        return "The update was not installed: its files do not match its list of contents.";
    case UpdateErrorCode::installFailed:
        return "The update could not be installed.";
    case UpdateErrorCode::updateTooLarge:
        return "The update was not downloaded: it is too large.";
    case UpdateErrorCode::serverTooSlow:
        return "The update server sends too slowly to finish.";
    case UpdateErrorCode::feedNotDownloaded:
        return "The list of updates could not be downloaded.";
    case UpdateErrorCode::packFailed:
        return "The update could not be packed.";
    case UpdateErrorCode::archiveNotVerified:
        return "The update was not installed: it does not match what the update server signed.";
    case UpdateErrorCode::feedNotVerified:
        return "The list of updates failed its signature check.";
    }
    return "The update failed.";
}

UpdateError UpdateError::make(UpdateErrorCode code, std::shared_ptr<const UpdateError> underlying) {
    UpdateError error;
    error.code = static_cast<int>(code);
    error.description = std::string(updateErrorText(code));
    error.underlying = std::move(underlying);
    return error;
}

UpdateError UpdateError::make(UpdateErrorCode code, std::string_view detail,
                              std::shared_ptr<const UpdateError> underlying) {
    UpdateError error = make(code, std::move(underlying));
    if (!detail.empty()) {
        // Inside the sentence: "…could not be read (archive.pbze)."
        std::string& text = error.description;
        const bool endsWithStop = !text.empty() && text.back() == '.';
        if (endsWithStop)
            text.pop_back();
        text += " (";
        text += detail;
        text += endsWithStop ? ")." : ")";
    }
    return error;
}

} // namespace vorlane::platform::update
