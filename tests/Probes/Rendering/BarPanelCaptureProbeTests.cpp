// The bar capture's settle value and default path; its lines are seen on the probe lane.
#include "Probes/Rendering/BarPanelCaptureProbe.h"

#include "tests/Probes/ProbeTestSupport.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace vorlane::probes {
namespace {

using test_support::launchOf;

TEST(BarPanelCaptureProbe, TheSettleValueIsAWholeNumberOrTheDefault) {
    struct Case {
        std::optional<std::string> value;
        double seconds;
    };
    const std::vector<Case> cases{
        {std::nullopt, 2.0}, {"0.5", 0.5}, {" 0.5", 2.0}, {"\t1", 2.0},
        {"1s", 2.0},         {"", 2.0},    {"-3", -3.0},  {"1e1", 10.0},
        {"abc", 2.0},        {"nan", 2.0}, {"inf", 2.0},  {"0.5 ", 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.value_or("(absent)"));
        std::map<std::string, std::string> environment;
        if (c.value) {
            environment[std::string(barCaptureSettleVariable)] = *c.value;
        }
        EXPECT_DOUBLE_EQ(barCaptureSettleSeconds(launchOf(environment)), c.seconds);
    }
}

TEST(BarPanelCaptureProbe, ThePathVariableIsTakenAsItIsWhenItsFolderExists) {
    vorlane::test_support::ScratchFolder scratch;
    std::filesystem::create_directory(scratch.path() / "sub");
    const std::string odd = (scratch.path() / "sub" / ".." / "odd name.png").string();
    const auto path = barCapturePath(launchOf({{std::string(barCapturePathVariable), odd}}));
    EXPECT_EQ(path.path, odd);
    // A picture with no folder to land in is refused before anything is drawn.
    const std::string lost = (scratch.path() / "missing" / "capture.png").string();
    const auto refused = barCapturePath(launchOf({{std::string(barCapturePathVariable), lost}}));
    EXPECT_EQ(refused.path, std::nullopt);
    EXPECT_EQ(refused.refusal, std::string(barCapturePathVariable) + " is \"" + lost +
                                   "\", whose folder is not an existing folder");
}

// Never a fixed name in the shared temporary folder: each run gets a new folder only it reads.
TEST(BarPanelCaptureProbe, TheDefaultPathIsInANewPrivateFolder) {
    const auto first = barCapturePath(launchOf({}));
    const auto second = barCapturePath(launchOf({}));
    ASSERT_TRUE(first.path && second.path);
    const std::filesystem::path file(*first.path);
    EXPECT_EQ(file.filename(), std::string(barCaptureFileName));
    EXPECT_NE(file.parent_path(), std::filesystem::temp_directory_path());
    EXPECT_NE(file.parent_path(), std::filesystem::path(*second.path).parent_path());
    struct stat info {};
    ASSERT_EQ(::stat(file.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    std::filesystem::remove(file.parent_path());
    std::filesystem::remove(std::filesystem::path(*second.path).parent_path());
}

} // namespace
} // namespace vorlane::probes
