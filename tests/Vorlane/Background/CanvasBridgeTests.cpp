/*
 * Drives the bridge that turns canvas values into script calls, with a recording canvas in place
 * of a page and an executor whose clock the tests move. A media update is a chain: each script is
 * recorded, its reply handler waits in the canvas's pending list, and the next script goes out
 * after an answer or a timeout. Tests therefore start an update, answer or advance the clock, and
 * then compare the recorded text. The last test covers the free functions that turn stored
 * settings into the values sent.
 */
#include "Vorlane/Background/CanvasBridge.h"

#include "tests/Support/ExecutorFixture.h"
#include "tests/Vorlane/Background/RecordingCanvasPage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using ::testing::ElementsAre;

using RecordingCanvas = test_support::RecordingCanvasPage;

// Builds the exact wrapper text the bridge must send. A page without the function still returns
// true, since the call is skipped; false means that the call threw.
std::string guarded(const std::string& function, const std::string& arguments) {
    return "(function(){try{if(typeof window." + function + "==='function'){window." + function +
           "(" + arguments + ");}return true;}catch(e){return false;}})()";
}

// The colour parts, the floor and the speed differ enough that arguments sent in the wrong order
// show up in the expected text.
MediaCanvasValues imageValues() {
    MediaCanvasValues values;
    values.url = mediaCanvasURL(std::string(64, 'a'));
    values.kind = "image";
    values.fill = MediaFill::tile;
    values.floor = {0.25, 0.5, 0.75, 1};
    values.speedPercent = 50;
    values.color1 = {1, 0, 0, 1};
    values.color2 = {0, 0, 1, 0.5};
    return values;
}

class CanvasBridgeTest : public test_support::ExecutorFixture {
protected:
    std::shared_ptr<CanvasBridge> bridge = CanvasBridge::create(executor);
    std::shared_ptr<RecordingCanvas> canvas = std::make_shared<RecordingCanvas>();
};

TEST_F(CanvasBridgeTest, AMediaUpdateSendsFiveCallsOneAfterAnother) {
    bridge->updateMediaCanvas(canvas, imageValues());
    // One script is out before any answer. The four answers below release one more each, which
    // makes five.
    ASSERT_EQ(canvas->scripts.size(), 1u);
    canvas->answerAll({"true", "true", "false", "false"});
    ASSERT_EQ(canvas->scripts.size(), 5u);
    const std::string url = "\"vorlane-asset://media/" + std::string(64, 'a') + "\"";
    EXPECT_THAT(
        canvas->scripts,
        ElementsAre(guarded("__vorlaneSetMedia", url + ",\"image\",\"tile\",0.25,0.5,0.75,1.0"),
                    guarded("__vorlaneSetShader",
                            "1.0,0.0,0.0,1.0,0.0,0.0,1.0,0.5,50.0,0.25,0.5,0.75,1.0,null"),
                    "(function(){try{var f=window.__vorlaneShaderFailed===true;return "
                    "f&&window.__vorlaneShaderUnsupported===true?'unsupported':f;}catch(e){return "
                    "false;}})()",
                    "(function(){try{return window.__vorlanePageFailed===true;}catch(e){return "
                    "false;}})()",
                    guarded("__vorlaneSetPlaybackSpeed", "50.0")));
    // This answers the fifth script, the speed call, which ends the chain, so no sixth script may
    // follow.
    canvas->answer("true");
    executor.runUntilIdle();
    EXPECT_EQ(canvas->scripts.size(), 5u);
}

TEST_F(CanvasBridgeTest, ValuesAreSentAsLiteralsNeverAsScript) {
    MediaCanvasValues values = imageValues();
    values.kind = "shader";
    values.source = std::string("\");alert(1);//\u2028</script>\n\xC3\xA9");
    // The value is x, backslash, quote, y. Both middle characters need an escape of their own, so
    // four characters stand for these two in the script.
    values.url = "x\\\"y";
    bridge->updateMediaCanvas(canvas, values);
    canvas->answer("true");
    ASSERT_EQ(canvas->scripts.size(), 2u);
    EXPECT_EQ(canvas->scripts[0],
              guarded("__vorlaneSetMedia", "\"x\\\\\\\"y\",\"shader\",\"tile\",0.25,0.5,0.75,1.0"));
    EXPECT_EQ(canvas->scripts[1],
              guarded("__vorlaneSetShader", "1.0,0.0,0.0,1.0,0.0,0.0,1.0,0.5,50.0,0.25,0.5,0.75,"
                                            "1.0,\"\\\");alert(1);//\\u2028</script>\\n\\u00e9\""));
}

