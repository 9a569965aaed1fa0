/*
 * Runs the feed server inside the test process and talks to it over real loopback connections with
 * a raw client, so that status lines, headers and connection ends can be checked byte for byte.
 * The fixture lays out a scratch folder with a small feed, a 100,000-byte archive and a file just
 * outside the folder. Tests set the server's knobs, start it, and pass the port it returns to
 * their clients. As the server works beside the test, its request counts serve as the signal that
 * a request has been read, above all for held requests, which get no answer to wait for.
 */
#include "Platform/Net/LoopbackFeedServer.h"

#include "tests/PlatformNet/RawHttpClient.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorlane::platform::net {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test_support::RawHttpClient;

// The values run 7, 138, 18 and so on (2 * 131 + 7 = 269, and 269 % 251 = 18) and repeat after 251
// bytes. As that is not a power of two, a block of a usual buffer size that is lost, doubled or
// swapped changes the content and fails a comparison.
std::string bytesOfLength(std::size_t length) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<char>((i * 131 + 7) % 251);
    }
    return bytes;
}

// An output stream does not create folders, so the parents come first. The stream is a temporary,
// so the file is flushed and closed before this returns and the server can read it whole.
void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

class LoopbackFeedServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(folder.path() / "feed.json", feed);
        writeFile(folder.path() / "archives" / "b.archive", archive);
        // This sits beside the served folder and borrows its name, so a request can climb to a
        // file that really exists. TearDown removes it separately because it is not inside the
        // folder.
        writeFile(folder.path().parent_path() / (folder.path().filename().string() + "-outside"),
                  "secret");
    }
    void TearDown() override {
        std::filesystem::remove(folder.path().parent_path() /
                                (folder.path().filename().string() + "-outside"));
    }

    test_support::ScratchFolder folder{"vorlane-feed-server"};
    const std::string feed = "{\"formatVersion\":1}";
    const std::string archive = bytesOfLength(100'000);
};

TEST_F(LoopbackFeedServerTest, ListensOnALoopbackPortTheSystemPicksAndNamesIt) {
    LoopbackFeedServer server(folder.path());
    // Zero stands for "not listening yet"; the real port is known once start() returns.
    EXPECT_EQ(server.port(), 0);
    const auto port = server.start();
    EXPECT_NE(port, 0);
    EXPECT_EQ(server.start(), port) << "a second start keeps the first listener";
    EXPECT_EQ(server.address(), "http://127.0.0.1:" + std::to_string(port) + "/");
}

struct ServedCase {
    const char* name;
    std::string target;
    std::set<std::string> notFound;
    std::string wantStatus;
    std::string wantBody; // "feed", "archive" or empty
    // Counts are kept under the path without its leading slash and query and with escapes decoded:
    // "/archives%2Fb.archive" counts as "archives/b.archive".
    std::string countedPath;
};

// Joins the shared folder fixture with the case parameter, so each case gets fresh files and its
// own server.
class LoopbackFeedServerAnswers : public LoopbackFeedServerTest,
                                  public ::testing::WithParamInterface<ServedCase> {};

