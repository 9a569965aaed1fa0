// Work put off until a program's first picture: held, posted after the picture's draw, or after
// the limit when no picture comes; run at once where nothing holds it.
#include "Platform/Scheduling/FirstPicture.h"
#include "Platform/Scheduling/ManualExecutor.h"

#include <gtest/gtest.h>

#include <chrono>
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

} // namespace
} // namespace vorlane::platform
