// The live theme sounds: where no sound system can be opened, loading answers no sound and nothing
// fails; where one opens, a sound; and where there is no sound card, playing says nothing on the
// terminal. The driver is forced, and a sound is played only where no card could sound it, so the
// tests never make noise whatever the machine has.
#include "Platform/Sound/SoundPlayer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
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

namespace vorlane::platform {
namespace {

// What the process writes to its standard error while `run` runs, read back from a file the
// descriptor points at meanwhile.
std::string standardErrorOf(const std::function<void()>& run) {
    std::fflush(stderr);
    char name[] = "/tmp/vorlane-sound-stderr-XXXXXX";
    const int file = ::mkstemp(name);
    const int saved = ::dup(2);
    ::dup2(file, 2);
    run();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::string written;
    ::lseek(file, 0, SEEK_SET);
    char buffer[4096];
    for (ssize_t n; (n = ::read(file, buffer, sizeof buffer)) > 0;) {
        written.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(file);
    ::unlink(name);
    return written;
}

// On a machine without a sound card the sound library's device errors ("cannot find card '0'")
// are no concern of the bar's user: a sound made and played there says nothing on the terminal.
TEST_F(AlsaSoundDriver, PlayingWithoutASoundCardWritesNothing) {
    if (std::filesystem::exists("/dev/snd")) {
        GTEST_SKIP() << "this machine has sound devices, which would sound the played sound";
    }
    const std::string written = standardErrorOf([] {
        const auto player = makeCanberraSoundPlayer();
        if (auto sound = player->load("trash-empty")) {
            sound->play();
            sound->play();
        }
    });
    EXPECT_EQ(written, "");
}

} // namespace
} // namespace vorlane::platform
