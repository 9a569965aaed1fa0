// The support folder: the user's data folder, and a folder of its own for a build run from a
// linked worktree, worked out against folder trees made in a scratch folder.
#include "Hosting/Stores/SupportDirectory.h"
#include "tests/Hosting/Stores/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

namespace fs = std::filesystem;
using test_support::ScratchFolder;
using test_support::writePlain;

enum class GitEntry { file, folder };

struct Layout {
    const char* name;
    // Where ".git" entries are, relative to the scratch root.
    std::vector<std::pair<std::string, GitEntry>> entries;
    // The folder the program runs from, relative to the scratch root.
    std::string programFolder;
    // The expected worktree root, relative to the scratch root; absent for none.
    std::optional<std::string> worktree;
};

std::string deepFolder(int levels) {
    std::string path = "top";
    for (int level = 1; level < levels; ++level) {
        path += "/d" + std::to_string(level);
    }
    return path;
}

TEST(SupportDirectory, FindsTheLinkedWorktreeThatHoldsTheProgram) {
    const std::vector<Layout> layouts = {
        {"a .git file above the build folder",
         {{"dev/wt-2", GitEntry::file}},
         "dev/wt-2/build/bin",
         "dev/wt-2"},
        {"a .git folder: the main checkout",
         {{"dev/main", GitEntry::folder}},
         "dev/main/build",
         std::nullopt},
        {"no .git anywhere", {}, "opt/vorlane/bin", std::nullopt},
        {"a .git file in the program's own folder",
         {{"dev/wt/build", GitEntry::file}},
         "dev/wt/build",
         "dev/wt/build"},
        {"a .git folder nearer than a .git file",
         {{"dev/wt", GitEntry::file}, {"dev/wt/vendor/sub", GitEntry::folder}},
         "dev/wt/vendor/sub/build",
         std::nullopt},
        // The 24th folder examined is the last; a .git file one higher is not found.
        {"a .git file in the 24th folder", {{"top", GitEntry::file}}, deepFolder(24), "top"},
        {"a .git file in the 25th folder", {{"top", GitEntry::file}}, deepFolder(25), std::nullopt},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        ScratchFolder scratch;
        const fs::path program = scratch.path() / layout.programFolder;
        fs::create_directories(program);
        for (const auto& [where, kind] : layout.entries) {
            fs::create_directories(scratch.path() / where);
            if (kind == GitEntry::file) {
                writePlain(scratch.path() / where / ".git", "gitdir: /elsewhere\n");
            } else {
                fs::create_directory(scratch.path() / where / ".git");
            }
        }
        const auto root = SupportDirectory::worktreeRoot(program);
        const fs::path base = "/data";
        if (layout.worktree) {
            ASSERT_TRUE(root.has_value());
            EXPECT_EQ(*root, scratch.path() / *layout.worktree);
            EXPECT_EQ(SupportDirectory::urlFor(base, program),
                      base / "Vorlane-Worktrees" / fs::path(*layout.worktree).filename());
        } else {
            EXPECT_EQ(root, std::nullopt);
            EXPECT_EQ(SupportDirectory::urlFor(base, program), base / "Vorlane");
        }
    }
}

TEST(SupportDirectory, AnswersFollowTheFileSystemAtEachCall) {
    ScratchFolder scratch;
    const fs::path program = scratch.path() / "wt" / "build";
    fs::create_directories(program);
    const fs::path base = "/data";
    EXPECT_EQ(SupportDirectory::urlFor(base, program), base / "Vorlane");
    writePlain(scratch.path() / "wt" / ".git", "gitdir: /elsewhere\n");
    EXPECT_EQ(SupportDirectory::urlFor(base, program), base / "Vorlane-Worktrees" / "wt");
    fs::remove(scratch.path() / "wt" / ".git");
    EXPECT_EQ(SupportDirectory::urlFor(base, program), base / "Vorlane");
    // Without a known program folder there is no search.
    EXPECT_EQ(SupportDirectory::urlFor(base, std::nullopt), base / "Vorlane");
}

TEST(SupportDirectory, LiveFolderIsInTheDataFolder) {
    // The live answer depends on where this test program was built; either way it is one of
    // the two folders in the user's data folder and creates nothing.
    const fs::path base = SupportDirectory::osOwnedSiblingApplicationSupportBase();
    const fs::path url = SupportDirectory::url();
    EXPECT_TRUE(url == base / "Vorlane" || url.parent_path() == base / "Vorlane-Worktrees") << url;
}

TEST(SupportDirectory, TheOverrideMovesTheFolderUntilItIsSetBack) {
    const fs::path live = SupportDirectory::url();
    SupportDirectory::setTestOverrideURL(fs::path("/scratch/root"));
    EXPECT_EQ(SupportDirectory::url(), fs::path("/scratch/root"));
    EXPECT_EQ(SupportDirectory::testOverrideURL(), fs::path("/scratch/root"));
    // The data folder itself is not the support folder: it stays where it was.
    EXPECT_NE(SupportDirectory::osOwnedSiblingApplicationSupportBase(), fs::path("/scratch"));
    SupportDirectory::setTestOverrideURL(std::nullopt);
    EXPECT_EQ(SupportDirectory::url(), live);
    EXPECT_EQ(SupportDirectory::testOverrideURL(), std::nullopt);
}

} // namespace
} // namespace vorlane