TEST_P(LoopbackFeedServerAnswers, AnswersEachRequestWithItsFileOrA404AndCountsIt) {
    const auto& c = GetParam();
    LoopbackFeedServer server(folder.path());
    server.answerNotFound(c.notFound);
    RawHttpClient client(server.start());
    ASSERT_TRUE(client.connected());
    client.get(c.target);
    ASSERT_TRUE(client.readFor(10s)) << "every answer closes its connection";
    EXPECT_EQ(client.statusLine(), "HTTP/1.1 " + c.wantStatus);
    const std::string want = c.wantBody == "feed"      ? feed
                             : c.wantBody == "archive" ? archive
                                                       : std::string();
    EXPECT_EQ(client.body(), want);
    // The line breaks on both sides make the number match whole, so 19 for the feed could not be
    // mistaken for 190. The 404 cases expect an explicit length of 0.
    EXPECT_NE(client.received().find("\r\nContent-Length: " + std::to_string(want.size()) + "\r\n"),
              std::string::npos)
        << client.received().substr(0, client.headEnd().value_or(0));
    // A 404 counts like any other request, and the total of 1 shows that nothing was counted under
    // a second path.
    EXPECT_EQ(server.requestCount(c.countedPath), 1);
    EXPECT_EQ(server.totalRequestCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoopbackFeedServerAnswers,
    ::testing::Values(
        ServedCase{"feed", "/feed.json", {}, "200 OK", "feed", "feed.json"},
        ServedCase{"nested", "/archives/b.archive", {}, "200 OK", "archive", "archives/b.archive"},
        ServedCase{"query", "/feed.json?x=1", {}, "200 OK", "feed", "feed.json"},
        ServedCase{
            "escaped", "/archives%2Fb.archive", {}, "200 OK", "archive", "archives/b.archive"},
        ServedCase{"named404", "/feed.json", {"feed.json"}, "404 Not Found", "", "feed.json"},
        ServedCase{"otherNamed", "/feed.json", {"feed.json.sig"}, "200 OK", "feed", "feed.json"},
        ServedCase{"missing", "/feed.json.sig", {}, "404 Not Found", "", "feed.json.sig"},
        ServedCase{"folder", "/archives", {}, "404 Not Found", "", "archives"},
        ServedCase{"climbs", "/../vorlane-outside", {}, "404 Not Found", "", "../vorlane-outside"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoopbackFeedServerTest, NothingOutsideTheFolderIsServed) {
    LoopbackFeedServer server(folder.path());
    RawHttpClient client(server.start());
    // The target names the file that SetUp wrote beside the folder, so the 404 means the path was
    // refused, not that nothing was there.
    client.get("/../" + folder.path().filename().string() + "-outside");
    ASSERT_TRUE(client.readFor(10s));
    EXPECT_EQ(client.statusLine(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(client.received().find("secret"), std::string::npos);
}

TEST_F(LoopbackFeedServerTest, HeldPathsAreCountedButNeverAnsweredWhileOthersAre) {
    // Each mode gets a new server, so counts and held connections start from zero.
    for (const bool holdAll : {false, true}) {
        SCOPED_TRACE(holdAll ? "every path held" : "one path held");
        LoopbackFeedServer server(folder.path());
        if (holdAll) {
            server.holdEveryRequest(true);
        } else {
            server.holdUnanswered({"feed.json"});
        }
        const auto port = server.start();
        RawHttpClient held(port);
        held.get("/feed.json");
        // Waiting for the count makes sure the held request was read before the next one is sent.
        // Without it the order argument below would not hold.
        ASSERT_TRUE(server.waitForRequests("feed.json", 1, 10s));

        RawHttpClient other(port);
        other.get("/archives/b.archive");
        if (holdAll) {
            ASSERT_TRUE(server.waitForRequests("archives/b.archive", 1, 10s));
            // readFor answers true once the connection has ended, so false with a zero wait means
            // it is still open.
            EXPECT_FALSE(other.readFor(0ms));
            EXPECT_TRUE(other.received().empty());
        } else {
            // The server answers on one thread in the order it reads: by the time the later
            // request was answered whole, an answer to the held one would have gone out.
            ASSERT_TRUE(other.readFor(10s));
            EXPECT_EQ(other.body(), archive);
        }
        EXPECT_FALSE(held.hasDataNow());
        EXPECT_FALSE(held.readFor(0ms));
        EXPECT_TRUE(held.received().empty());
        // With every path held the second client is waiting too, hence 2; otherwise its connection
        // was answered and is not counted.
        EXPECT_EQ(server.heldConnectionCount(), holdAll ? 2 : 1);
    }
}

TEST_F(LoopbackFeedServerTest, StoppingClosesHeldConnections) {
    LoopbackFeedServer server(folder.path());
    server.holdEveryRequest(true);
    RawHttpClient held(server.start());
    held.get("/feed.json");
    // Stopping before the request had been read would test an idle connection instead of a held
    // one.
    ASSERT_TRUE(server.waitForRequests("feed.json", 1, 10s));
    server.stop();
    EXPECT_TRUE(held.readFor(10s)) << "the held connection ends with the server";
    EXPECT_TRUE(held.received().empty());
}

TEST_F(LoopbackFeedServerTest, ThrottledBodyArrivesInPartsOverTimeAndWhole) {
    constexpr std::uint64_t rate = 40'000; // the 100,000-byte body takes 2.5 s
    LoopbackFeedServer server(folder.path());
    server.setThrottle(rate);
    RawHttpClient client(server.start());
    // Taken before the request goes out, so the measured time covers the whole transfer and can't
    // come out shorter than it.
    const auto asked = Clock::now();
    client.get("/archives/b.archive");
    client.readAtLeast(1, 10s);
    ASSERT_TRUE(client.headEnd()) << "the head goes out at once";
    // Asking for one byte more than the head makes sure that some of the body is in, while at this
    // rate most of it should still be on its way.
    client.readAtLeast(*client.headEnd() + 1, 10s);
    const std::size_t early = client.body().size();
    EXPECT_GT(early, 0u);
    EXPECT_LT(early, archive.size()) << "the first bytes of the body come alone";
    ASSERT_TRUE(client.readFor(30s));
    const auto took = Clock::now() - asked;
    EXPECT_EQ(client.body(), archive);
    // The throttle only ever holds bytes back, so it gives a floor, whatever the load.
    EXPECT_GE(took, std::chrono::milliseconds(archive.size() * 1000 / rate - 100));
}

TEST_F(LoopbackFeedServerTest, AnswersManyClientsAtOnceAndCountsEachRequest) {
    LoopbackFeedServer server(folder.path());
    const auto port = server.start();
    // All eight requests are sent before the first answer is read, so the connections overlap.
    // Even indexes ask for the feed and odd ones for the archive, which gives the 4 and 4 counted
    // below.
    std::vector<std::unique_ptr<RawHttpClient>> clients;
    for (int i = 0; i < 8; ++i) {
        clients.push_back(std::make_unique<RawHttpClient>(port));
        clients.back()->get(i % 2 == 0 ? "/feed.json" : "/archives/b.archive");
    }
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(clients[i]->readFor(10s));
        EXPECT_EQ(clients[i]->body(), i % 2 == 0 ? feed : archive);
    }
    // Comparing the whole map also catches a count under a path that was not asked for.
    EXPECT_EQ(server.requestCounts(),
              (std::map<std::string, std::int64_t>{{"archives/b.archive", 4}, {"feed.json", 4}}));
}

TEST_F(LoopbackFeedServerTest, RefusesOtherMethodsAndMalformedRequests) {
    LoopbackFeedServer server(folder.path());
    const auto port = server.start();
    RawHttpClient post(port);
    post.send("POST /feed.json HTTP/1.1\r\nHost: x\r\n\r\n");
    ASSERT_TRUE(post.readFor(10s));
    EXPECT_EQ(post.statusLine(), "HTTP/1.1 405 Method Not Allowed");
    RawHttpClient garbage(port);
    // This ends like a request head but has no method, target and version, so it gets 400, while a
    // well-formed request with an unsupported method gets 405.
    garbage.send("nonsense\r\n\r\n");
    ASSERT_TRUE(garbage.readFor(10s));
    EXPECT_EQ(garbage.statusLine(), "HTTP/1.1 400 Bad Request");
    RawHttpClient head(port);
    head.send("HEAD /feed.json HTTP/1.1\r\nHost: x\r\n\r\n");
    ASSERT_TRUE(head.readFor(10s));
    EXPECT_EQ(head.statusLine(), "HTTP/1.1 200 OK");
    // HEAD gets the status that GET would, but no body bytes follow the head.
    EXPECT_TRUE(head.body().empty());
}

TEST_F(LoopbackFeedServerTest, LogsEachRequestWithItsAnswer) {
    LoopbackFeedServer server(folder.path());
    server.holdUnanswered({"archives/b.archive"});
    std::mutex mutex;
    std::vector<std::string> lines;
    // The server may call this from its own thread, hence the lock. The log is set before start(),
    // so the first request is covered too.
    server.setRequestLog([&](const ServedRequest& request) {
        const std::lock_guard lock(mutex);
        lines.push_back(request.method + " " + request.path + " " + std::to_string(request.status) +
                        " " + std::to_string(request.bodyLength));
    });
    const auto port = server.start();
    RawHttpClient one(port);
    one.get("/feed.json");
    ASSERT_TRUE(one.readFor(10s));
    RawHttpClient two(port);
    two.get("/archives/b.archive");
    ASSERT_TRUE(server.waitForRequests("archives/b.archive", 1, 10s));
    // The lines are compared without the lock below, which relies on the log not being called
    // after stop().
    server.stop();
    // The order is fixed because the second request is sent after the first was fully answered. A
    // held request is logged as well, with status 0 and length 0 as it got no answer.
    EXPECT_EQ(lines, (std::vector<std::string>{"GET feed.json 200 " + std::to_string(feed.size()),
                                               "GET archives/b.archive 0 0"}));
}

} // namespace
} // namespace vorlane::platform::net