TEST_F(CanvasBridgeTest, NumbersThatAreNotFiniteAreSentAsZero) {
    // NaN and the infinities have no JSON number form. The finite 1 beside them must still go out
    // as 1.0.
    bridge->updateSolidCanvas(canvas, {std::nan(""), INFINITY, -INFINITY, 1});
    EXPECT_THAT(canvas->scripts, ElementsAre(guarded("__vorlaneSetSolid", "0.0,0.0,0.0,1.0")));
}

TEST_F(CanvasBridgeTest, FailureReadsAreKeptAndAChangeIsTold) {
    int told = 0;
    bridge->onFailureChange = [&] { ++told; };
    struct Case {
        const char* shaderAnswer;
        std::optional<std::string> pageAnswer;
        bool shaderFailed;
        bool shaderUnsupported;
        bool pageFailed;
        // A running total, because the bridge keeps its state from row to row. The rows therefore
        // depend on their order: the third clears the shader failure and sets the page failure,
        // two changes, so the total goes from 1 to 3.
        int toldSoFar;
    };
    const std::vector<Case> cases = {
        {"true", "false", true, false, false, 1},
        {"true", std::nullopt, true, false, false, 1},
        {"false", "true", false, false, true, 3},
        // Anything but the JSON true reads as false.
        {"1", "\"true\"", false, false, false, 4},
        // No WebGL at all: a failure, and one the graphics are to blame for.
        {"\"unsupported\"", "false", true, true, false, 5},
        {"\"unsupported\"", "false", true, true, false, 5},
        // The same failure now blamed on the source is a change too.
        {"true", "false", true, false, false, 6},
        {"\"unsupported\"", "false", true, true, false, 7},
        {"false", "false", false, false, false, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toldSoFar);
        bridge->updateMediaCanvas(canvas, imageValues());
        // Answers follow the order of the scripts: media, shader, shader failure read, page
        // failure read, speed. A missing page answer reads as no failure and does not stop the
        // chain.
        canvas->answerAll({"true", "true", std::string(c.shaderAnswer), c.pageAnswer, "true"});
        EXPECT_EQ(bridge->shaderCompileFailed(), c.shaderFailed);
        EXPECT_EQ(bridge->shaderUnsupported(), c.shaderUnsupported);
        EXPECT_EQ(bridge->pageDrawFailed(), c.pageFailed);
        // Failed and unsupported changing together are told once: the first unsupported row moves
        // both, and the total goes from 4 to 5.
        EXPECT_EQ(told, c.toldSoFar);
    }
}

TEST_F(CanvasBridgeTest, AnUnansweredCallTimesOutAndTheSequenceGoesOn) {
    // Starts from a known failure, so the check at the end proves that a read which timed out
    // counts as false and clears it.
    bridge->noteShaderCompileFailed(true);
    bridge->updateMediaCanvas(canvas, imageValues());
    executor.advanceBy(CanvasBridge::answerTimeout - std::chrono::milliseconds(1));
    EXPECT_EQ(canvas->scripts.size(), 1u);
    executor.advanceBy(std::chrono::milliseconds(1));
    EXPECT_EQ(canvas->scripts.size(), 2u);
    // Step two is already waiting, so four more timeouts expire steps two to five. Scripts three,
    // four and five go out on the way, and the last expiry ends the chain.
    executor.advanceBy(CanvasBridge::answerTimeout * 4);
    EXPECT_EQ(canvas->scripts.size(), 5u);
    EXPECT_FALSE(bridge->shaderCompileFailed());
    // A late answer to a step that timed out changes nothing.
    canvas->answer("true");
    EXPECT_EQ(canvas->scripts.size(), 5u);
}

// Each update runs a chain of its own, so both first scripts go out although neither has been
// answered.
TEST_F(CanvasBridgeTest, UpdatesDoNotWaitForEachOther) {
    bridge->updateMediaCanvas(canvas, imageValues());
    bridge->updateMediaCanvas(canvas, imageValues());
    EXPECT_EQ(canvas->scripts.size(), 2u);
    EXPECT_EQ(canvas->scripts[0], canvas->scripts[1]);
}

