// Playing the trash sounds, each made once.
#include "Hosting/Files/SystemTrashSoundPlayer.h"

#include "Platform/Scheduling/MainThread.h"

#include <string>
#include <utility>

namespace vorlane {

// Keeps one slot per trash event and sends both events through one helper, which loads a sound at
// its first request and afterwards plays what the slot holds.
SystemTrashSoundPlayer::SystemTrashSoundPlayer()
    : SystemTrashSoundPlayer(platform::makeCanberraSoundPlayer()) {}

SystemTrashSoundPlayer::SystemTrashSoundPlayer(std::shared_ptr<platform::SoundPlayer> player)
    : player_(std::move(player)) {}

void SystemTrashSoundPlayer::playMoveToTrash() {
    play(moveToTrash_, moveToTrashEvent);
}

void SystemTrashSoundPlayer::playEmptyTrash() {
    play(emptyTrash_, emptyTrashEvent);
}

void SystemTrashSoundPlayer::play(Held& sound, std::string_view eventId) {
    platform::assertMainThread("SystemTrashSoundPlayer.play");
    // Tests the slot, not the pointer: a stored null counts as filled.
    if (!sound) {
        sound = player_->load(std::string(eventId));
    }
    if (*sound) {
        (*sound)->play();
    }
}

} // namespace vorlane
