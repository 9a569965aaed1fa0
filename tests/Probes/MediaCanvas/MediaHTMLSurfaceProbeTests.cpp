#include "Probes/MediaCanvas/MediaHTMLSurfaceProbe.h"

#include "Hosting/Media/BarMediaFormats.h"
#include "Probes/MediaCanvas/HTMLSurfaceLegs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vorlane::probes {
namespace {

const std::string pickedAddress = "vorlane-asset://media/abc123";

TEST(MediaHTMLSurfaceProbe, TheFrameHoldsThePickedFileOnlyUnderScriptAlone) {
    struct Case {
        const char* answer;
        bool holds;
        const char* detail;
    };
    const Case cases[] = {
        {R"({"src":"vorlane-asset://media/abc123","width":320.7,"sandbox":"allow-scripts"})", true,
         "src=the picked file width=320 sandbox=allow-scripts"},
        {R"({"src":"vorlane-asset://media/abc123","width":320,"sandbox":"allow-scripts allow-same-origin"})",
         false, "src=the picked file width=320 sandbox=allow-scripts allow-same-origin"},
        {R"({"src":"vorlane-asset://media/other","width":320,"sandbox":"allow-scripts"})", false,
         "src=vorlane-asset://media/other width=320 sandbox=allow-scripts"},
        {R"({"src":"vorlane-asset://media/abc123","width":0,"sandbox":"allow-scripts"})", false,
         "src=the picked file width=0 sandbox=allow-scripts"},
        {R"({"src":"vorlane-asset://media/abc123","sandbox":""})", false,
         "src=the picked file width=0 sandbox="},
    };
    for (const auto& c : cases) {
        const auto frame = parseFrameInspection(std::string(c.answer));
        ASSERT_TRUE(frame) << c.answer;
        EXPECT_EQ(frameHoldsPickedFile(*frame, pickedAddress), c.holds) << c.answer;
        EXPECT_EQ(frameInspectionDetail(*frame, pickedAddress), c.detail);
    }
}

TEST(MediaHTMLSurfaceProbe, AFrameAnswerThatIsNoObjectReadsAsNone) {
    EXPECT_FALSE(parseFrameInspection(std::nullopt));
    EXPECT_FALSE(parseFrameInspection(std::string("null")));
    EXPECT_FALSE(parseFrameInspection(std::string("\"vorlane-asset://media/abc123\"")));
    // The failed evaluation's detail is built from nothing.
    EXPECT_EQ(frameInspectionDetail(FrameInspection{}, pickedAddress), "src= width=0 sandbox=");
}

TEST(MediaHTMLSurfaceProbe, OnlyAnObjectIsAPageReport) {
    EXPECT_FALSE(pageReportOf(std::nullopt));
    EXPECT_FALSE(pageReportOf(std::string("null")));
    EXPECT_FALSE(pageReportOf(std::string("[1]")));
    const auto report = pageReportOf(std::string(
        R"({"probeHTMLAlive":true,"reason":"speed","speedPercent":40,"blockedImageWidth":-1})"));
    ASSERT_TRUE(report);
    EXPECT_TRUE(reportIsAlive(report));
    EXPECT_EQ(reportReason(report), "speed");
    EXPECT_EQ(reportNumber(report, "speedPercent"), 40);
    EXPECT_EQ(reportNumber(report, "missing"), -1);
    // A report whose flag is no Boolean true is no sign of the page's script.
    EXPECT_FALSE(reportIsAlive(pageReportOf(std::string(R"({"probeHTMLAlive":"true"})"))));
    EXPECT_EQ(reportNumber(pageReportOf(std::string(R"({"speedPercent":"40"})")), "speedPercent"),
              -1);
}

TEST(MediaHTMLSurfaceProbe, TheNetworkPageMustReportAZeroWidthImageUnderFourSeconds) {
    EXPECT_TRUE(networkLegHolds(0.9, 0));
    EXPECT_TRUE(networkLegHolds(3.99, 0));
    EXPECT_FALSE(networkLegHolds(4.0, 0));
    EXPECT_FALSE(networkLegHolds(1.0, 48));
    EXPECT_FALSE(networkLegHolds(1.0, -1));
    EXPECT_EQ(networkLegDetail(0.904, 0), "reported after 0.90s, the named image is 0 wide");
    EXPECT_EQ(networkLegDetail(5.0, -1), "reported after 5.00s, the named image is -1 wide");
}

TEST(MediaHTMLSurfaceProbe, TheVerdictNamesTheFailuresBeforeTheRecords) {
    const auto passed = htmlSurfaceVerdict({}, "leg-a=true; leg-b=true");
    EXPECT_EQ(passed.status, 0);
    EXPECT_EQ(passed.line,
              "OK MEDIA-HTML-SURFACE a picked HTML file draws as its own document, runs its own "
              "script under an opaque origin, takes the one shared speed, and never waits on the "
              "network. leg-a=true; leg-b=true");
    const auto failed = htmlSurfaceVerdict({"leg-c", "leg-e"}, "leg-c=false; leg-e=false");
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.line,
              "FAIL MEDIA-HTML-SURFACE failed: leg-c, leg-e. leg-c=false; leg-e=false");
}

