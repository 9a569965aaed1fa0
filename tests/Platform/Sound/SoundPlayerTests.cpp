// The live theme sounds: where no sound system can be opened, loading answers no sound and nothing
// fails; where one opens, a sound. The driver is forced, and nothing is played, so the tests never
// make noise whatever the machine has.
#include "Platform/Sound/SoundPlayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace vorlane::platform {
namespace {

// Runs with libcanberra's driver forced to the one named.
class SoundDriver : public ::testing::Test {
protected:
    explicit SoundDriver(const char* driver) : driver_(driver) {}
    void SetUp() override {
        if (const char* value = std::getenv(kVariable)) {
            saved_ = value;
        }
        ::setenv(kVariable, driver_, 1);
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
    const char* driver_;
    std::optional<std::string> saved_;
};

class NoSoundDriver : public SoundDriver {
protected:
    NoSoundDriver() : SoundDriver("vorlane-no-such-driver") {}
};

// ALSA's driver opens without a sound card and only finds out when playing, so a sound is made
// on any machine with libcanberra: the library, opened on first use, is found and answers.
class AlsaSoundDriver : public SoundDriver {
protected:
    AlsaSoundDriver() : SoundDriver("alsa") {}
};

TEST_F(NoSoundDriver, LoadingAnswersNoSound) {
    const auto player = makeCanberraSoundPlayer();
    EXPECT_EQ(player->load("trash-empty"), nullptr);
    EXPECT_EQ(player->load("complete"), nullptr);
}

TEST_F(AlsaSoundDriver, LoadingAThemeSoundAnswersASound) {
    const auto player = makeCanberraSoundPlayer();
    EXPECT_NE(player->load("trash-empty"), nullptr);
}

} // namespace
} // namespace vorlane::platform
