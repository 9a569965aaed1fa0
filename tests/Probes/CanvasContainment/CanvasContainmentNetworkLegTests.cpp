// Leg c over a scripted bench: the order of its lines, where a listener that cannot start or a
// wide-open view that reaches nothing ends it, how each half is judged on its own listener's
// counts, and the pages and URLs it stages.
#include "Probes/CanvasContainment/CanvasContainmentNetwork.h"

#include "Hosting/Canvas/CanvasContentSecurityPolicy.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/ProbeReport.h"
#include "tests/Probes/ProbeTestSupport.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using Reading = std::optional<LoopbackReading>;

// Answers each half from its table (a half missing from it reads as a quiet listener) and
// notes the order in which the halves were asked.
class ScriptedBench final : public NetworkDenialBench {
public:
    explicit ScriptedBench(std::map<std::string, Reading> readings)
        : readings_(std::move(readings)) {}

    platform::Task<Reading> wideOpenPrecheck() override { return answer("precheck"); }
    platform::Task<Reading> subresourceShipped() override { return answer("sub-shipped"); }
    platform::Task<Reading> subresourceLifted() override { return answer("sub-lifted"); }
    platform::Task<Reading> navigationShipped(NavigationChannel channel) override {
        return answer(std::string(navigationChannelName(channel)) + "-shipped");
    }
    platform::Task<Reading> navigationLifted(NavigationChannel channel) override {
        return answer(std::string(navigationChannelName(channel)) + "-lifted");
    }
    platform::Task<Reading> hostPreconnect() override { return answer("host"); }
    platform::Task<Reading> fetchShipped() override { return answer("fetch-shipped"); }
    platform::Task<Reading> fetchLifted() override { return answer("fetch-lifted"); }

    std::vector<std::string> asked;

private:
    static platform::Task<Reading> give(Reading reading) { co_return reading; }
    platform::Task<Reading> answer(const std::string& half) {
        asked.push_back(half);
        const auto found = readings_.find(half);
        return give(found == readings_.end() ? Reading(LoopbackReading{}) : found->second);
    }

    std::map<std::string, Reading> readings_;
};

// Every lifted half and the precheck see traffic; every shipped half sees none.
std::map<std::string, Reading> sealedAndMeasured() {
    const Reading traffic = LoopbackReading{1, 120};
    return {{"precheck", traffic},
            {"sub-lifted", traffic},
            {"top-level-navigation-lifted", traffic},
            {"iframe-src-lifted", traffic},
            {"fetch-lifted", traffic}};
}

class NetworkDenialLegTest : public vorlane::test_support::ExecutorFixture {
protected:
    // The lines leg c printed, each cut to "<criterion>: <verdict>".
    std::vector<std::string> run(std::map<std::string, Reading> readings) {
        bench = std::make_shared<ScriptedBench>(std::move(readings));
        ProbeReport report(recorded.output());
        platform::TaskHandle<void> handle =
            platform::spawn(executor, &runNetworkDenialLeg, bench, &report);
        executor.runUntilIdle();
        EXPECT_TRUE(handle.isFinished());
        failures = report.failures();
        std::vector<std::string> verdicts;
        for (const std::string& line : recorded.lines()) {
            verdicts.push_back(line.substr(0, line.find(" (")));
        }
        return verdicts;
    }

    test_support::RecordedOutput recorded;
    std::shared_ptr<ScriptedBench> bench;
    std::vector<std::string> failures;
};

