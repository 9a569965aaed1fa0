// The update checks' own judgements: how a feed check's end is judged against its expectation,
// which downloads make each install shape, which roots an install may go into, and how the
// settings' texts read.
#include "Probes/Update/PreReleaseChannelProbe.h"
#include "Probes/Update/UpdateFeedProbe.h"
#include "Probes/Update/UpdateInstallProbe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stdlib.h>

namespace vorlane::probes {
namespace {

namespace fs = std::filesystem;

TEST(UpdateFeedSettings, OnlyTheExactRawValuesAreExpectations) {
    EXPECT_EQ(parseUpdateFeedExpectation("valid"), UpdateFeedExpectation::valid);
    EXPECT_EQ(parseUpdateFeedExpectation("invalid"), UpdateFeedExpectation::invalid);
    EXPECT_EQ(parseUpdateFeedExpectation("none"), UpdateFeedExpectation::none);
    for (const char* refused : {"", "Valid", "none ", "signature=valid"}) {
        EXPECT_FALSE(parseUpdateFeedExpectation(refused)) << refused;
    }
}

TEST(UpdateFeedSettings, ChannelsAreTrimmedDeduplicatedAndNeverEmpty) {
    struct Case {
        std::string text;
        std::set<std::string> channels;
    };
    for (const Case& c : std::vector<Case>{
             {"prerelease, prerelease,,\t prerelease ", {"prerelease"}},
             {" , ,\t,", {}},
             {"", {}},
             {"beta,prerelease", {"beta", "prerelease"}},
         }) {
        EXPECT_EQ(parseUpdateFeedChannels(c.text), c.channels) << c.text;
    }
}

TEST(UpdateFeedVerdict, EachExpectationPassesOnlyOnItsOwnEnd) {
    using E = UpdateFeedExpectation;
    UpdateFeedOutcome noUpdate;
    noUpdate.detail = "no update found: You're up to date.";
    noUpdate.noUpdateEvent = true;
    // An error before any update was found: unreachable, 404, a forged feed.
    UpdateFeedOutcome unreadFeed;
    unreadFeed.detail = "updater error (not a signature failure): app.vorlane.update#2007: x";
    UpdateFeedOutcome forgedFeed;
    forgedFeed.signature = E::invalid;
    forgedFeed.detail = "updater error: app.vorlane.update#3002: x";
    UpdateFeedOutcome verified;
    verified.foundVersion = "2.0.0";
    verified.signature = E::valid;
    verified.detail = "ready to install (signature validated by key K)";
    verified.downloadObserved = true;
    UpdateFeedOutcome refused = verified;
    refused.signature = E::invalid;
    refused.detail = "aborted: app.vorlane.update#3001: x";
    UpdateFeedOutcome otherError = verified;
    otherError.signature.reset();
    otherError.detail = "aborted (not a signature failure): app.vorlane.update#2008: x";
    UpdateFeedOutcome noUpdateButDownload = noUpdate;
    noUpdateButDownload.downloadObserved = true;

    struct Case {
        E expectation;
        const UpdateFeedOutcome* outcome;
        int status;
        std::string line;
    };
    for (const Case& c : std::vector<Case>{
             {E::none, &noUpdate, 0,
              "OK: no update found: You're up to date. (no download observed)"},
             {E::none, &unreadFeed, 1, "FAIL: " + unreadFeed.detail + " (the feed was not read)"},
             {E::none, &forgedFeed, 1, "FAIL: " + forgedFeed.detail + " (the feed was not read)"},
             {E::none, &verified, 1,
              "FAIL: found version 2.0.0 when expecting no update (" + verified.detail + ")"},
             {E::none, &noUpdateButDownload, 1,
              "FAIL: no update was reported, but a download started anyway (" + noUpdate.detail +
                  ")"},
             {E::valid, &verified, 0, "OK: " + verified.detail},
             {E::valid, &refused, 1,
              "FAIL: expected signature=valid, got invalid (" + refused.detail + ")"},
             {E::valid, &noUpdate, 1,
              "FAIL: " + noUpdate.detail + " (never found the advertised version)"},
             {E::invalid, &refused, 0, "OK: " + refused.detail},
             {E::invalid, &verified, 1,
              "FAIL: expected signature=invalid, got valid (" + verified.detail + ")"},
             {E::invalid, &otherError, 1,
              "FAIL: expected signature=invalid, got no signature verdict (" + otherError.detail +
                  ")"},
             {E::invalid, &forgedFeed, 1,
              "FAIL: " + forgedFeed.detail + " (never found the advertised version)"},
         }) {
        const auto verdict = judgeUpdateFeed(c.expectation, *c.outcome);
        EXPECT_EQ(verdict.line, c.line);
        EXPECT_EQ(verdict.status, c.status) << c.line;
    }
}

TEST(UpdateInstallShape, TheDownloadsMakeEachShape) {
    using E = UpdateInstallExpectation;
    const InstallDownload delta{"http://127.0.0.1:1/a.delta", true, 10};
    const InstallDownload full{"http://127.0.0.1:1/a.archive", false, 90};
    // Told apart by what the updater fetched, not by a name: a full archive named like a delta.
    const InstallDownload fullNamedDelta{"http://127.0.0.1:1/b.delta", false, 90};
    struct Case {
        E expectation;
        std::vector<InstallDownload> downloads;
        bool matches;
    };
    for (const Case& c : std::vector<Case>{
             {E::delta, {delta}, true},
             {E::delta, {full}, false},
             {E::delta, {delta, full}, false},
             {E::full, {full}, true},
             {E::full, {fullNamedDelta}, true},
             {E::full, {delta}, false},
             {E::fallback, {delta, full}, true},
             {E::fallback, {delta, delta, full}, true},
             {E::fallback, {full}, false},
             {E::fallback, {delta}, false},
             {E::fallback, {full, delta}, false},
             {E::refused, {full}, true},
             {E::refused, {}, false},
             {E::delta, {}, false},
         }) {
        EXPECT_EQ(installDownloadsMatch(c.expectation, c.downloads), c.matches)
            << updateInstallExpectationText(c.expectation) << " with " << c.downloads.size();
    }
}

class InstallHostFolders : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/update-host-tests-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        scratch_ = pattern;
    }
    void TearDown() override { fs::remove_all(scratch_); }

