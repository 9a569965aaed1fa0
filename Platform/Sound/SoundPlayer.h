// The desktop's event sounds: a sound of the sound theme, named by its event id (for example
// "trash-empty"), made once and played as often as wanted.
#pragma once

#include <memory>
#include <string>

namespace vorlane::platform {

// Main thread. Playing returns at once; a sound that cannot be played makes no noise and no error.
class Sound {
public:
    virtual ~Sound() = default;
    virtual void play() = 0;
};

// Main thread.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // The theme's sound for the event id, or null when it cannot be made (no sound system, the
    // theme lacks the sound).
    virtual std::unique_ptr<Sound> load(const std::string& eventId) = 0;
};

// The freedesktop sound theme through libcanberra. Without a sound device or server it answers
// null or a sound that stays silent.
std::shared_ptr<SoundPlayer> makeCanberraSoundPlayer();

} // namespace vorlane::platform
