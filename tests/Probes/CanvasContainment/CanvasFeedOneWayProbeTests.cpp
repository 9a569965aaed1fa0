// The one-way feed probe's judgements of what the page's wrapped setters captured and what its
// handler probe answered, the fixture picture, and the verdict.
#include "Probes/CanvasContainment/CanvasFeedOneWayProbe.h"

#include "Platform/UI/Images.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

std::optional<std::string> text(const char* value) {
    return std::string(value);
}

TEST(CanvasFeedOneWay, AnIdentityMarkerAnywhereInTheCaptureFailsIt) {
    const struct {
        std::optional<std::string> captured;
        bool plain;
    } cases[] = {
        {std::nullopt, false},
        {text(""), true},
        {text("[true]"), true},
        {text(R"(["vorlane-asset://media/abc","image","fill",1,1,1,1])"), true},
        // Inside a URL, not at its start, still counts.
        {text(R"(["vorlane-asset://media/abc#window:app.x:1","image"])"), false},
        {text(R"(["group:usergroup:7"])"), false},
        {text(R"(["x group:app:app.x"])"), false},
        // Other identity forms carry no item of the bar's groups or windows here, and the test
        // is case-sensitive.
        {text(R"(["group:space:1","bundle:app.x"])"), true},
        {text(R"(["Window:app.x:1","GROUP:APP:x"])"), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(carriesNoIdentityToken(c.captured), c.plain) << c.captured.value_or("nil");
    }
}

TEST(CanvasFeedOneWay, ConcealmentMustBeTheSingleBooleanTrue) {
    const struct {
        std::optional<std::string> captured;
        bool plain;
    } cases[] = {
        {text("[true]"), true},   {text(R"(["true"])"), false}, {text("[true,1]"), false},
        {text("[false]"), false}, {text("[]"), false},          {text("true"), false},
        {std::nullopt, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isPlainConcealmentPush(c.captured), c.plain) << c.captured.value_or("nil");
    }
}

TEST(CanvasFeedOneWay, TheMediaPushMustNameTheAdoptedHash) {
    const std::string hash(64, 'a');
    const std::string other(64, 'b');
    EXPECT_TRUE(mediaPushNamesHash("[\"vorlane-asset://media/" + hash + "\",\"image\"]", hash));
    // The identity criterion may pass on such a push; this one does not.
    EXPECT_FALSE(mediaPushNamesHash("[\"vorlane-asset://media/" + other + "\",\"image\"]", hash));
    EXPECT_FALSE(mediaPushNamesHash(std::nullopt, hash));
}

TEST(CanvasFeedOneWay, CapturesAreDescribedAsOptionalTexts) {
    EXPECT_EQ(capturedDetail(std::nullopt), "captured=nil");
    EXPECT_EQ(capturedDetail(text("[true]")), "captured=Optional(\"[true]\")");
    EXPECT_EQ(optionalTextDescription(text(R"(["a\"b",1])")), R"(Optional("[\"a\\\"b\",1]"))");
}

TEST(CanvasFeedOneWay, OnlyATextAnswerIsACapture) {
    EXPECT_EQ(answeredText(text("\"[true]\"")), "[true]");
    EXPECT_EQ(answeredText(text("\"\"")), "");
    EXPECT_FALSE(answeredText(text("null")));
    EXPECT_FALSE(answeredText(text("[true]")));
    EXPECT_FALSE(answeredText(text("true")));
    EXPECT_FALSE(answeredText(std::nullopt));
}

TEST(CanvasFeedOneWay, TheHandlerProbePassesOnlyWithNothingReachable) {
    EXPECT_TRUE(
        handlerProbeReachedNothing(text(R"({"hasWebkit":false,"hasHandlers":false,"hasQt":false,)"
                                        R"("hasWebChannelTransport":false,"reachable":[]})")));
    EXPECT_FALSE(handlerProbeReachedNothing(
        text(R"({"hasWebkit":true,"hasHandlers":true,"reachable":["vorlane"]})")));
    EXPECT_FALSE(handlerProbeReachedNothing(text(
        R"({"hasQt":true,"hasWebChannelTransport":true,"reachable":["qt.webChannelTransport"]})")));
    EXPECT_FALSE(handlerProbeReachedNothing(std::nullopt));
}

TEST(CanvasFeedOneWay, TheFixtureIsAnEightBySixPicture) {
    const auto png = makeFeedFixturePNG();
    ASSERT_TRUE(png);
    const auto size = platform::Images::sizeOf(*png);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->pixelWidth, 8);
    EXPECT_EQ(size->pixelHeight, 6);
}

TEST(CanvasFeedOneWay, TheVerdictNamesEveryFailureOrSumsUpThePass) {
    const auto passed = feedOneWayVerdict({});
    EXPECT_FALSE(passed.failureSummary);
    EXPECT_EQ(passed.status, 0);
    EXPECT_EQ(passed.line.rfind("OK CANVAS-FEED-ONE-WAY every shipped push (the shader source, "
                                "media, concealment) carried only a plain value",
                                0),
              0u);

    const auto failed = feedOneWayVerdict({"leg-c-a", "leg-d-b"});
    EXPECT_EQ(failed.failureSummary, "PROBE CANVAS-FEED-ONE-WAY FAILURES: leg-c-a, leg-d-b");
    EXPECT_EQ(failed.line, "FAIL CANVAS-FEED-ONE-WAY failed: leg-c-a, leg-d-b");
    EXPECT_EQ(failed.status, 1);
}

} // namespace
} // namespace vorlane::probes
