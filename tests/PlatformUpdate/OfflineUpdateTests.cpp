// The offline pieces in the order an update runs them (the copy's own checks, the feed, the
// selection, the archive's verification, the unpacking into staging, the install), over feeds and
// archives the release tool's library makes from small trees: each bad input installs nothing and
// leaves the running version as it was.
#include "Platform/Update/InstallRoot.h"
#include "Platform/Update/UpdateFeed.h"
#include "Platform/Update/UpdatePackage.h"
#include "tests/PlatformUpdate/Support/UpdateTestSupport.h"
#include "tools/Release/ReleaseTool.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vorlane::update_test {
namespace {

using namespace platform::update;

struct Offer {
    release::SignedFeed feed;
    std::map<std::string, std::vector<std::uint8_t>> served; // by address
};

constexpr const char* kFullUrl = "https://updates.example.org/2.0.0.pbze";
constexpr const char* kDeltaUrl = "https://updates.example.org/1-2.0.0.delta";

std::vector<std::uint8_t> archiveBytes(std::variant<PackedArchive, UpdateError> packed) {
    if (const auto* error = std::get_if<UpdateError>(&packed))
        throw std::runtime_error(error->description);
    return std::get<PackedArchive>(packed).bytes;
}

// Runs one update of the fixture's running copy from what `offer` serves; the staging folder is
// discarded whatever happens.
std::variant<fs::path, UpdateError> updateOffline(const InstallFixture& fixture, const Offer& offer,
                                                  bool takeDelta) {
    const RunningCopy copy = locateRunningCopy(fixture.runningDir() / "bin/vorlane");
    if (auto why = whyCannotUpdate(copy, fixture.user()))
        return *why;
    const auto read = readVerifiedFeed(spanOf(offer.feed.bytes), offer.feed.signature,
                                       copy.configuration->trustedKeys);
    if (const auto* error = std::get_if<UpdateError>(&read))
        return *error;
    const auto item =
        selectUpdate(std::get<VerifiedFeed>(read).feed, copy.configuration->build, {});
    if (!item)
        throw std::runtime_error("the feed offers nothing");
    UpdateArchiveRef archive = item->archive;
    for (const UpdateDeltaRef& delta : item->deltas) {
        if (takeDelta && delta.fromBuild == copy.configuration->build)
            archive = delta.archive;
    }
    const std::vector<std::uint8_t>& bytes = offer.served.at(archive.url);
    const auto verified = verifyArchive(bytes, archive, copy.configuration->trustedKeys);
    if (const auto* error = std::get_if<UpdateError>(&verified))
        return *error;
    auto staging = makeStagingFolder(copy.installRoot);
    if (const auto* error = std::get_if<UpdateError>(&staging))
        return *error;
    const fs::path stagingFolder = std::get<fs::path>(staging);
    std::variant<fs::path, UpdateError> result = UpdateError::make(UpdateErrorCode::installFailed);
    if (auto error =
            unpackArchive(bytes, stagingFolder / "tree", item->manifestSha256, copy.versionDir)) {
        result = *error;
    } else {
        InstallRequest request;
        request.root = copy.installRoot;
        request.stagedTree = stagingFolder / "tree";
        request.version = item->version;
        request.runningVersionDir = copy.versionDir;
        request.effectiveUserId = fixture.user();
        result = installStagedTree(request);
    }
    discardStaging(copy.installRoot, stagingFolder);
    return result;
}

// What the offer's item is made of, and what may be changed in it before and after it is
// described and signed.
struct OfferChanges {
    std::function<void(release::ItemSource&)> source;
    std::function<void(UpdateItem&)> item;
    std::optional<Ed25519PrivateKey> archiveKey;
    std::optional<Ed25519PrivateKey> feedKey;
};

class OfflineUpdateTests : public ::testing::Test {
public:
    OfflineUpdateTests() { makeVersionTree(newTree(), "2.0.0", 2, sampleFiles("two")); }

    fs::path newTree() const { return trees_.path() / "2.0.0"; }

    // The feed offering 2.0.0 (build 2) whole and as a delta from build 1.
    Offer offer(const InstallFixture& fixture, const OfferChanges& changes = {}) const {
        release::ItemSource source;
        source.version = "2.0.0";
        source.build = 2;
        source.archive = {archiveBytes(packTree(newTree())), kFullUrl};
        source.deltas.emplace_back(
            1, release::ServedArchive{archiveBytes(packDelta(fixture.runningDir(), newTree())),
                                      kDeltaUrl});
        if (changes.source)
            changes.source(source);
        UpdateFeed feed;
        feed.sequence = 1;
        feed.items.push_back(
            release::describeItem(changes.archiveKey.value_or(trustedPrivateKey()), source));
        if (changes.item)
            changes.item(feed.items.back());
        Offer made;
        made.feed = release::signFeed(changes.feedKey.value_or(trustedPrivateKey()), feed);
        made.served[kFullUrl] = source.archive.bytes;
        if (!source.deltas.empty())
            made.served[kDeltaUrl] = source.deltas.front().second.bytes;
        return made;
    }