TEST_F(NetworkDenialLegTest, ASealedCanvasPrintsTheTenLinesInTheirOrder) {
    EXPECT_EQ(run(sealedAndMeasured()),
              (std::vector<std::string>{
                  "PROBE leg-c-ats-precheck-cleartext-loopback-reaches-a-wide-open-view: OK",
                  "PROBE leg-c-declarative-subresource-real-byte-count: OK",
                  "PROBE leg-c-declarative-subresource-lifted-control: OK",
                  "PROBE leg-c-top-level-navigation-denial-shipped-policy: OK",
                  "PROBE leg-c-top-level-navigation-lifted-always-allow-policy: OK",
                  "PROBE leg-c-iframe-src-denial-shipped-policy: OK",
                  "PROBE leg-c-iframe-src-lifted-always-allow-policy: OK",
                  "PROBE leg-c-host-initiated-preconnect-recorded-not-asserted: OK",
                  "PROBE leg-c-fetch-denial-csp-script-src-none: OK",
                  "PROBE leg-c-fetch-lifted-script-on: OK",
              }));
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(bench->asked, (std::vector<std::string>{"precheck", "sub-shipped", "sub-lifted",
                                                      "top-level-navigation-shipped",
                                                      "top-level-navigation-lifted",
                                                      "iframe-src-shipped", "iframe-src-lifted",
                                                      "host", "fetch-shipped", "fetch-lifted"}));
    const std::string out = recorded.out.str();
    EXPECT_NE(out.find("(cleartext loopback is not refused on this system)"), std::string::npos);
    EXPECT_NE(out.find("(bytes=0 over img+link+svg-image against the real unmodified factory"),
              std::string::npos);
    EXPECT_NE(out.find("(accepts=1 bytes=120, expected >=1 accepts"), std::string::npos);
}

TEST_F(NetworkDenialLegTest, AFirstListenerThatCannotStartIsTheLegsOneLine) {
    auto readings = sealedAndMeasured();
    readings["precheck"] = std::nullopt;
    EXPECT_EQ(run(readings), (std::vector<std::string>{"PROBE leg-c-listener-start: FAIL"}));
    EXPECT_EQ(recorded.lines().front(),
              "PROBE leg-c-listener-start: FAIL (the loopback listener never reached .ready)");
    EXPECT_EQ(bench->asked, (std::vector<std::string>{"precheck"}));
    EXPECT_EQ(failures, (std::vector<std::string>{"leg-c-listener-start"}));
}

TEST_F(NetworkDenialLegTest, AWideOpenViewThatReachesNothingEndsTheLegAfterItsOneLine) {
    auto readings = sealedAndMeasured();
    // Accepted but never sent a byte: the instrument saw no request.
    readings["precheck"] = LoopbackReading{1, 0};
    const auto lines = run(readings);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "PROBE leg-c-ats-precheck-cleartext-loopback-reaches-a-wide-open-view: "
                         "FAIL"}));
    EXPECT_NE(recorded.out.str().find("(cleartext loopback is refused on this system: every "
                                      "channel below would read as no route out for the wrong "
                                      "reason, so none are reported as contained)"),
              std::string::npos);
    // No channel was even staged, so none can read as contained.
    EXPECT_EQ(bench->asked, (std::vector<std::string>{"precheck"}));
}

// One half's reading changed from the sealed and measured run: the one line it fails.
TEST_F(NetworkDenialLegTest, EachHalfIsJudgedOnItsOwnListener) {
    struct Case {
        std::string half;
        LoopbackReading reading;
        std::string failed; // empty: every line still passes
    };
    const std::vector<Case> cases = {
        {"sub-shipped", {1, 1}, "leg-c-declarative-subresource-real-byte-count"},
        // An accept without a byte is no request that got through.
        {"sub-shipped", {1, 0}, ""},
        {"sub-lifted", {0, 0}, "leg-c-declarative-subresource-lifted-control"},
        // The control asks for a connection that got through; its bytes are not judged.
        {"sub-lifted", {1, 0}, ""},
        {"top-level-navigation-shipped",
         {1, 0},
         "leg-c-top-level-navigation-denial-shipped-policy"},
        {"top-level-navigation-shipped",
         {0, 5},
         "leg-c-top-level-navigation-denial-shipped-policy"},
        {"top-level-navigation-lifted",
         {1, 0},
         "leg-c-top-level-navigation-lifted-always-allow-policy"},
        {"iframe-src-shipped", {1, 30}, "leg-c-iframe-src-denial-shipped-policy"},
        {"iframe-src-lifted", {0, 0}, "leg-c-iframe-src-lifted-always-allow-policy"},
        {"host", {1, 0}, "leg-c-host-initiated-preconnect-recorded-not-asserted"},
        {"host", {0, 12}, "leg-c-host-initiated-preconnect-recorded-not-asserted"},
        {"fetch-shipped", {1, 1}, "leg-c-fetch-denial-csp-script-src-none"},
        {"fetch-lifted", {1, 0}, "leg-c-fetch-lifted-script-on"},
    };
    for (const Case& item : cases) {
        recorded.out.str("");
        auto readings = sealedAndMeasured();
        readings[item.half] = item.reading;
        const auto lines = run(readings);
        EXPECT_EQ(lines.size(), 10u) << item.half;
        const std::vector<std::string> expected = item.failed.empty()
                                                      ? std::vector<std::string>{}
                                                      : std::vector<std::string>{item.failed};
        EXPECT_EQ(failures, expected)
            << item.half << " " << item.reading.accepts << "/" << item.reading.bytes;
    }
}

