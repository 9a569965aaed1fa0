// The rule for identifiers that may name a file.
#include "Platform/Applications/ApplicationDirectory.h"

namespace vorlane::platform {

bool isValidApplicationID(std::string_view applicationID) {
    if (applicationID.empty() || applicationID.front() == '.' || applicationID.size() > 255) {
        return false;
    }
    for (const char character : applicationID) {
        const bool allowed = (character >= 'a' && character <= 'z') ||
                             (character >= 'A' && character <= 'Z') ||
                             (character >= '0' && character <= '9') || character == '.' ||
                             character == '_' || character == '-';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

std::vector<ApplicationAction> ApplicationDirectory::actions(const std::string&) const {
    return {};
}

LaunchResult ApplicationDirectory::launchCommandLine(const std::vector<std::string>&) {
    LaunchResult result;
    result.error = "this desktop cannot start programs by their command line";
    return result;
}

} // namespace vorlane::platform
