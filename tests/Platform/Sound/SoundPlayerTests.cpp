// The live theme sounds where no sound system can be opened: loading answers no sound, and
// nothing fails. The driver is forced to one that does not exist, so the test never makes noise
// whatever the machine has.
#include "Platform/Sound/SoundPlayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace vorlane::platform {
namespace {

class NoSoundDriver : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* value = std::getenv(kVariable)) {
            saved_ = value;
        }
        ::setenv(kVariable, "vorlane-no-such-driver", 1);
    }
    void TearDown() override {
        if (saved_) {
            ::setenv(kVariable, saved_->c_str(), 1);
        } else {
            ::unsetenv(kVariable);
        }
    }

private:
    static constexpr const char* kVariable = "CANBERRA_DRIVER";
    std::optional<std::string> saved_;
};

TEST_F(NoSoundDriver, LoadingAnswersNoSound) {
    const auto player = makeCanberraSoundPlayer();
    EXPECT_EQ(player->load("trash-empty"), nullptr);
    EXPECT_EQ(player->load("complete"), nullptr);
}

} // namespace
} // namespace vorlane::platform
