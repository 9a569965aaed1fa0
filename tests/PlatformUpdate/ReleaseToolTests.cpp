#include "Platform/Crypto/Base64.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Update/UpdateFeed.h"
#include "tests/PlatformUpdate/Support/UpdateTestSupport.h"
#include "tools/Release/ReleaseTool.h"

#include <gtest/gtest.h>

#include <sstream>
#include <sys/stat.h>

namespace vorlane::update_test {
namespace {

using platform::update::readVerifiedFeed;
using platform::update::VerifiedFeed;

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

ToolRun tool(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = release::runReleaseTool(arguments, out, err);
    return {status, out.str(), err.str()};
}

// "name value" lines of the tool's output.
std::map<std::string, std::string> fields(const std::string& out) {
    std::map<std::string, std::string> found;
    std::istringstream lines(out);
    std::string name;
    std::string value;
    while (lines >> name >> value)
        found[name] = value;
    return found;
}

TEST(ReleaseToolTests, KeygenWritesAPrivateKeyOnlyItsOwnerReadsAndPrintsItsPublicHalf) {
    test_support::ScratchFolder scratch;
    const fs::path key = scratch.path() / "release.key";
    const ToolRun made = tool({"keygen", key.string()});
    ASSERT_EQ(made.status, 0) << made.err;
    struct stat status {};
    ASSERT_EQ(::stat(key.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    const Ed25519PublicKey publicKey = platform::ed25519PublicKey(release::readPrivateKeyFile(key));
    EXPECT_EQ(made.out, release::keyText(publicKey) + "\n");
    EXPECT_EQ(readText(key.string() + ".pub"), made.out);

    // A key that exists is never replaced.
    const std::string before = readText(key);
    EXPECT_EQ(tool({"keygen", key.string()}).status, 1);
    EXPECT_EQ(readText(key), before);
}

TEST(ReleaseToolTests, PackSignAndFeedMakeWhatTheUpdaterVerifies) {
    test_support::ScratchFolder scratch;
    const fs::path key = scratch.path() / "release.key";
    ASSERT_EQ(tool({"keygen", key.string()}).status, 0);
    const Ed25519PublicKey publicKey = platform::ed25519PublicKey(release::readPrivateKeyFile(key));
    makeVersionTree(scratch.path() / "1.0.0", "1.0.0", 1, sampleFiles("one"));
    makeVersionTree(scratch.path() / "2.0.0", "2.0.0", 2, sampleFiles("two"));
    const std::string full = (scratch.path() / "2.0.0.pbze").string();
    const std::string delta = (scratch.path() / "1-2.0.0.delta").string();

    const ToolRun packed = tool({"pack", (scratch.path() / "2.0.0").string(), full});
    ASSERT_EQ(packed.status, 0) << packed.err;
    const auto printed = fields(packed.out);
    EXPECT_EQ(printed.at("length"), std::to_string(fs::file_size(full)));
    EXPECT_EQ(printed.at("sha256"), platform::sha256Hex(readText(full)));
    EXPECT_EQ(printed.at("manifestSha256"), release::archiveManifestDigest(readBytes(full)));
    const ToolRun deltaRun = tool(
        {"delta", (scratch.path() / "1.0.0").string(), (scratch.path() / "2.0.0").string(), delta});
    ASSERT_EQ(deltaRun.status, 0) << deltaRun.err;
    EXPECT_EQ(fields(deltaRun.out).at("manifestSha256"), printed.at("manifestSha256"));

    const ToolRun signedRun = tool({"sign", key.string(), full});
    ASSERT_EQ(signedRun.status, 0) << signedRun.err;
    const auto signature =
        platform::base64Decode(std::string(readText(full + ".sig")).substr(0, 88));
    ASSERT_TRUE(signature.has_value());
    EXPECT_TRUE(platform::ed25519Verify(publicKey, readBytes(full), *signature));

    // The same items on the command line and in a description give the same feed.
    writeFile(
        scratch.path() / "items.json",
        R"({"items":[{"version":"2.0.0","build":2,"channel":"prerelease",)"
        R"("archive":"2.0.0.pbze","url":"https://u/2.0.0.pbze",)"
        R"("deltas":[{"fromBuild":1,"archive":"1-2.0.0.delta","url":"https://u/1.delta"}]}]})");
    const std::string first = (scratch.path() / "feed.json").string();
    const std::string second = (scratch.path() / "next.json").string();
    ASSERT_EQ(tool({"feed", "--key", key.string(), "--out", first, "--item", "2.0.0", "2", full,
                    "https://u/2.0.0.pbze", "--channel", "prerelease", "--delta", "1", delta,
                    "https://u/1.delta"})
                  .status,
              0);
    const ToolRun next = tool({"feed", "--key", key.string(), "--out", second, "--previous", first,
                               "--description", (scratch.path() / "items.json").string()});
    ASSERT_EQ(next.status, 0) << next.err;

    std::vector<platform::update::UpdateFeed> feeds;
    for (const std::string& file : {first, second}) {
        const Ed25519PublicKey keys[] = {publicKey};
        const auto read = readVerifiedFeed(readBytes(file), readText(file + ".sig"), keys);
        ASSERT_TRUE(std::holds_alternative<VerifiedFeed>(read)) << file << describe(errorOf(read));
        feeds.push_back(std::get<VerifiedFeed>(read).feed);
    }
    EXPECT_EQ(feeds[0].sequence, 1);
    EXPECT_EQ(feeds[1].sequence, 2);
    EXPECT_EQ(feeds[0].items, feeds[1].items);
    ASSERT_EQ(feeds[0].items.size(), 1u);
    const auto& item = feeds[0].items[0];
    EXPECT_EQ(item.channel, "prerelease");
    EXPECT_EQ(item.manifestSha256, printed.at("manifestSha256"));
    EXPECT_EQ(item.archive.length, fs::file_size(full));
    EXPECT_EQ(item.archive.sha256, printed.at("sha256"));
    ASSERT_EQ(item.deltas.size(), 1u);
    EXPECT_EQ(item.deltas[0].fromBuild, 1);
    EXPECT_EQ(item.deltas[0].archive.length, fs::file_size(delta));
}

// A tree whose update.json leaves out the feed or the keys packs as before, and the publisher is
// told, the file named, that the version it installs would never update again.
TEST(ReleaseToolTests, PackAndDeltaWarnOfATreeThatNamesNoFeedOrNoTrustedKey) {
    test_support::ScratchFolder scratch;
    makeVersionTree(scratch.path() / "old", "1.0.0", 1, sampleFiles("one"));
    const struct {
        std::string name;
        bool feed;
        bool keys;
        bool configuration;
        std::vector<std::string> warnings;
    } cases[] = {
        {"feed and key", true, true, true, {}},
        {"no feed", false, true, true, {"names no update feed"}},
        {"no key", true, false, true, {"names no trusted key"}},
        {"neither", false, false, true, {"names no update feed", "names no trusted key"}},
        {"no update.json", true, true, false, {"cannot read"}},
    };
    for (const auto& c : cases) {
        const fs::path tree = scratch.path() / c.name;
        makeVersionTree(tree, "2.0.0", 2, sampleFiles("two"));
        platform::update::UpdateConfiguration configuration;
        configuration.version = "2.0.0";
        configuration.build = 2;
        if (c.feed)
            configuration.feedAddress = "https://updates.example.org/feed.json";
        if (c.keys)
            configuration.trustedKeys = {trustedPublicKey()};
        writeFile(tree / "update.json", platform::update::writeUpdateConfiguration(configuration));
        if (!c.configuration)
            fs::remove(tree / "update.json");
        const std::string file = (tree / "update.json").string();
        const std::string archive = (scratch.path() / (c.name + ".archive")).string();
        const ToolRun runs[] = {
            tool({"pack", tree.string(), archive}),
            tool({"delta", (scratch.path() / "old").string(), tree.string(), archive + ".delta"}),
        };
        for (const ToolRun& run : runs) {
            EXPECT_EQ(run.status, 0) << c.name << run.err;
            EXPECT_TRUE(fields(run.out).contains("manifestSha256")) << c.name << run.out;
            std::istringstream lines(run.err);
            std::vector<std::string> warnings;
            for (std::string line; std::getline(lines, line);)
                warnings.push_back(line);
            ASSERT_EQ(warnings.size(), c.warnings.size()) << c.name << "\n" << run.err;
            for (std::size_t i = 0; i < warnings.size(); ++i) {
                EXPECT_TRUE(warnings[i].starts_with("vorlane-release: warning: "))
                    << c.name << ": " << warnings[i];
                EXPECT_NE(warnings[i].find(file), std::string::npos)
                    << c.name << ": the warning names no file: " << warnings[i];
                EXPECT_NE(warnings[i].find(c.warnings[i]), std::string::npos)
                    << c.name << ": " << warnings[i];
            }
        }
        EXPECT_TRUE(fs::exists(archive)) << c.name;
        EXPECT_TRUE(fs::exists(archive + ".delta")) << c.name;
    }
}

TEST(ReleaseToolTests, MisuseAndFailuresEndWithTheirOwnStatus) {
    test_support::ScratchFolder scratch;
    const std::string missing = (scratch.path() / "missing").string();
    const struct {
        std::vector<std::string> arguments;
        int status;
        // What the message says happened, where it matters; empty: any message.
        std::string says;
    } cases[] = {
        {{}, 2, ""},
        {{"publish"}, 2, ""},
        {{"pack", "only-one"}, 2, ""},
        {{"feed", "--channel", "beta"}, 2, ""},
        {{"feed", "--item", "1.0", "x"}, 2, ""},
        {{"feed", "--item", "1.0", "one", "a", "b", "--key", "k"}, 2, ""},
        {{"pack", missing, (scratch.path() / "a").string()},
         1,
         "The update could not be packed (" + missing + " is no folder)."},
        {{"delta", missing, missing, (scratch.path() / "b").string()},
         1,
         "The update could not be packed (" + missing + " is no folder)."},
        {{"sign", (scratch.path() / "missing.key").string(), "file"}, 1, ""},
    };
    for (const auto& c : cases) {
        const ToolRun run = tool(c.arguments);
        EXPECT_EQ(run.status, c.status) << ::testing::PrintToString(c.arguments) << run.err;
        EXPECT_FALSE(run.err.empty());
        EXPECT_NE(run.err.find(c.says), std::string::npos)
            << ::testing::PrintToString(c.arguments) << run.err;
    }
}

} // namespace
} // namespace vorlane::update_test
