/*
 * Runs the install root's functions against real folders that an InstallFixture lays out, with
 * version 1.0.0 installed and `current` pointing at it. A test stages a tree, wraps it in a
 * request, calls installStagedTree, then compares folder digests, folder names and the link's
 * target with what they were or should be. Each test, and each round of most loops, builds its own
 * fixture, so cases do not see one another's versions. A staged tree's parent is its staging
 * folder, and that parent is what goes to discardStaging at the end.
 */
#include "Platform/Update/InstallRoot.h"
#include "Platform/Update/UpdatePackage.h"
#include "tests/PlatformUpdate/Support/UpdateTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace vorlane::update_test {
namespace {

using platform::update::checkInstallRoot;
using platform::update::currentVersionDir;
using platform::update::discardStaging;
using platform::update::InstallRequest;
using platform::update::installStagedTree;
using platform::update::makeStagingFolder;

// Throws instead of asserting, because GoogleTest's ASSERT macros return without a value and so
// cannot stand in a function that returns a path.
fs::path stagingOf(const InstallFixture& fixture) {
    auto made = makeStagingFolder(fixture.root());
    if (const auto* error = std::get_if<UpdateError>(&made))
        throw std::runtime_error(error->description);
    return std::get<fs::path>(made);
}

// A checked tree of `version` in a fresh staging folder, as the unpacking leaves it.
fs::path stagedTree(const InstallFixture& fixture, const std::string& version, std::int64_t build) {
    const fs::path staging = stagingOf(fixture);
    makeVersionTree(staging / "tree", version, build, sampleFiles(version));
    return staging / "tree";
}

// The request that should succeed; tests that want a refusal change one part of it. The user id
// comes from the fixture and not from the process, so a test can pose as another user by setting a
// field.
InstallRequest requestFor(const InstallFixture& fixture, const fs::path& tree,
                          const std::string& version) {
    InstallRequest request;
    request.root = fixture.root();
    request.stagedTree = tree;
    request.version = version;
    request.runningVersionDir = fixture.runningDir();
    request.effectiveUserId = fixture.user();
    return request;
}

TEST(InstallRootTests, StagingFoldersArePrivateAndOnlyTheyAreEverDiscarded) {
    InstallFixture fixture;
    const fs::path first = stagingOf(fixture);
    const fs::path second = stagingOf(fixture);
    EXPECT_NE(first, second);
    EXPECT_EQ(first.parent_path(), fixture.root());
    EXPECT_TRUE(first.filename().string().starts_with("staging-"));
    // lstat looks at the entry itself, so a link in the folder's place would not pass on the
    // strength of its target. The mask 07777 drops the file type but keeps setuid, setgid and
    // sticky, so the mode has to be exactly 0700.
    struct stat status {};
    ASSERT_EQ(::lstat(first.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);

    // Taken while both staging folders exist. The last path below, `second / ".."`, begins with a
    // real staging folder's path yet resolves to the root, so a check of the leading text alone
    // would let it through.
    const auto before = fixture.snapshot();
    // Folders that are no staging folder of this root stay, whatever a caller hands in.
    for (const fs::path& notStaging : {fixture.runningDir(), fixture.root() / "versions",
                                       fixture.root(), fixture.root() / "current", second / ".."}) {
        discardStaging(fixture.root(), notStaging);
    }
    EXPECT_EQ(fixture.snapshot(), before);
    // Gives the first folder nested content while the second stays empty, so discarding has to
    // work on both.
    writeFile(first / "tree/file", "x");
    discardStaging(fixture.root(), first);
    discardStaging(fixture.root(), second);
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
}

TEST(InstallRootTests, InstallPutsTheNewVersionBesideTheRunningOneAndSwitchesCurrent) {
    InstallFixture fixture;
    const std::string runningBefore = folderDigest(fixture.runningDir());
    const fs::path tree = stagedTree(fixture, "2.0.0", 2);
    // Read before the install, because the tree no longer has to be at its staging path
    // afterwards.
    const std::string treeDigest = folderDigest(tree);
    const auto installed = installStagedTree(requestFor(fixture, tree, "2.0.0"));
    ASSERT_TRUE(std::holds_alternative<fs::path>(installed)) << describe(errorOf(installed));
    EXPECT_EQ(std::get<fs::path>(installed), fixture.versionDir("2.0.0"));
    EXPECT_EQ(folderDigest(fixture.versionDir("2.0.0")), treeDigest);
    // The link's own text is compared, so it has to be relative to the root; the next check wants
    // the same version as a full path.
    EXPECT_EQ(fs::read_symlink(fixture.root() / "current"), "versions/2.0.0");
    EXPECT_EQ(currentVersionDir(fixture.root()), fixture.versionDir("2.0.0"));
    EXPECT_EQ(folderDigest(fixture.runningDir()), runningBefore);
    discardStaging(fixture.root(), tree.parent_path());
    EXPECT_EQ(namesIn(fixture.root()), (std::vector<std::string>{"current", "versions"}));
}

TEST(InstallRootTests, AVersionThatIsInstalledAlreadyIsNeverReplaced) {
    // An empty folder too: a plain rename would quietly replace that one.
    for (const bool empty : {false, true}) {
        InstallFixture fixture;
        if (empty)
            fs::create_directories(fixture.versionDir("2.0.0"));
        else
            fixture.addVersion("2.0.0", 2, {{"bin/vorlane", "the 2.0.0 already there"}});
        fixture.ownAll();
        const std::string existing = folderDigest(fixture.versionDir("2.0.0"));
        const fs::path tree = stagedTree(fixture, "2.0.0", 2);
        const auto installed = installStagedTree(requestFor(fixture, tree, "2.0.0"));
        ASSERT_TRUE(errorOf(installed).has_value()) << (empty ? "empty" : "full");
        EXPECT_TRUE(errorOf(installed)->is(UpdateErrorCode::installFailed))
            << describe(errorOf(installed));
        EXPECT_EQ(folderDigest(fixture.versionDir("2.0.0")), existing);
        // A refused install leaves the tree where it was staged, still for the caller to discard.
        EXPECT_TRUE(fs::exists(tree));
        EXPECT_EQ(fs::read_symlink(fixture.root() / "current"), "versions/1.0.0");
    }
}

// When `current` cannot be switched, the new version does not stay installed beside it either:
// its folder goes back into staging, where discarding the staging removes it.
TEST(InstallRootTests, AFailedSwitchLeavesNoNewVersionBehind) {
    InstallFixture fixture;
    // Puts a folder with a file in it where the link was. A link cannot be renamed over a folder,
    // and rmdir does not remove one that holds something.
    fs::remove(fixture.root() / "current");
    writeFile(fixture.root() / "current/keep", "a folder in the link's place");
    fixture.ownAll();
    const fs::path tree = stagedTree(fixture, "2.0.0", 2);
    const std::string staged = folderDigest(tree);
    const auto installed = installStagedTree(requestFor(fixture, tree, "2.0.0"));
    ASSERT_TRUE(errorOf(installed).has_value());
    EXPECT_TRUE(errorOf(installed)->is(UpdateErrorCode::installFailed))
        << describe(errorOf(installed));
    EXPECT_EQ(namesIn(fixture.root() / "versions"), std::vector<std::string>{"1.0.0"});
    // The tree is back at the very path it was staged at, with the same content, so the discard
    // below finds it.
    EXPECT_EQ(folderDigest(tree), staged);
    EXPECT_EQ(readText(fixture.root() / "current/keep"), "a folder in the link's place");
    discardStaging(fixture.root(), tree.parent_path());
    EXPECT_EQ(namesIn(fixture.root()), (std::vector<std::string>{"current", "versions"}));
}

TEST(InstallRootTests, AtMostThreeVersionsStayAndNeverTheRunningOne) {
    const struct {
        const char* name;
        std::string running;
        std::vector<std::string> kept;
    } cases[] = {
        // The running version is the newest before the new one: the three newest stay.
        {"running the previous", "5.0.0", {"4.0.0", "5.0.0", "6.0.0"}},
        // An old running version stays, and takes one of the three places.
        {"running an old one", "2.0.0", {"2.0.0", "5.0.0", "6.0.0"}},
    };
    for (const auto& c : cases) {
        InstallFixture fixture;
        // With the fixture's 1.0.0 this makes five versions, and the install adds a sixth. For
        // running 2.0.0, the new 6.0.0 and 2.0.0 take two places, 5.0.0 as the newest of the rest
        // takes the third, and 1.0.0, 3.0.0 and 4.0.0 go.
        for (int build = 2; build <= 5; ++build)
            fixture.addVersion(std::to_string(build) + ".0.0", build, sampleFiles("x"));
        // A folder that is no version of ours is left alone.
        writeFile(fixture.root() / "versions/notes/readme", "mine");
        fixture.ownAll();
        InstallRequest request = requestFor(fixture, stagedTree(fixture, "6.0.0", 6), "6.0.0");
        // The request alone says which version runs. `current` still points at 1.0.0 here, and
        // that does not save 1.0.0 from removal.
        request.runningVersionDir = fixture.versionDir(c.running);
        const auto installed = installStagedTree(request);
        ASSERT_TRUE(std::holds_alternative<fs::path>(installed)) << describe(errorOf(installed));
        // The lists are compared in order; "notes" sorts after names that start with a digit, so
        // it can go at the end.
        std::vector<std::string> expected = c.kept;
        expected.push_back("notes");
        EXPECT_EQ(namesIn(fixture.root() / "versions"), expected) << c.name;
        EXPECT_EQ(currentVersionDir(fixture.root()), fixture.versionDir("6.0.0")) << c.name;
    }
}

TEST(InstallRootTests, RootUsersAndRootsThatAreNotOursAreRefusedAndNothingChanges) {
    const struct {
        const char* name;
        // Spoils a request that is otherwise good, and moves folders where the case needs it, so
        // the refusal comes from that one change.
        std::function<void(InstallFixture&, InstallRequest&)> pose;
        UpdateErrorCode code;
    } cases[] = {
        {"run as root", [](InstallFixture&, InstallRequest& r) { r.effectiveUserId = 0; },
         UpdateErrorCode::runningAsRoot},
        {"a root without versions folder",
         [](InstallFixture& f, InstallRequest& r) {
             // The same tree, staged in a folder that holds no versions.
             const fs::path bare = f.root() / "staging-bare";
             fs::create_directories(bare);
             fs::rename(r.stagedTree, bare / "tree");
             // Has to come before stagedTree is set anew, since the old staging folder is known
             // only as that path's parent.
             discardStaging(f.root(), r.stagedTree.parent_path());
             r.root = bare;
             r.stagedTree = bare / "tree";
         },
         UpdateErrorCode::unsafeInstallRoot},
        {"a staged tree outside the root's staging folders",
         [](InstallFixture& f, InstallRequest& r) {
             // Lies inside the root on purpose: being somewhere below the root is not enough for a
             // staged tree.
             const fs::path elsewhere = f.root() / "elsewhere";
             fs::create_directories(elsewhere);
             fs::rename(r.stagedTree, elsewhere / "tree");
             discardStaging(f.root(), r.stagedTree.parent_path());
             r.stagedTree = elsewhere / "tree";
         },
         UpdateErrorCode::installFailed},
        {"a version that names another folder",
         [](InstallFixture&, InstallRequest& r) { r.version = "../escaped"; },
         UpdateErrorCode::installFailed},
    };
    for (const auto& c : cases) {
        InstallFixture fixture;
        InstallRequest request = requestFor(fixture, stagedTree(fixture, "2.0.0", 2), "2.0.0");
        c.pose(fixture, request);
        // Taken after the pose, so only what installStagedTree does can make a difference.
        const std::string runningBefore = folderDigest(fixture.runningDir());
        const auto installed = installStagedTree(request);
        ASSERT_TRUE(errorOf(installed).has_value()) << c.name;
        EXPECT_TRUE(errorOf(installed)->is(c.code))
            << c.name << ": " << describe(errorOf(installed));
        EXPECT_EQ(folderDigest(fixture.runningDir()), runningBefore) << c.name;
        EXPECT_EQ(fs::read_symlink(fixture.root() / "current"), "versions/1.0.0") << c.name;
        EXPECT_EQ(namesIn(fixture.root() / "versions"), std::vector<std::string>{"1.0.0"})
            << c.name;
        // Where "../escaped" would land if it were simply joined to the versions folder:
        // versions/../escaped is the root's own "escaped".
        EXPECT_FALSE(fs::exists(fixture.root() / "escaped")) << c.name;
    }
}

TEST(InstallRootTests, ARootThatRootOwnsIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a folder that root owns";
    InstallFixture fixture;
    for (const fs::path& owned : {fixture.root(), fixture.root() / "versions"}) {
        // Resets the ownership each round; otherwise the root handed over in the first round would
        // still be root's in the second, and the versions folder would not be tested by itself.
        fixture.ownAll();
        // Changes this one entry and nothing inside it, so a single folder with the wrong owner
        // has to be enough for the refusal.
        ASSERT_EQ(::lchown(owned.c_str(), 0, 0), 0);
        const auto refusal = checkInstallRoot(fixture.root(), fixture.user());
        ASSERT_TRUE(refusal.has_value()) << owned;
        EXPECT_TRUE(refusal->is(UpdateErrorCode::unsafeInstallRoot)) << describe(refusal);
        const fs::path tree = stagedTree(fixture, "2.0.0", 2);
        // The install has to refuse by itself too, without relying on a caller to run
        // checkInstallRoot first.
        EXPECT_TRUE(errorOf(installStagedTree(requestFor(fixture, tree, "2.0.0"))).has_value());
        EXPECT_EQ(namesIn(fixture.root() / "versions"), std::vector<std::string>{"1.0.0"});
        discardStaging(fixture.root(), tree.parent_path());
    }
}

} // namespace
} // namespace vorlane::update_test
