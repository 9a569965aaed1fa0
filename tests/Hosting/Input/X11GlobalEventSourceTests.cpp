// Raw X input as the UI kit's Events: key codes, the buttons' order, wheel steps, drags, the
// flip to bottom-left coordinates, and a source that stops when its token is disposed.
#include "Hosting/Input/X11GlobalEventSource.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace vorlane {
namespace {

using platform::Event;
using platform::EventType;
using platform::Point;
using Raw = platform::x11::GlobalInputEvent;
using Kind = Raw::Kind;

constexpr double screenHeight = 768;

Raw raw(Kind kind, std::uint32_t detail, std::optional<Point> location = std::nullopt,
        std::uint32_t window = 0) {
    Raw event;
    event.kind = kind;
    event.detail = detail;
    event.location = location;
    event.window = window;
    return event;
}

TEST(GlobalInputTranslatorTest, KeysTakeTheSystemsCodesByTheirPlace) {
    struct Case {
        std::uint32_t x11;
        std::uint16_t expected;
    };
    const Case cases[] = {
        {36, platform::keycode::returnKey},  {65, platform::keycode::space},
        {9, platform::keycode::escape},      {104, platform::keycode::keypadEnter},
        {113, platform::keycode::leftArrow}, {114, platform::keycode::rightArrow},
        {116, platform::keycode::downArrow}, {111, platform::keycode::upArrow},
        {38, 0xFFFF} /* a letter */,
    };
    for (const auto& c : cases) {
        GlobalInputTranslator translator;
        const auto down = translator.translate(raw(Kind::keyDown, c.x11, {}, 77), screenHeight, 5);
        const auto up = translator.translate(raw(Kind::keyUp, c.x11), screenHeight, 6);
        ASSERT_TRUE(down && up) << c.x11;
        EXPECT_EQ(down->type, EventType::keyDown);
        EXPECT_EQ(up->type, EventType::keyUp);
        EXPECT_EQ(down->keyCode, c.expected) << c.x11;
        EXPECT_EQ(up->keyCode, c.expected) << c.x11;
        EXPECT_EQ(down->windowNumber, 77u);
        EXPECT_EQ(down->timestamp, 5.0);
    }
}

TEST(GlobalInputTranslatorTest, ModifierKeysChangeTheHeldFlags) {
    namespace mod = platform::modifier;
    struct Step {
        Kind kind;
        std::uint32_t x11;
        std::uint64_t held;
    };
    // Left Alt, then Right Super, Left Alt up, Right Alt down and up, Super up; Shift and
    // Control each way.
    const Step steps[] = {
        {Kind::keyDown, 64, mod::option}, {Kind::keyDown, 134, mod::option | mod::command},
        {Kind::keyUp, 64, mod::command},  {Kind::keyDown, 108, mod::option | mod::command},
        {Kind::keyUp, 108, mod::command}, {Kind::keyUp, 134, 0},
        {Kind::keyDown, 50, mod::shift},  {Kind::keyDown, 105, mod::shift | mod::control},
        {Kind::keyUp, 50, mod::control},  {Kind::keyUp, 105, 0},
    };
    GlobalInputTranslator translator;
    for (const auto& step : steps) {
        const auto event = translator.translate(raw(step.kind, step.x11), screenHeight, 1);
        ASSERT_TRUE(event) << step.x11;
        EXPECT_EQ(event->type, EventType::flagsChanged) << step.x11;
        EXPECT_EQ(event->modifierFlags, step.held) << step.x11;
    }
    // An ordinary key stays a key press and carries no flags.
    translator.translate(raw(Kind::keyDown, 64), screenHeight, 1);
    const auto letter = translator.translate(raw(Kind::keyDown, 38), screenHeight, 1);
    ASSERT_TRUE(letter);
    EXPECT_EQ(letter->type, EventType::keyDown);
    EXPECT_EQ(letter->modifierFlags, 0u);
}

TEST(GlobalInputTranslatorTest, ButtonsFollowTheSystemsOrderAtAFlippedLocation) {
    struct Case {
        std::uint32_t x11;
        int number;
        EventType down;
        EventType up;
    };
    const Case cases[] = {
        {1, 0, EventType::leftMouseDown, EventType::leftMouseUp},
        {3, 1, EventType::rightMouseDown, EventType::rightMouseUp},
        {2, 2, EventType::otherMouseDown, EventType::otherMouseUp},
        {8, 3, EventType::otherMouseDown, EventType::otherMouseUp},
    };
    for (const auto& c : cases) {
        GlobalInputTranslator translator;
        const auto down =
            translator.translate(raw(Kind::buttonDown, c.x11, Point{10, 100}, 42), screenHeight, 1);
        const auto up =
            translator.translate(raw(Kind::buttonUp, c.x11, Point{10, 100}), screenHeight, 1);
        ASSERT_TRUE(down && up) << c.x11;
        EXPECT_EQ(down->type, c.down) << c.x11;
        EXPECT_EQ(up->type, c.up) << c.x11;
        EXPECT_EQ(down->buttonNumber, c.number) << c.x11;
        EXPECT_EQ(up->buttonNumber, c.number) << c.x11;
        EXPECT_EQ(down->clickCount, 1);
        // 100 down from the top of a 768 high primary screen is 668 up from its bottom.
        EXPECT_EQ(down->locationInWindow, (Point{10, 668})) << c.x11;
        EXPECT_EQ(down->windowNumber, 42u);
    }
}

TEST(GlobalInputTranslatorTest, WheelButtonsAreOneLineStepEachAndTheirReleasesNothing) {
    struct Case {
        std::uint32_t x11;
        double dx;
        double dy;
    };
    const Case cases[] = {{4, 0, 1}, {5, 0, -1}, {6, 1, 0}, {7, -1, 0}};
    for (const auto& c : cases) {
        GlobalInputTranslator translator;
        const auto step =
            translator.translate(raw(Kind::buttonDown, c.x11, Point{5, 8}), screenHeight, 1);
        ASSERT_TRUE(step) << c.x11;
        EXPECT_EQ(step->type, EventType::scrollWheel);
        EXPECT_EQ(step->scrollingDeltaX, c.dx) << c.x11;
        EXPECT_EQ(step->scrollingDeltaY, c.dy) << c.x11;
        EXPECT_FALSE(step->hasPreciseScrollingDeltas);
        EXPECT_EQ(step->locationInWindow, (Point{5, 760}));
        EXPECT_FALSE(translator.translate(raw(Kind::buttonUp, c.x11), screenHeight, 1)) << c.x11;
        // A wheel notch holds no button: the next motion is a plain move.
        const auto moved = translator.translate(raw(Kind::motion, 0, Point{6, 8}), screenHeight, 1);
        ASSERT_TRUE(moved);
        EXPECT_EQ(moved->type, EventType::mouseMoved);
    }
}

TEST(GlobalInputTranslatorTest, MotionWithAButtonHeldIsADragUntilItsRelease) {
    GlobalInputTranslator translator;
    const auto motion = [&] {
        return translator.translate(raw(Kind::motion, 0, Point{1, 2}), screenHeight, 1)->type;
    };
    EXPECT_EQ(motion(), EventType::mouseMoved);
    translator.translate(raw(Kind::buttonDown, 3), screenHeight, 1);
    EXPECT_EQ(motion(), EventType::rightMouseDragged);
    translator.translate(raw(Kind::buttonDown, 1), screenHeight, 1);
    EXPECT_EQ(motion(), EventType::leftMouseDragged);
    translator.translate(raw(Kind::buttonUp, 1), screenHeight, 1);
    EXPECT_EQ(motion(), EventType::rightMouseDragged);
    translator.translate(raw(Kind::buttonUp, 3), screenHeight, 1);
    translator.translate(raw(Kind::buttonDown, 2), screenHeight, 1);
    EXPECT_EQ(motion(), EventType::otherMouseDragged);
    translator.translate(raw(Kind::buttonUp, 2), screenHeight, 1);
    EXPECT_EQ(motion(), EventType::mouseMoved);
}

// Hands scripted raw events to whoever subscribed.
class ScriptedInput final : public platform::x11::GlobalInputSource,
                            public std::enable_shared_from_this<ScriptedInput> {
public:
    std::shared_ptr<platform::Disposable>
    subscribe(std::function<void(const Raw&)> handler) override {
        const auto id = next_++;
        handlers_.emplace(id, std::move(handler));
        return platform::makeRegistryToken<ScriptedInput>(
            weak_from_this(), [id](ScriptedInput& input) { input.handlers_.erase(id); });
    }
    void send(const Raw& event) {
        for (const auto& [id, handler] : handlers_) {
            handler(event);
        }
    }
    std::size_t subscribers() const { return handlers_.size(); }

private:
    std::map<int, std::function<void(const Raw&)>> handlers_;
    int next_ = 0;
};

TEST(X11GlobalEventSourceTest, DeliversConvertedEventsUntilDisposedWithTheCurrentScreenHeight) {
    const auto input = std::make_shared<ScriptedInput>();
    double height = 768;
    X11GlobalEventSource source(input, [&] { return height; });
    std::vector<Event> seen;
    const auto token = source.start([&](const Event& event) { seen.push_back(event); });
    EXPECT_EQ(input->subscribers(), 1u);

    input->send(raw(Kind::buttonDown, 3, Point{20, 30}, 9));
    height = 1080;
    input->send(raw(Kind::motion, 0, Point{20, 30}, 9));
    input->send(raw(Kind::buttonUp, 5)); // a wheel release: nothing
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].type, EventType::rightMouseDown);
    EXPECT_EQ(seen[0].locationInWindow, (Point{20, 738}));
    EXPECT_EQ(seen[0].windowNumber, 9u);
    EXPECT_GT(seen[0].timestamp, 0.0);
    EXPECT_EQ(seen[1].type, EventType::rightMouseDragged);
    EXPECT_EQ(seen[1].locationInWindow, (Point{20, 1050}));

    token->dispose();
    EXPECT_EQ(input->subscribers(), 0u);
    input->send(raw(Kind::keyDown, 9));
    EXPECT_EQ(seen.size(), 2u);
}

} // namespace
} // namespace vorlane