TEST_F(CanvasBridgeTest, AGoneCanvasOrBridgeEndsTheSequence) {
    bridge->updateMediaCanvas(canvas, imageValues());
    // The handler is copied out before pending is cleared, so the reply can still be delivered
    // after the canvas is released. The scripts are copied for the same reason.
    auto held = canvas->pending.front();
    canvas->pending.clear();
    const auto scripts = canvas->scripts;
    canvas.reset();
    held("true");
    executor.runUntilIdle();

    auto other = std::make_shared<RecordingCanvas>();
    bridge->updateMediaCanvas(other, imageValues());
    // The reverse case: the canvas lives on but the bridge is released, so the answer must not
    // bring a second script.
    bridge.reset();
    other->answer("true");
    EXPECT_EQ(other->scripts.size(), 1u);
    EXPECT_EQ(scripts.size(), 1u);
}

TEST_F(CanvasBridgeTest, ConcealmentAndThePointerGoOnlyToACanvas) {
    std::weak_ptr<CanvasScriptPort> none;
    bridge->setCanvasConcealed(none, true);
    bridge->pushPointer(none, true, 1, 2, true);
    // A live canvas is not enough: with the second argument false the pointer is not sent either.
    bridge->pushPointer(canvas, false, 1, 2, true);
    EXPECT_TRUE(canvas->scripts.empty());

    bridge->setCanvasConcealed(canvas, true);
    bridge->pushPointer(canvas, true, 0, 0, false);
    bridge->pushPointer(canvas, true, 12.5, 3, true);
    EXPECT_THAT(canvas->scripts, ElementsAre(guarded("__vorlaneSetConcealed", "true"),
                                             guarded("__vorlaneSetPointer", "0.0,0.0,false"),
                                             guarded("__vorlaneSetPointer", "12.5,3.0,true")));
}

TEST(CanvasBridgeSettingsTest, StoredSettingsReadAsTheBridgeSendsThem) {
    const std::vector<std::pair<std::optional<std::string>, MediaFill>> fills = {
        {std::nullopt, MediaFill::fill}, {"tile", MediaFill::tile}, {"fit", MediaFill::fit},
        {"stretch", MediaFill::stretch}, {"Tile", MediaFill::fill}, {"", MediaFill::fill},
    };
    // Matching is exact, so "Tile" with a capital falls back to fill, as do an empty and an absent
    // value.
    for (const auto& [stored, fill] : fills) {
        EXPECT_EQ(canvasMediaFill(stored), fill) << stored.value_or("(none)");
    }
    const std::vector<std::pair<std::optional<std::string>, double>> speeds = {
        {std::nullopt, 100}, {"250", 100},  {"-5", 0},    {"50", 50},
        {"12.5", 12.5},      {"fast", 100}, {"nan", 100}, {"", 100},
    };
    // Numbers are held between 0 and 100, so "250" gives 100 and "-5" gives 0. Text that is no
    // usable number, "nan" included, gives the default of 100.
    for (const auto& [stored, speed] : speeds) {
        EXPECT_EQ(canvasSpeedPercent(stored), speed) << stored.value_or("(none)");
    }
    const CodableColor fallback{0.1, 0.2, 0.3, 1};
    EXPECT_EQ(canvasColor(std::nullopt, fallback), fallback);
    EXPECT_EQ(canvasColor("red", fallback), fallback);
    EXPECT_EQ(canvasColor("1,0,0,1", fallback), (CodableColor{1, 0, 0, 1}));

    struct Feed {
        std::optional<std::string> stored;
        bool drawsSurface;
        bool wants;
    };
    const std::vector<Feed> feeds = {
        {std::nullopt, true, true}, {"true", true, true},         {"false", true, false},
        {"no", true, true},         {std::nullopt, false, false},
    };
    // A stored "no" does not turn the feed off, while "false" does. Without a surface being drawn
    // there is no feed even when nothing is stored.
    for (const auto& feed : feeds) {
        EXPECT_EQ(wantsPointerFeed(feed.stored, feed.drawsSurface), feed.wants)
            << feed.stored.value_or("(none)") << " " << feed.drawsSurface;
    }
    EXPECT_EQ(mediaCanvasURL("ab"), "vorlane-asset://media/ab");
}

} // namespace
} // namespace vorlane