TEST(MediaHTMLSurfaceProbe, TheNetworkPageNamesOnlyTheUnresolvableHost) {
    const auto page = networkFixturePage();
    EXPECT_NE(page.find("https://" + std::string(unresolvableHost) + "/style.css"),
              std::string::npos);
    EXPECT_NE(page.find("https://" + std::string(unresolvableHost) + "/artwork.png"),
              std::string::npos);
    EXPECT_TRUE(std::string_view(unresolvableHost).ends_with(".invalid"));
    // No other address is named.
    EXPECT_EQ(page.find("http://"), std::string::npos);
    std::size_t count = 0;
    for (auto at = page.find("https://"); at != std::string::npos;
         at = page.find("https://", at + 1)) {
        ++count;
    }
    EXPECT_EQ(count, 2u);
}

TEST(MediaHTMLSurfaceProbe, ThePolicyDocumentCarriesThePolicyAsOneAttribute) {
    const auto document = policyDocument("script-src 'none'; img-src \"x\" & <y>");
    EXPECT_NE(document.find("content=\"script-src 'none'; img-src &quot;x&quot; &amp; &lt;y>\""),
              std::string::npos);
    EXPECT_NE(document.find("<script>window.__probeInlineRan = true;</script>"), std::string::npos);
}

TEST(HTMLSurfaceLegs, TheStripsLieBelowTheTopOfTheMainScreen) {
    const platform::Rect screen{{0, 0}, {1440, 900}};
    EXPECT_EQ(surfaceChangeStrip(screen), (platform::Rect{{80, 500}, {400, 160}}));
    EXPECT_EQ(floorColourStrip(screen), (platform::Rect{{80, 300}, {400, 160}}));
    const platform::Rect moved{{-1440, 100}, {1440, 900}};
    EXPECT_EQ(surfaceChangeStrip(moved), (platform::Rect{{-1360, 600}, {400, 160}}));
    EXPECT_EQ(htmlSurfaceEvidenceName("floor-first"), "html-surface-floor-first.png");
}

TEST(HTMLSurfaceLegs, TheSurfaceChangesOnlyPastTwelve) {
    EXPECT_FALSE(surfaceChanged({10, 10, 10}, {14, 14, 14}));
    EXPECT_TRUE(surfaceChanged({10, 10, 10}, {14, 14, 15}));
    EXPECT_FALSE(surfaceChanged({-1, -1, -1}, {-1, -1, -1}));
    EXPECT_EQ(surfaceChangeDetail({76, 151, 122}, {24, 119, 206}),
              "screen route, mid-strip sRGB (76, 151, 122) then (24, 119, 206), channel "
              "difference 168");
    EXPECT_EQ(floorColourDetail(false, {51, 153, 230}, {-1, -1, -1}),
              "screen route, display asleep=false, expected sRGB (51, 153, 229), read (51, 153, "
              "230) then (-1, -1, -1)");
}

TEST(HTMLSurfaceLegs, AFailureReportLandsOnlyAsAnUnreadableRowWithAPlainNotice) {
    const auto page = BarMediaSummary::drawingDocument();
    const auto unreadable = BarMediaSummary::unreadable();
    const std::string notice(BarMediaText::unreadableNotice);
    const std::string hash = "03cd7fc6";
    EXPECT_TRUE(failureReportLands(page, unreadable, true, notice, hash));
    EXPECT_FALSE(
        failureReportLands(BarMediaSummary::nothingChosen(), unreadable, true, notice, hash));
    EXPECT_FALSE(failureReportLands(page, page, true, notice, hash));
    EXPECT_FALSE(failureReportLands(page, unreadable, false, notice, hash));
    EXPECT_FALSE(failureReportLands(page, unreadable, true, notice + " /tmp/picked.html", hash));
    EXPECT_FALSE(failureReportLands(page, unreadable, true, notice + " " + hash, hash));
}

} // namespace
} // namespace vorlane::probes
