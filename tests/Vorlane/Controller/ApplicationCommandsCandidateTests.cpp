// The program's candidate of the application commands: offered once the program can read
// application states, and then the "Application Commands" extension over them.
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Files/LiveFileProbe.h"
#include "Hosting/Files/RecentItemsStores.h"
#include "Hosting/Verbs/ApplicationVerbsExtension.h"
#include "Vorlane/Wiring/ProgramFactories.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

TEST(ApplicationCommandsCandidate, IsOfferedOnlyWhereApplicationStatesCanBeRead) {
    BuiltInRequest request;
    request.id = builtin::applicationVerbs;
    request.isKept = [](const std::string&) { return false; };
    const auto files = std::make_shared<LiveFileProbe>();
    const auto recent = std::make_shared<LiveRecentApplicationsStore>();

    EXPECT_FALSE(BundledBuiltInCandidates(files, recent).candidate(request).has_value());

    BundledBuiltInCandidates candidates(files, recent, [](const std::string&) {
        return ApplicationVerbsMenu::ApplicationState{true, true};
    });
    const auto candidate = candidates.candidate(request);
    ASSERT_TRUE(candidate.has_value());
    EXPECT_EQ(candidate->manifest.id, "app.vorlane.applicationverbs");
    EXPECT_EQ(candidate->manifest.name, "Application Commands");
    EXPECT_NE(std::dynamic_pointer_cast<ApplicationVerbsExtension>(candidate->make()), nullptr);
}

} // namespace
} // namespace vorlane
