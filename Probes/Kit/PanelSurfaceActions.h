// How the panel surface probes change a live bar: through the same settings writes of the
// materials extension a user's changes make, a wait for the write's own apply, and then the
// chrome applied at once with the square corner shape, so every leg starts from one outline.
// Each holds the bar weakly across its wait and does nothing more once the bar is gone.
#pragma once

#include "Engine/Look/CodableColor.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Task.h"

#include <memory>
#include <string>

namespace vorlane {

class BarController;

namespace platform {
class Executor;
} // namespace platform

namespace probes {

// How long a probe lets a settings write apply itself before it goes on.
inline constexpr platform::Duration settingsApplyWait = std::chrono::milliseconds(250);

// Writes `value` under "material", waits, then installs the chosen material on the panel.
platform::Task<void> applyMaterialValue(std::string value, std::weak_ptr<BarController> bar,
                                        platform::Executor* executor);
// Writes the whole percent under "opacity", waits, then reloads and applies the chrome.
platform::Task<void> applyOpacityPercent(int percent, std::weak_ptr<BarController> bar,
                                         platform::Executor* executor);
// Writes the colour's token under "tintColor" and the whole strength under "tintStrength",
// waits, then reloads and applies the chrome.
platform::Task<void> applyTint(CodableColor color, int strength, std::weak_ptr<BarController> bar,
                               platform::Executor* executor);

// The chrome applied at once with the square shape, the material installed again when asked.
void chromeTick(BarController& bar, bool reapplyMaterial);
// Drops the installed material: the panel is left bare.
void clearBarMaterial(BarController& bar);

} // namespace probes

} // namespace vorlane
