// Scratch folders: each a new private folder of its own, and a refusal (never a fixed name or a
// folder made elsewhere) when none can be made.
#include "Probes/Kit/ProbeScratch.h"

#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

namespace fs = std::filesystem;
using vorlane::test_support::ScratchFolder;

// TMPDIR set for one test and put back after it.
class TemporaryFolderNamed {
public:
    explicit TemporaryFolderNamed(const fs::path& value) {
        if (const char* before = std::getenv("TMPDIR")) {
            before_ = before;
        }
        ::setenv("TMPDIR", value.c_str(), 1);
    }
    ~TemporaryFolderNamed() {
        if (before_) {
            ::setenv("TMPDIR", before_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }
    TemporaryFolderNamed(const TemporaryFolderNamed&) = delete;
    TemporaryFolderNamed& operator=(const TemporaryFolderNamed&) = delete;

private:
    std::optional<std::string> before_;
};

class ProbeScratchTest : public ::testing::Test {
protected:
    void TearDown() override { setProbeScratchRefusal({}); }

    ScratchFolder temporary{"vorlane-test-scratch-temporary"};
};

TEST_F(ProbeScratchTest, EachCallMakesANewPrivateEmptyFolderInTheTemporaryFolder) {
    TemporaryFolderNamed named(temporary.path());
    const auto first = makeProbeScratch("vorlane-probe-dim-");
    const auto second = makeProbeScratch("vorlane-probe-dim-");
    ASSERT_TRUE(first.folder) << first.failure;
    ASSERT_TRUE(second.folder) << second.failure;
    EXPECT_NE(*first.folder, *second.folder);
    for (const auto& folder : {*first.folder, *second.folder}) {
        EXPECT_EQ(folder.parent_path(), temporary.path());
        const auto name = folder.filename().string();
        EXPECT_TRUE(name.starts_with("vorlane-probe-dim-")) << name;
        EXPECT_EQ(name.size(), std::string("vorlane-probe-dim-").size() + 6) << name;
        struct stat info {};
        ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_TRUE(fs::is_empty(folder));
    }
    EXPECT_TRUE(first.failure.empty());
}

TEST_F(ProbeScratchTest, AFolderThatCannotBeMadeIsAFailureAndNothingIsMadeElsewhere) {
    const fs::path file = temporary.path() / "a-file";
    std::ofstream(file) << "x";
    const struct {
        const char* name;
        fs::path temporaryFolder;
        fs::path parent;
        std::string failure;
    } cases[] = {
        {"TMPDIR names a file", file, {}, "the temporary folder \"" + file.string() + "\""},
        {"TMPDIR names a missing folder", temporary.path() / "missing", {}, "is not a folder"},
        {"the parent given is a file", temporary.path(), file, "could be made in"},
        {"the parent given is missing", temporary.path(), temporary.path() / "gone",
         "could be made in"},
    };
    for (const auto& c : cases) {
        TemporaryFolderNamed named(c.temporaryFolder);
        const auto made = makeProbeScratch("vorlane-probe-dim-", c.parent);
        EXPECT_EQ(made.folder, std::nullopt) << c.name;
        EXPECT_TRUE(made.failure.starts_with("no private scratch folder could be made"))
            << c.name << ": " << made.failure;
        EXPECT_NE(made.failure.find(c.failure), std::string::npos)
            << c.name << ": " << made.failure;
        if (c.parent.empty()) {
            EXPECT_EQ(probeTemporaryFolder(), std::nullopt) << c.name;
        }
    }
    // No fall back to another folder: the only entry is the file the cases named.
    EXPECT_EQ(temporary.names(), std::vector<std::string>{"a-file"});
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "x");
}

TEST_F(ProbeScratchTest, TheKitsStagingRefusesThroughTheRunningProbe) {
    std::vector<std::string> refusals;
    setProbeScratchRefusal([&refusals](std::string_view reason) { refusals.emplace_back(reason); });
    {
        TemporaryFolderNamed named(temporary.path());
        const auto folder = probeScratchOrRefuse("vorlane-probe-dim-");
        ASSERT_TRUE(folder);
        EXPECT_EQ(folder->parent_path(), temporary.path());
        EXPECT_TRUE(refusals.empty());
    }
    const fs::path file = temporary.path() / "a-file";
    std::ofstream(file) << "x";
    TemporaryFolderNamed named(file);
    EXPECT_EQ(probeScratchOrRefuse("vorlane-probe-dim-"), std::nullopt);
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_TRUE(refusals.front().starts_with("no private scratch folder could be made"))
        << refusals.front();
}

} // namespace
} // namespace vorlane::probes