    fs::path marked(const std::string& name) {
        const auto root = scratch_ / name;
        fs::create_directories(root / "versions");
        std::ofstream(root / std::string(updateProbeHostMarker)) << "marked\n";
        return root;
    }

    fs::path scratch_;
};

TEST_F(InstallHostFolders, OnlyAMarkedRootApartFromOurOwnInstallIsAccepted) {
    const auto host = marked("host");
    const auto unmarked = scratch_ / "real";
    fs::create_directories(unmarked / "versions");
    const auto own = scratch_ / "own";
    fs::create_directories(own);
    EXPECT_FALSE(installHostRefusal(host, own, scratch_ / "home/.local/lib/vorlane"));
    EXPECT_FALSE(installHostRefusal(host, std::nullopt, {}));
    // A path with ".." is judged where it leads.
    EXPECT_FALSE(installHostRefusal(scratch_ / "real/../host", own, {}));
    EXPECT_TRUE(installHostRefusal(unmarked, own, {}));
    EXPECT_TRUE(installHostRefusal(scratch_ / "missing", own, {}));
    // A path holding "/build/" is no marker.
    const auto underBuild = scratch_ / "build" / "host";
    fs::create_directories(underBuild / "versions");
    EXPECT_TRUE(installHostRefusal(underBuild, own, {}));
    // This process's own install, even marked, and a root inside it or holding it.
    const auto ownMarked = marked("own-marked");
    EXPECT_TRUE(installHostRefusal(ownMarked, ownMarked, {}));
    const auto inside = marked("own-marked/versions/nested");
    EXPECT_TRUE(installHostRefusal(inside, ownMarked, {}));
    EXPECT_TRUE(installHostRefusal(ownMarked, inside, {}));
    // The per-user root, even marked.
    EXPECT_TRUE(installHostRefusal(host, std::nullopt, host));
}

TEST(PreReleaseChannelMeasurement, EveryPromiseMustHold) {
    PreReleaseChannelMeasures sound;
    sound.present = true;
    sound.offRead = false;
    sound.offButtonState = 0;
    sound.onRead = true;
    sound.onChannels = {"prerelease"};
    sound.onButtonState = 1;
    EXPECT_TRUE(preReleaseChannelHolds(sound, "prerelease"));
    EXPECT_EQ(preReleaseChannelLine(sound),
              "PRERELEASE_CHANNEL: present=true offRead=false offChannels=[] offButtonState=0 "
              "onRead=true onChannels=[\"prerelease\"] onButtonState=1");
    std::vector<PreReleaseChannelMeasures> broken(8, sound);
    broken[0].present = false;
    broken[1].offRead = true;
    broken[2].offChannels = {"prerelease"};
    broken[3].offButtonState.reset();
    broken[4].onRead = false;
    broken[5].onChannels = {"prerelease", "beta"};
    broken[6].onButtonState = -1;
    broken[7].onButtonState.reset();
    for (std::size_t index = 0; index < broken.size(); ++index) {
        EXPECT_FALSE(preReleaseChannelHolds(broken[index], "prerelease")) << index;
    }
    EXPECT_NE(preReleaseChannelLine(broken[7]).find("onButtonState=<absent>"), std::string::npos);
}

} // namespace
} // namespace vorlane::probes
