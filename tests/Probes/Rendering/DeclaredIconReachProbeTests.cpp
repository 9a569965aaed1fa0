#include "Probes/Rendering/DeclaredIconReachProbe.h"

#include "tests/Probes/ProbeTestSupport.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace vorlane::probes {
namespace {

using test_support::launchOf;
using test_support::RecordedOutput;

// The board draws its labels through the UI kit.
class DeclaredIconReach : public vorlane::test_support::GuiTestSuite {};

TEST_F(DeclaredIconReach, OnlyAComposedLookDrawsAnImage) {
    const ImageRef star = ImageRef::systemSymbol("star.fill");
    RenderAttributes attributes;
    attributes.image = star;
    EXPECT_EQ(declaredIconReadBack(RenderSpec::composed(attributes)), star);
    EXPECT_EQ(declaredIconReadBack(RenderSpec::composed(RenderAttributes{})), std::nullopt);
    // An icon not yet composed counts as no image, so every check expecting one fails.
    EXPECT_EQ(declaredIconReadBack(RenderSpec::icon(star)), std::nullopt);
}

TEST_F(DeclaredIconReach, TheDeclaredIconReachesExactlyTheItemsOfItsActiveApplication) {
    const DeclaredIconChecks checks = runDeclaredIconChecks();
    EXPECT_EQ(checks.images[0], ImageRef::systemSymbol("app")) << "another application's item";
    EXPECT_EQ(checks.images[1], ImageRef::systemSymbol("star.fill")) << "the named application";
    EXPECT_EQ(checks.images[2], ImageRef::systemSymbol("app")) << "the owner deactivated";
    EXPECT_EQ(checks.images[3], ImageRef::systemSymbol("person.fill")) << "a person's look edit";
    EXPECT_TRUE(checks.allHold());
}

TEST_F(DeclaredIconReach, TheVerdictNamesEveryCheck) {
    DeclaredIconChecks checks;
    checks.matchedDeclared = true;
    checks.overrideWins = true;
    EXPECT_EQ(declaredIconVerdictLine(false, checks),
              "DECLARED-ICON PROBE: FAIL matchedDeclared=true unmatchedReal=false "
              "disabledReal=false overrideWins=true");
}

struct RunOutcome {
    std::vector<std::string> lines;
    std::vector<int> exits;
};

RunOutcome runWith(std::map<std::string, std::string> environment) {
    RecordedOutput recorded;
    ProbeRun run;
    run.launch = launchOf(std::move(environment));
    run.output = recorded.output();
    runDeclaredIconReachProbe(run);
    return {recorded.lines(), recorded.exits};
}

TEST_F(DeclaredIconReach, WithoutItsEvidenceFolderTheProbeRefusesBeforeChecking) {
    const RunOutcome outcome = runWith({{std::string(declaredIconVariable), ""}});
    EXPECT_EQ(outcome.lines,
              std::vector<std::string>{
                  "DECLARED-ICON PROBE: UNMEASURED no VORLANE_PROBE_DECLARED_ICON_DIR"});
    EXPECT_EQ(outcome.exits, std::vector<int>{2});
}

TEST_F(DeclaredIconReach, TheImageLineNamesTheBoardOnlyOnceItIsOnDisk) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("declared-icon-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const RunOutcome written = runWith({{std::string(declaredIconVariable), ""},
                                        {std::string(declaredIconEvidenceVariable), folder}});
    const std::filesystem::path board = folder / declaredIconBoardFileName;
    ASSERT_EQ(written.lines.size(), 2u);
    EXPECT_EQ(written.lines[0], "DECLARED-ICON PROBE: image=" + board.string() + " size=560x100");
    EXPECT_TRUE(std::filesystem::is_regular_file(board));
    EXPECT_EQ(written.lines[1].rfind("DECLARED-ICON PROBE: OK matchedDeclared=true", 0), 0u);
    EXPECT_EQ(written.exits, std::vector<int>{0});

    // A folder that is not there: no path is named and the run fails, whatever the checks say.
    const std::filesystem::path missing = folder / "missing";
    const RunOutcome refused = runWith({{std::string(declaredIconVariable), ""},
                                        {std::string(declaredIconEvidenceVariable), missing}});
    ASSERT_EQ(refused.lines.size(), 2u);
    EXPECT_EQ(refused.lines[0].rfind("DECLARED-ICON PROBE: image=none (write error ", 0), 0u)
        << refused.lines[0];
    EXPECT_EQ(refused.lines[1], "DECLARED-ICON PROBE: FAIL matchedDeclared=true unmatchedReal=true "
                                "disabledReal=true overrideWins=true");
    EXPECT_EQ(refused.exits, std::vector<int>{1});
    EXPECT_FALSE(std::filesystem::exists(missing / declaredIconBoardFileName));
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace vorlane::probes