    test_support::ScratchFolder trees_{"vorlane-update-trees"};
};

TEST_F(OfflineUpdateTests, GoodFullAndDeltaArchivesInstallTheNewVersionBesideTheRunningOne) {
    for (const bool takeDelta : {false, true}) {
        const char* name = takeDelta ? "delta" : "full";
        InstallFixture fixture;
        const std::string running = folderDigest(fixture.runningDir());
        const auto installed = updateOffline(fixture, offer(fixture), takeDelta);
        ASSERT_TRUE(std::holds_alternative<fs::path>(installed))
            << name << ": " << describe(errorOf(installed));
        const fs::path version = fixture.versionDir("2.0.0");
        EXPECT_EQ(std::get<fs::path>(installed), version) << name;
        // The new version is the new tree, with the manifest a later delta starts from.
        EXPECT_TRUE(fs::is_regular_file(version / "manifest.json")) << name;
        fs::remove(version / "manifest.json");
        EXPECT_EQ(folderDigest(version), folderDigest(newTree())) << name;
        EXPECT_EQ(currentVersionDir(fixture.root()), version) << name;
        EXPECT_EQ(folderDigest(fixture.runningDir()), running) << name;
        EXPECT_EQ(namesIn(fixture.root()), (std::vector<std::string>{"current", "versions"}))
            << name;
    }
}

TEST_F(OfflineUpdateTests, EachBadInputInstallsNothingAndLeavesTheRunningVersionIntact) {
    const struct {
        const char* name;
        std::function<Offer(const OfflineUpdateTests&, InstallFixture&)> make;
        bool takeDelta;
        UpdateErrorCode code;
    } cases[] = {
        {"a tampered archive",
         [](const OfflineUpdateTests& t, InstallFixture& f) {
             Offer made = t.offer(f);
             made.served[kFullUrl][made.served[kFullUrl].size() / 3] ^= 0x20;
             return made;
         },
         false, UpdateErrorCode::archiveNotVerified},
        {"a tampered delta",
         [](const OfflineUpdateTests& t, InstallFixture& f) {
             Offer made = t.offer(f);
             made.served[kDeltaUrl].back() ^= 0x01;
             return made;
         },
         true, UpdateErrorCode::archiveNotVerified},
        {"an archive signed by another key",
         [](const OfflineUpdateTests& t, InstallFixture& f) {
             return t.offer(f, {.archiveKey = otherPrivateKey()});
         },
         false, UpdateErrorCode::archiveNotVerified},
        {"a feed signed by another key",
         [](const OfflineUpdateTests& t, InstallFixture& f) {
             return t.offer(f, {.feedKey = otherPrivateKey()});
         },
         false, UpdateErrorCode::feedNotVerified},
        {"a feed changed after signing",
         [](const OfflineUpdateTests& t, InstallFixture& f) {
             Offer made = t.offer(f);
             const auto at = made.feed.bytes.find("\"build\": 2");
             made.feed.bytes.replace(at, 10, "\"build\": 3");
             return made;
         },
         false, UpdateErrorCode::feedNotVerified},
        {"a signed archive with an entry outside its tree",
         [](const OfflineUpdateTests& t, InstallFixture& f) {
             return t.offer(
                 f, {.source = [](release::ItemSource& source) {
                     const std::string manifest = "{\"entries\":[],\"formatVersion\":1}";
                     source.archive.bytes = handArchive(manifest, {{"../planted", 'F', "x"}});
                     source.deltas.clear();
                 }});
         },
         false, UpdateErrorCode::archiveUnsafeEntry},
        {"a signed archive with a link leaving its tree",
         [](const OfflineUpdateTests& t, InstallFixture& f) {
             return t.offer(
                 f, {.source = [](release::ItemSource& source) {
                     const std::string manifest =
                         R"({"entries":[{"kind":"link","path":"up","target":"../.."}],"formatVersion":1})";
                     source.archive.bytes = handArchive(manifest, {{"up", 'L', {}, "../.."}});
                     source.deltas.clear();
                 }});
         },
         false, UpdateErrorCode::archiveUnsafeEntry},
        {"a signed delta whose unchanged file the running version no longer has",
         [](const OfflineUpdateTests& t, InstallFixture& f) {
             Offer made = t.offer(f);
             writeFile(f.runningDir() / "share/vorlane/unchanged.bin", "edited");
             f.ownAll();
             return made;
         },
         true, UpdateErrorCode::manifestMismatch},
        {"a signed archive of another tree than the item's manifest",
         [](const OfflineUpdateTests& t, InstallFixture& f) {
             const std::string itemManifest =
                 *release::archiveManifestDigest(archiveBytes(packTree(t.newTree())));
             return t.offer(
                 f, {.source =
                         [](release::ItemSource& source) {
                             test_support::ScratchFolder other;
                             auto files = sampleFiles("two");
                             files["bin/vorlane"] = "#!/bin/sh\necho something else\n";
                             makeVersionTree(other.path() / "tree", "2.0.0", 2, files);
                             source.archive.bytes = archiveBytes(packTree(other.path() / "tree"));
                             source.deltas.clear();
                         },
                     .item =
                         [itemManifest](UpdateItem& item) { item.manifestSha256 = itemManifest; }});
         },
         false, UpdateErrorCode::manifestMismatch},
    };
    for (const auto& c : cases) {
        InstallFixture fixture;
        const Offer made = c.make(*this, fixture);
        const auto before = fixture.snapshot();
        const auto result = updateOffline(fixture, made, c.takeDelta);
        ASSERT_TRUE(errorOf(result).has_value()) << c.name;
        EXPECT_TRUE(errorOf(result)->is(c.code)) << c.name << ": " << describe(errorOf(result));
        SCOPED_TRACE(c.name);
        fixture.expectUntouched(before);
        EXPECT_FALSE(fs::exists(fixture.versionDir("2.0.0")));
    }
}

} // namespace
} // namespace vorlane::update_test
