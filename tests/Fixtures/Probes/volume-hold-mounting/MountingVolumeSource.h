// A source that mounts a volume itself, which the bar never does: the volume hold check's planted
// fault reads this folder as though it were among the program's sources, and must find the call.
#pragma once

inline void mountFixtureVolume(void* volume) {
    g_volume_mount(volume, 0, nullptr, nullptr, nullptr, nullptr);
}