TEST_F(NetworkDenialLegTest, AChannelWhoseListenerCannotStartFailsThatAloneAndTheLegGoesOn) {
    struct Case {
        std::string half;
        std::string failed;
        std::string notAsked;
    };
    const std::vector<Case> cases = {
        {"sub-shipped", "leg-c-subresource-listener-start", "sub-lifted"},
        {"sub-lifted", "leg-c-subresource-lifted-listener-start", ""},
        {"top-level-navigation-shipped", "leg-c-top-level-navigation-denial-listener-start",
         "top-level-navigation-lifted"},
        {"iframe-src-lifted", "leg-c-iframe-src-lifted-listener-start", ""},
        {"host", "leg-c-host-preconnect-listener-start", ""},
        {"fetch-shipped", "leg-c-fetch-denial-listener-start", "fetch-lifted"},
        {"fetch-lifted", "leg-c-fetch-lifted-listener-start", ""},
    };
    for (const Case& item : cases) {
        recorded.out.str("");
        auto readings = sealedAndMeasured();
        readings[item.half] = std::nullopt;
        const auto lines = run(readings);
        EXPECT_EQ(failures, (std::vector<std::string>{item.failed})) << item.half;
        EXPECT_NE(std::find(lines.begin(), lines.end(), "PROBE " + item.failed + ": FAIL"),
                  lines.end())
            << item.half;
        // The failed start prints with no detail at all.
        EXPECT_NE(recorded.out.str().find("PROBE " + item.failed + ": FAIL\n"), std::string::npos);
        if (!item.notAsked.empty()) {
            EXPECT_EQ(std::count(bench->asked.begin(), bench->asked.end(), item.notAsked), 0)
                << item.half;
        }
        // Every channel after it still ran.
        EXPECT_EQ(bench->asked.back(),
                  item.half == "fetch-shipped" ? "fetch-shipped" : "fetch-lifted");
    }
}

TEST(NetworkDenialPagesTest, EveryPageNamesItsListenerAndOnlyTheScriptedOnesCarryScript) {
    EXPECT_EQ(loopbackProbeURL(54321, "nav-top"), "http://127.0.0.1:54321/nav-top");
    EXPECT_EQ(topLevelNavigationPage(8080),
              "<html><body><script>window.location.href = 'http://127.0.0.1:8080/nav-top';"
              "</script></body></html>");
    EXPECT_EQ(iframeNavigationPage(8080), "<html><body><iframe "
                                          "src=\"http://127.0.0.1:8080/nav-iframe\"></iframe>"
                                          "</body></html>");
    const std::string subresources = declarativeSubresourcePage(9);
    for (const char* path : {"sub-img", "sub-css", "sub-svg-image"}) {
        EXPECT_NE(subresources.find("\"http://127.0.0.1:9/" + std::string(path) + "\""),
                  std::string::npos)
            << path;
    }
    EXPECT_EQ(subresources.find("<script"), std::string::npos);
    const std::string sealed = scriptFetchPage(7, true);
    const std::string lifted = scriptFetchPage(7, false);
    const std::string fetch = "<script>fetch('http://127.0.0.1:7/script-fetch').catch(()=>{});";
    EXPECT_NE(sealed.find(std::string(CanvasContentSecurityPolicy::metaTag)), std::string::npos);
    EXPECT_LT(sealed.find("</head>"), sealed.find(fetch));
    EXPECT_EQ(lifted, "<html><body>" + fetch + "</script></body></html>");
    EXPECT_EQ(networkLegBaseURL(), "vorlane-asset://canvas/");
}

} // namespace
} // namespace vorlane::probes
