// The desktop's trash sounds, from the freedesktop sound theme: "trash-empty" for emptying, and
// for moving files in "complete", the theme's sound of a finished operation (the theme has no
// sound of its own for moving a file to the trash). Each sound is made on first use and then
// kept, also when it could not be made: it is not tried again, and playing it does nothing.
#pragma once

#include "Hosting/Files/LiveTrashService.h"
#include "Platform/Sound/SoundPlayer.h"

#include <memory>
#include <optional>
#include <string_view>

namespace vorlane {

class SystemTrashSoundPlayer final : public TrashSoundPlaying {
public:
    static constexpr std::string_view moveToTrashEvent = "complete";
    static constexpr std::string_view emptyTrashEvent = "trash-empty";

    // The theme's sounds through libcanberra.
    SystemTrashSoundPlayer();
    explicit SystemTrashSoundPlayer(std::shared_ptr<platform::SoundPlayer> player);

    void playMoveToTrash() override;
    void playEmptyTrash() override;

private:
    // Absent until first asked for; then the sound, or null when it could not be made.
    using Held = std::optional<std::unique_ptr<platform::Sound>>;
    void play(Held& sound, std::string_view eventId);

    std::shared_ptr<platform::SoundPlayer> player_;
    Held moveToTrash_;
    Held emptyTrash_;
};

} // namespace vorlane
