// Work put off until a program's first picture: held, posted after the picture's draw, or after
// the limit when no picture comes; run at once where nothing holds it.
#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/FirstPicture.h"
#include "Platform/Scheduling/ManualExecutor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

using namespace std::chrono_literals;

class FirstPictureTest : public ::testing::Test {
protected:
    void TearDown() override { releaseFirstPictureHold(); }

    std::function<void()> noting(std::string what) {
        return [this, what] { done.push_back(what); };
    }

    ManualExecutor executor;
    std::vector<std::string> done;
};

TEST_F(FirstPictureTest, WithNothingHeldTheWorkRunsAtOnce) {
    afterFirstPicture(noting("tray"));
    EXPECT_EQ(done, std::vector<std::string>{"tray"});
    EXPECT_EQ(executor.pendingCount(), 0u);
}

TEST_F(FirstPictureTest, HeldWorkIsPostedInOrderAfterThePicturesDraw) {
    holdUntilFirstPicture(executor, 3s);
    afterFirstPicture(noting("tray"));
    afterFirstPicture(noting("bus"));
    executor.runUntilIdle();
    EXPECT_TRUE(done.empty()) << "nothing runs before the picture";
    // The draw that puts the picture on the screen is posted before the gate opens.
    executor.post(noting("draw"));
    firstPictureDrawn();
    EXPECT_TRUE(done.empty()) << "posted, not run inside the refresh";
    executor.runUntilIdle();
    EXPECT_EQ(done, (std::vector<std::string>{"draw", "tray", "bus"}));
    afterFirstPicture(noting("later"));
    EXPECT_EQ(done.back(), "later") << "once open, work runs as it is asked for";
    firstPictureDrawn();
    executor.advanceBy(5s);
    EXPECT_EQ(done.size(), 4u) << "a later picture or the limit runs nothing again";
}

TEST_F(FirstPictureTest, WithoutAPictureTheWorkRunsOnceTheLimitHasPassed) {
    holdUntilFirstPicture(executor, 3s);
    afterFirstPicture(noting("tray"));
    executor.advanceBy(3s - 1ms);
    EXPECT_TRUE(done.empty());
    executor.advanceBy(1ms);
    EXPECT_EQ(done, std::vector<std::string>{"tray"});
}

TEST_F(FirstPictureTest, AReleasedHoldDropsItsWorkAndRunsLaterWorkAtOnce) {
    holdUntilFirstPicture(executor, 3s);
    afterFirstPicture(noting("tray"));
    releaseFirstPictureHold();
    executor.advanceBy(5s);
    EXPECT_TRUE(done.empty()) << "the program ends: what was held is dropped";
    afterFirstPicture(noting("after"));
    EXPECT_EQ(done, std::vector<std::string>{"after"});
}

// A subscription put off until the picture: made once it is drawn and ended with its token; ended
// first, never made; where nothing holds the gate, made at once and its own token (or its null)
// handed back.
TEST_F(FirstPictureTest, ASubscriptionIsMadeOnceThePictureIsDrawnAndEndsWithItsToken) {
    struct Case {
        const char* name;
        bool held;
        bool endedBeforeThePicture;
        bool refused;
        int madeBefore;
        int madeAfter;
        int endedAfterDisposal;
    };
    for (const Case& c : {Case{"held", true, false, false, 0, 1, 1},
                          Case{"ended before the picture", true, true, false, 0, 0, 0},
                          Case{"nothing held", false, false, false, 1, 1, 1},
                          Case{"nothing held, refused", false, false, true, 1, 1, 0}}) {
        SCOPED_TRACE(c.name);
        int made = 0;
        int ended = 0;
        auto alive = std::make_shared<int>(0);
        if (c.held) {
            holdUntilFirstPicture(executor, 3s);
        }
        auto token = subscribeAfterFirstPicture([&]() -> std::shared_ptr<Disposable> {
            ++made;
            if (c.refused) {
                return nullptr;
            }
            return std::make_shared<RegistryToken>(alive, [&] { ++ended; });
        });
        EXPECT_EQ(token == nullptr, c.refused) << "a refusal is told where nothing holds the gate";
        executor.runUntilIdle();
        EXPECT_EQ(made, c.madeBefore);
        if (c.endedBeforeThePicture) {
            token->dispose();
        }
        firstPictureDrawn();
        executor.runUntilIdle();
        EXPECT_EQ(made, c.madeAfter);
        if (token) {
            token->dispose();
        }
        EXPECT_EQ(ended, c.endedAfterDisposal);
        releaseFirstPictureHold();
    }
}

} // namespace
} // namespace vorlane::platform
