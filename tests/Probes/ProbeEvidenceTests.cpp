// Evidence folders: refused when not absolute, made private when not named, and evidence files
// named only when written.
#include "Probes/Kit/ProbeEvidence.h"

#include "tests/Probes/ProbeTestSupport.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <map>
#include <optional>

#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

namespace fs = std::filesystem;
using test_support::launchOf;
using vorlane::test_support::ScratchFolder;

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(ProbeEvidence, AnEmptyOrRelativeFolderIsRefusedBeforeAnythingIsMade) {
    ScratchFolder scratch;
    const fs::path here = fs::current_path();
    fs::current_path(scratch.path());
    for (const char* value : {"", "evidence", "./evidence", "../evidence"}) {
        const auto folder = probeEvidenceFolder(launchOf({{"VORLANE_PROBE_DIM_DIR", value}}),
                                                "VORLANE_PROBE_DIM_DIR", "vorlane-probe-dim");
        EXPECT_EQ(folder.folder, std::nullopt) << value;
        EXPECT_EQ(folder.refusal, "VORLANE_PROBE_DIM_DIR is \"" + std::string(value) +
                                      "\", which is not an absolute folder")
            << value;
    }
    fs::current_path(here);
    EXPECT_TRUE(fs::is_empty(scratch.path()));
}

// A probe told where its evidence goes takes the folder as it stands: an existing absolute folder
// or nothing at all, never one it makes.
TEST(ProbeEvidence, ANamedFolderThatCannotTakeEvidenceAsItStandsIsRefused) {
    ScratchFolder scratch;
    const fs::path file = scratch.path() / "file";
    std::ofstream(file) << "x";
    const std::string variable = "VORLANE_PROBE_DIM_DIR";
    struct Case {
        std::optional<std::string> value;
        std::optional<std::string> refusal;
    };
    for (const auto& c : std::vector<Case>{
             {std::nullopt, std::nullopt},
             {scratch.path().string(), std::nullopt},
             {"", "is \"\", which is not an absolute folder"},
             {"evidence", "is \"evidence\", which is not an absolute folder"},
             {(scratch.path() / "missing").string(), "is \"" +
                                                         (scratch.path() / "missing").string() +
                                                         "\", which is not an existing folder"},
             {file.string(), "is \"" + file.string() + "\", which is not an existing folder"},
             {"/a\nOK DIM", "is \"/a\\nOK DIM\", which is not an existing folder"},
         }) {
        std::map<std::string, std::string> environment;
        if (c.value) {
            environment[variable] = *c.value;
        }
        const auto refusal = namedEvidenceFolderRefusal(launchOf(environment), variable);
        EXPECT_EQ(refusal, c.refusal ? std::optional(variable + " " + *c.refusal) : std::nullopt)
            << c.value.value_or("(unset)");
        // A probe that lets a missing folder fail its writes still refuses the value that
        // would write into the working folder.
        const bool relative = c.refusal && c.refusal->ends_with("not an absolute folder");
        EXPECT_EQ(relativeEvidenceFolderRefusal(launchOf(environment), variable),
                  relative ? refusal : std::nullopt)
            << c.value.value_or("(unset)");
    }
    EXPECT_FALSE(fs::exists(scratch.path() / "missing"));
}

TEST(ProbeEvidence, ANamedFolderIsMadeWhenMissing) {
    ScratchFolder scratch;
    const fs::path named = scratch.path() / "a" / "b";
    const auto folder = probeEvidenceFolder(launchOf({{"VORLANE_PROBE_DIM_DIR", named.string()}}),
                                            "VORLANE_PROBE_DIM_DIR", "vorlane-probe-dim");
    EXPECT_EQ(folder.folder, named);
    EXPECT_TRUE(folder.refusal.empty());
    EXPECT_TRUE(fs::is_directory(named));
}

TEST(ProbeEvidence, WithoutAVariableEachProbeGetsANewPrivateFolder) {
    const auto first = probeEvidenceFolder(launchOf({}), "VORLANE_PROBE_DIM_DIR", "vorlane-dim");
    const auto second = probeEvidenceFolder(launchOf({}), "VORLANE_PROBE_DIM_DIR", "vorlane-dim");
    ASSERT_TRUE(first.folder);
    ASSERT_TRUE(second.folder);
    EXPECT_NE(*first.folder, *second.folder);
    for (const auto& folder : {*first.folder, *second.folder}) {
        EXPECT_EQ(folder.parent_path(), fs::temp_directory_path());
        EXPECT_TRUE(folder.filename().string().starts_with("vorlane-dim-"));
        struct stat info {};
        ASSERT_EQ(::stat(folder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        fs::remove_all(folder);
    }
}

TEST(ProbeEvidence, AFileIsNamedOnlyWhenItWasWritten) {
    ScratchFolder scratch;
    const auto written = writeProbeEvidence(scratch.path(), "shot.png", bytesOf("png"));
    EXPECT_EQ(written, scratch.path() / "shot.png");
    EXPECT_TRUE(fs::exists(scratch.path() / "shot.png"));
    EXPECT_EQ(writeProbeEvidence(scratch.path() / "missing", "shot.png", bytesOf("png")),
              std::nullopt);
    for (const auto& name :
         {std::string(""), std::string("."), std::string(".."), std::string("../escape.png"),
          std::string("a/b.png"), std::string("a\0b", 3)}) {
        EXPECT_EQ(writeProbeEvidence(scratch.path(), name, bytesOf("x")), std::nullopt) << name;
    }
    EXPECT_FALSE(fs::exists(scratch.path().parent_path() / "escape.png"));
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path()), fs::directory_iterator()), 1);
}

} // namespace
} // namespace vorlane::probes
