// The sound volume a media player announces on the session bus (MPRIS: the "Volume" property of
// "org.mpris.MediaPlayer2.Player" on "org.mpris.MediaPlayer2.<name>"), as a whole level from 0
// to 100. The read is bounded by its time-out, so a hung player answers nothing.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace vorlane::platform {

// Blocking: at most `timeout`. Absent when there is no session bus, no such player, its answer
// is not a finite number, or the name is not a well-formed bus name part. Safe from any thread.
std::optional<std::int32_t> readMediaPlayerVolume(const std::string& playerName,
                                                  std::chrono::milliseconds timeout);

} // namespace vorlane::platform
