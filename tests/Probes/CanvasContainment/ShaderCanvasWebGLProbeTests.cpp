// The shader canvas probe's judgements of what the page answered, and its record: the lines, the
// tally and the verdict.
#include "Probes/CanvasContainment/ShaderCanvasWebGLProbe.h"

#include "tests/Probes/ProbeTestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace vorlane::probes {
namespace {

std::optional<std::string> json(const char* text) {
    return std::string(text);
}

TEST(ShaderCanvasProbe, OnlyTheBooleanTrueCountsAsALoadedPage) {
    const struct {
        std::optional<std::string> answer;
        bool passed;
    } cases[] = {
        {json("true"), true}, {json("false"), false}, {json("\"true\""), false},
        {json("1"), false},   {json("null"), false},  {std::nullopt, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(judgeShaderPageLoaded(c.answer).passed, c.passed) << c.answer.value_or("none");
    }
}

TEST(ShaderCanvasProbe, AContextIsAVersionOtherThanNone) {
    const auto webgl2 = parseShaderContextReading(
        json(R"({"version":"webgl2","diag":"webgl2=ok","sample1":[1,2,3,4],"sample2":[5,6,7,8]})"));
    EXPECT_EQ(judgeWebGLContext(webgl2),
              (ShaderCriterionResult{true, "version=webgl2 diag=webgl2=ok"}));

    const auto none = parseShaderContextReading(json(R"({"version":"none","diag":"no canvas"})"));
    EXPECT_EQ(judgeWebGLContext(none),
              (ShaderCriterionResult{false, "version=none diag=no canvas"}));

    // No answer at all, or one whose version is no text.
    for (const auto& answer :
         {std::optional<std::string>{}, json(R"({"version":2})"), json("[]")}) {
        const auto reading = parseShaderContextReading(answer);
        EXPECT_FALSE(reading.version);
        EXPECT_EQ(judgeWebGLContext(reading),
                  (ShaderCriterionResult{false, "version=none diag=none"}));
    }
}

TEST(ShaderCanvasProbe, TheSamplesMustDifferByMoreThanTwoOnSomeChannel) {
    const struct {
        const char* answer;
        bool passed;
        const char* detail;
    } cases[] = {
        {R"({"sample1":[10,10,10,255],"sample2":[12,12,12,253]})", false,
         "sample1=[10.0, 10.0, 10.0, 255.0] sample2=[12.0, 12.0, 12.0, 253.0]"},
        {R"({"sample1":[10,10,10,255],"sample2":[10,12.5,10,255]})", true,
         "sample1=[10.0, 10.0, 10.0, 255.0] sample2=[10.0, 12.5, 10.0, 255.0]"},
        // Only the channels both lists hold are compared.
        {R"({"sample1":[10,10],"sample2":[10,10,200,255]})", false,
         "sample1=[10.0, 10.0] sample2=[10.0, 10.0, 200.0, 255.0]"},
        {R"({"sample1":[230,230,230,255],"sample2":[24,24,24,255]})", true,
         "sample1=[230.0, 230.0, 230.0, 255.0] sample2=[24.0, 24.0, 24.0, 255.0]"},
        // A list holding anything but numbers reads as empty.
        {R"({"sample1":[230,"x",230,255],"sample2":[24,24,24,255]})", false,
         "sample1=[] sample2=[24.0, 24.0, 24.0, 255.0]"},
        {R"({"version":"none"})", false, "sample1=[] sample2=[]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(judgeShaderSamples(parseShaderContextReading(json(c.answer))),
                  (ShaderCriterionResult{c.passed, c.detail}))
            << c.answer;
    }
}

TEST(ShaderCanvasProbe, TheReadbackIsRecordedAsAFactEitherWay) {
    EXPECT_EQ(readbackFact(json(R"({"works":true})")), "works, no taint observed");
    EXPECT_EQ(readbackFact(json(R"({"works":false,"error":"SecurityError"})")),
              "does not work: SecurityError");
    EXPECT_EQ(readbackFact(json(R"({"works":"true"})")), "does not work: ");
    EXPECT_EQ(readbackFact(std::nullopt), "does not work: ");
}

TEST(ShaderCanvasProbe, TheForcedFailureMustShowOneFloorColour) {
    const struct {
        std::optional<std::string> answer;
        bool passed;
        const char* detail;
    } cases[] = {
        {json(R"({"uniform":true,"sample":[31,31,31,255]})"), true,
         "sample=[31.0, 31.0, 31.0, 255.0]"},
        {json(R"({"uniform":true,"sample":[29,29,29,255]})"), true,
         "sample=[29.0, 29.0, 29.0, 255.0]"},
        {json(R"({"uniform":true,"sample":[33,33,33,255]})"), true,
         "sample=[33.0, 33.0, 33.0, 255.0]"},
        {json(R"({"uniform":true,"sample":[28,28,28,255]})"), false,
         "sample=[28.0, 28.0, 28.0, 255.0]"},
        // A blank canvas is uniform too, and reads transparent black.
        {json(R"({"uniform":true,"sample":[0,0,0,0]})"), false, "sample=[0.0, 0.0, 0.0, 0.0]"},
        {json(R"({"uniform":false,"sample":[31,31,31,255]})"), false,
         "sample=[31.0, 31.0, 31.0, 255.0]"},
        {json(R"({"uniform":"true","sample":[31,31,31,255]})"), false,
         "sample=[31.0, 31.0, 31.0, 255.0]"},
        {json(R"({"uniform":true,"sample":[31,31,31]})"), false, "sample=[31.0, 31.0, 31.0]"},
        {json(R"({"uniform":false})"), false, "sample=[]"},
        {std::nullopt, false, "sample=[]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(judgeFloorFallback(c.answer), (ShaderCriterionResult{c.passed, c.detail}))
            << c.answer.value_or("none");
    }
}

TEST(ShaderCanvasProbe, ThePointerMustBrightenItsPointByMoreThanThirty) {
    using List = std::optional<std::vector<double>>;
    const struct {
        List nearReading;
        List farReading;
        bool passed;
        const char* detail;
    } cases[] = {
        {List({220, 220, 220, 255}), List({0, 0, 0, 255}), true,
         "near=[220.0, 220.0, 220.0, 255.0] far=[0.0, 0.0, 0.0, 255.0]"},
        {List({10, 10, 10, 255}), List({0, 0, 0, 255}), false,
         "near=[10.0, 10.0, 10.0, 255.0] far=[0.0, 0.0, 0.0, 255.0]"},
        {List({11, 10, 10, 255}), List({0, 0, 0, 255}), true,
         "near=[11.0, 10.0, 10.0, 255.0] far=[0.0, 0.0, 0.0, 255.0]"},
        {std::nullopt, List({0, 0, 0, 255}), false,
         "unmeasured=true near=nil far=Optional([0.0, 0.0, 0.0, 255.0])"},
        {List({220, 220, 220}), List({0, 0, 0, 255}), false,
         "unmeasured=true near=Optional([220.0, 220.0, 220.0]) far=Optional([0.0, 0.0, 0.0, "
         "255.0])"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(judgePointerGlow(c.nearReading, c.farReading),
                  (ShaderCriterionResult{c.passed, c.detail}))
            << c.detail;
    }
}

TEST(ShaderCanvasProbe, WithoutAPointerEveryColourChannelStaysBelowTen) {
    using List = std::optional<std::vector<double>>;
    const struct {
        List reading;
        bool passed;
        const char* detail;
    } cases[] = {
        {List({0, 0, 0, 255}), true, "sample=[0.0, 0.0, 0.0, 255.0]"},
        {List({9, 9, 9, 255}), true, "sample=[9.0, 9.0, 9.0, 255.0]"},
        {List({10, 0, 0, 255}), false, "sample=[10.0, 0.0, 0.0, 255.0]"},
        {List({0, 10, 0, 255}), false, "sample=[0.0, 10.0, 0.0, 255.0]"},
        {List({0, 0, 10, 255}), false, "sample=[0.0, 0.0, 10.0, 255.0]"},
        {std::nullopt, false, "unmeasured=true sample=nil"},
        {List({0, 0}), false, "unmeasured=true sample=Optional([0.0, 0.0])"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(judgeNoStrayGlow(c.reading), (ShaderCriterionResult{c.passed, c.detail}))
            << c.detail;
    }
}

TEST(ShaderCanvasProbe, AReadingIsAListOfNumbersOrNothing) {
    EXPECT_EQ(shaderNumberListOf(json("[1,2.5,3,4]")), (std::vector<double>{1, 2.5, 3, 4}));
    EXPECT_EQ(shaderNumberListOf(json("[]")), std::vector<double>{});
    EXPECT_FALSE(shaderNumberListOf(json("[1,null,3,4]")));
    EXPECT_FALSE(shaderNumberListOf(json("null")));
    EXPECT_FALSE(shaderNumberListOf(json("{\"0\":1}")));
    EXPECT_FALSE(shaderNumberListOf(json("not json")));
    EXPECT_FALSE(shaderNumberListOf(std::nullopt));
}

TEST(ShaderCanvasProbe, ThePointerArgumentsPushThePointerOnlyWhenGiven) {
    const auto pushed = nlohmann::json::parse(shaderPointerArguments(100, 30));
    EXPECT_EQ(pushed.at("pointerX"), 100);
    EXPECT_EQ(pushed.at("pointerY"), 30);
    EXPECT_EQ(pushed.at("sampleX"), 100);
    EXPECT_EQ(pushed.at("sampleY"), 170);
    const auto none = nlohmann::json::parse(shaderPointerArguments(std::nullopt, std::nullopt));
    EXPECT_TRUE(none.at("pointerX").is_null());
    EXPECT_TRUE(none.at("pointerY").is_null());
    // Both colours black, so whatever lights the sample is the pointer's glow.
    for (const char* key : {"r1", "g1", "b1", "r2", "g2", "b2"}) {
        EXPECT_EQ(none.at(key), 0) << key;
    }
}

TEST(ShaderCanvasProbe, APassingRunTalliesEveryCriterionAndTheFactInOrder) {
    test_support::RecordedOutput recorded;
    ProbeReport report(recorded.output());
    ShaderProbeTally tally(report);
    tally.criterion("leg-0", {true, ""});
    tally.criterion("leg-a", {true, "version=webgl2 diag=d"});
    tally.version = "webgl2";
    tally.fact("leg-c", "works, no taint observed");
    EXPECT_FALSE(tally.failureSummary());
    const auto [line, status] = tally.verdict();
    EXPECT_EQ(line, "OK SHADER-CANVAS-WEBGL webgl_version=webgl2 [leg-0=true | leg-a=true "
                    "(version=webgl2 diag=d) | leg-c=skip (works, no taint observed)]");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(recorded.lines(), (std::vector<std::string>{
                                    "PROBE leg-0: OK", "PROBE leg-a: OK (version=webgl2 diag=d)",
                                    "PROBE leg-c: SKIP (works, no taint observed)"}));
}

TEST(ShaderCanvasProbe, AFailedRunNamesItsFailuresAndStillCarriesTheTally) {
    test_support::RecordedOutput recorded;
    ProbeReport report(recorded.output());
    ShaderProbeTally tally(report);
    tally.criterion("leg-0", {false, ""});
    tally.fact("leg-c", "does not work: ");
    tally.criterion("leg-d", {false, "sample=[0.0, 0.0, 0.0, 0.0]"});
    tally.criterion("leg-e", {true, "near=[1.0] far=[0.0]"});
    EXPECT_EQ(tally.failures(), (std::vector<std::string>{"leg-0", "leg-d"}));
    EXPECT_EQ(tally.failureSummary(), "PROBE SHADER-CANVAS-WEBGL FAILURES: leg-0, leg-d");
    const auto [line, status] = tally.verdict();
    EXPECT_EQ(line, "FAIL SHADER-CANVAS-WEBGL failed: leg-0, leg-d [leg-0=false | leg-c=skip "
                    "(does not work: ) | leg-d=false (sample=[0.0, 0.0, 0.0, 0.0]) | leg-e=true "
                    "(near=[1.0] far=[0.0])]");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(recorded.lines()[0], "PROBE leg-0: FAIL");
    EXPECT_EQ(recorded.lines()[2], "PROBE leg-d: FAIL (sample=[0.0, 0.0, 0.0, 0.0])");
}

} // namespace
} // namespace vorlane::probes
