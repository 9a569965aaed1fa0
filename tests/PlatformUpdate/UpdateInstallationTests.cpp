/*
 * Tests how a program finds out what kind of copy it is and whether that copy may update itself.
 * update.json is written and read back, locateRunningCopy turns the path of an executable into a
 * kind, a root and a configuration, and whyCannotUpdate judges the result together with the user.
 * An empty answer from whyCannotUpdate means that nothing stands in the way. The installs are real
 * trees in scratch folders, while for system places such as /usr only a path is given.
 */
#include "Platform/Update/UpdateInstallation.h"
#include "tests/PlatformUpdate/Support/UpdateTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace vorlane::update_test {
namespace {

using platform::update::CopyKind;
using platform::update::locateRunningCopy;
using platform::update::readUpdateConfiguration;
using platform::update::RunningCopy;
using platform::update::UpdateConfiguration;
using platform::update::whyCannotUpdate;
using platform::update::writeUpdateConfiguration;

TEST(UpdateInstallationTests, UpdateJsonRoundTripsWithAndWithoutAFeed) {
    test_support::ScratchFolder scratch;
    UpdateConfiguration withFeed;
    withFeed.version = "1.4.0";
    withFeed.build = 14;
    withFeed.feedAddress = "https://updates.example.org/feed.json";
    withFeed.trustedKeys = {trustedPublicKey(), platform::ed25519PublicKey(otherPrivateKey())};
    // Sets neither feed address nor keys and turns automatic checks on, the reverse of the first
    // configuration, so that both states of each go through the file.
    UpdateConfiguration withoutFeed;
    withoutFeed.version = "2.0.0";
    withoutFeed.build = 20;
    withoutFeed.automaticChecks = true;
    for (const UpdateConfiguration& configuration : {withFeed, withoutFeed}) {
        const fs::path file = scratch.path() / (configuration.version + ".json");
        writeFile(file, writeUpdateConfiguration(configuration));
        const auto read = readUpdateConfiguration(file);
        ASSERT_TRUE(std::holds_alternative<UpdateConfiguration>(read)) << describe(errorOf(read));
        EXPECT_EQ(std::get<UpdateConfiguration>(read), configuration);
    }
    // The shipped file says automatic checks are off, in so many words.
    EXPECT_NE(writeUpdateConfiguration(withFeed).find("\"automaticChecks\": false"),
              std::string::npos);
}

TEST(UpdateInstallationTests, AnUpdateJsonThatIsNotOneIsRefusedWithItsReason) {
    test_support::ScratchFolder scratch;
    // A well-formed key, so that a case carrying it fails for the reason in its name and not for
    // want of keys.
    const std::string key = R"("publicKeys":["TwS7t4lg/InNN2iserb76DNLPlmP4EOcj2TWjJAQgFE="])";
    // An Ed25519 public key has 32 bytes, so the one of 31 is good Base64 and has to be refused
    // for its length.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"not JSON", "version=1"},
        {"no version", R"({"build":1,)" + key + "}"},
        {"a version that names another folder", R"({"version":"../1","build":1,)" + key + "}"},
        {"a build as text", R"({"version":"1","build":"1",)" + key + "}"},
        {"no keys", R"({"version":"1","build":1})"},
        {"a key that is no Base64", R"({"version":"1","build":1,"publicKeys":["no key"]})"},
        {"a key of 31 bytes",
         R"({"version":"1","build":1,"publicKeys":["AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHg=="]})"},
        {"automatic checks as text",
         R"({"version":"1","build":1,"automaticChecks":"no",)" + key + "}"},
    };
    for (const auto& c : cases) {
        const fs::path file = scratch.path() / "update.json";
        writeFile(file, c.text);
        const auto error = errorOf(readUpdateConfiguration(file));
        ASSERT_TRUE(error.has_value()) << c.name;
        // A bad update.json shares its error code with a bad feed; the description has to tell
        // them apart.
        EXPECT_TRUE(error->is(UpdateErrorCode::feedMalformed)) << c.name << ": " << describe(error);
    }
    // For an absent file the test asks only that there is an error, not which one.
    EXPECT_TRUE(errorOf(readUpdateConfiguration(scratch.path() / "missing.json")).has_value());
}

