// The launcher arrangements' raw texts and sections.
#include "Sources/Applications/LauncherArrangement.h"

#include "Sources/Common/IdentityGrammar.h"

namespace vorlane {

const std::vector<LauncherArrangement>& allLauncherArrangements() {
    static const std::vector<LauncherArrangement> all{LauncherArrangement::ownSection,
                                                      LauncherArrangement::intermingled};
    return all;
}

const std::string& toString(LauncherArrangement arrangement) {
    static const std::string ownSection = "own-section";
    static const std::string intermingled = "intermingled";
    return arrangement == LauncherArrangement::ownSection ? ownSection : intermingled;
}

std::optional<LauncherArrangement> parseLauncherArrangement(std::string_view text) {
    for (const LauncherArrangement arrangement : allLauncherArrangements()) {
        if (toString(arrangement) == text) {
            return arrangement;
        }
    }
    return std::nullopt;
}

std::string_view launcherSection(LauncherArrangement arrangement) {
    return arrangement == LauncherArrangement::ownSection ? launchersSectionAffinity
                                                          : primarySectionAffinity;
}

} // namespace vorlane