TEST(UpdateInstallationTests, TheRunningCopyIsClassifiedByWhereItLives) {
    test_support::ScratchFolder scratch;
    const fs::path root = scratch.path() / "home/.local/lib/vorlane";
    makeVersionTree(root / "versions/1.0.0", "1.0.0", 1, sampleFiles("one"));
    fs::create_symlink("versions/1.0.0", root / "current");
    // A build folder, with a per-user install made inside it (as a test run would).
    const fs::path build = scratch.path() / "src/build";
    writeFile(build / "CMakeCache.txt", "# cache\n");
    writeFile(build / "Vorlane", "program", fs::perms(0755));
    makeVersionTree(build / "scratch/versions/2.0.0", "2.0.0", 2, sampleFiles("two"));
    // A versions layout whose update.json is missing.
    writeFile(scratch.path() / "bare/versions/3.0.0/bin/vorlane", "program", fs::perms(0755));

    // The install inside the build folder counts as an install although a CMakeCache.txt lies
    // further up, so the versions layout outweighs the build folder. /usr/local is the exception
    // under /usr: by convention it is left to the administrator and not to the package manager,
    // hence `unknown`.
    const struct {
        const char* name;
        fs::path executable;
        CopyKind kind;
        fs::path installRoot;
    } cases[] = {
        {"per-user install", root / "versions/1.0.0/bin/vorlane", CopyKind::perUserInstall, root},
        {"through current", root / "current/bin/vorlane", CopyKind::perUserInstall, root},
        {"build folder", build / "Vorlane", CopyKind::buildFolder, {}},
        {"per-user install inside a build folder", build / "scratch/versions/2.0.0/bin/vorlane",
         CopyKind::perUserInstall, build / "scratch"},
        {"under /usr", "/usr/bin/vorlane", CopyKind::packageManaged, {}},
        {"under /opt", "/opt/vorlane/bin/vorlane", CopyKind::packageManaged, {}},
        {"under /usr/local", "/usr/local/bin/vorlane", CopyKind::unknown, {}},
        {"no update.json",
         scratch.path() / "bare/versions/3.0.0/bin/vorlane",
         CopyKind::unknown,
         {}},
    };
    for (const auto& c : cases) {
        const RunningCopy copy = locateRunningCopy(c.executable);
        EXPECT_EQ(copy.kind, c.kind) << c.name;
        if (c.kind != CopyKind::perUserInstall)
            continue;
        // Both sides are resolved first, because a path that runs through a link may be spelled
        // differently and still name the same folder.
        EXPECT_EQ(fs::weakly_canonical(copy.installRoot), fs::weakly_canonical(c.installRoot))
            << c.name;
        ASSERT_TRUE(copy.configuration.has_value()) << c.name;
        // For the path through `current` this holds only if the link was resolved: the folder has
        // to be called 1.0.0, not current.
        EXPECT_EQ(copy.versionDir.filename(), copy.configuration->version) << c.name;
        EXPECT_EQ(copy.configuration->trustedKeys, std::vector{trustedPublicKey()}) << c.name;
    }
}

TEST(UpdateInstallationTests, ACopyThatCannotUpdateSaysWhy) {
    InstallFixture fixture;
    const fs::path program = fixture.runningDir() / "bin/vorlane";
    const RunningCopy good = locateRunningCopy(program);
    ASSERT_EQ(good.kind, CopyKind::perUserInstall);
    EXPECT_EQ(whyCannotUpdate(good, fixture.user()), std::nullopt)
        << describe(whyCannotUpdate(good, fixture.user()));

    // This copy and the two after it start out as the good one and are then spoiled in one
    // respect, so that the refusal can be put down to that.
    RunningCopy noFeed = good;
    noFeed.configuration->feedAddress.reset();
    RunningCopy unversioned = good;
    // The versions folder itself is passed off as the root. It holds 1.0.0 but no folder called
    // versions.
    unversioned.installRoot = fixture.root() / "versions";
    RunningCopy damaged = good;
    damaged.configuration.reset();
    // With the configuration gone, the reason kept here is the one expected back from
    // whyCannotUpdate.
    damaged.configurationError = UpdateError::make(UpdateErrorCode::feedMalformed, "update.json");
    const struct {
        const char* name;
        RunningCopy copy;
        // The user is an argument and not asked of the system, so the root case can be tested by
        // anyone.
        unsigned user;
        UpdateErrorCode code;
    } cases[] = {
        {"build folder", RunningCopy{CopyKind::buildFolder}, fixture.user(),
         UpdateErrorCode::buildFolderCopy},
        {"package managed", RunningCopy{CopyKind::packageManaged}, fixture.user(),
         UpdateErrorCode::packageManagedCopy},
        {"no update.json", RunningCopy{CopyKind::unknown}, fixture.user(),
         UpdateErrorCode::unsafeInstallRoot},
        {"run as root", good, 0, UpdateErrorCode::runningAsRoot},
        {"a root without versions folder", unversioned, fixture.user(),
         UpdateErrorCode::unsafeInstallRoot},
        {"no feed address", noFeed, fixture.user(), UpdateErrorCode::noFeedAddress},
        {"update.json damaged", damaged, fixture.user(), UpdateErrorCode::feedMalformed},
    };
    for (const auto& c : cases) {
        const auto why = whyCannotUpdate(c.copy, c.user);
        ASSERT_TRUE(why.has_value()) << c.name;
        EXPECT_TRUE(why->is(c.code)) << c.name << ": " << describe(why);
    }
}

TEST(UpdateInstallationTests, ARootOwnedByRootIsRefused) {
    // Giving a file to another owner takes root's rights, so for other users the test is skipped
    // and does not fail.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a folder that root owns";
    InstallFixture fixture;
    // Only the root folder changes hands. What lies below still belongs to the fixture's user, so
    // the refusal rests on this one owner.
    ASSERT_EQ(::lchown(fixture.root().c_str(), 0, 0), 0);
    const auto why =
        whyCannotUpdate(locateRunningCopy(fixture.runningDir() / "bin/vorlane"), fixture.user());
    ASSERT_TRUE(why.has_value());
    EXPECT_TRUE(why->is(UpdateErrorCode::unsafeInstallRoot)) << describe(why);
}

} // namespace
} // namespace vorlane::update_test
