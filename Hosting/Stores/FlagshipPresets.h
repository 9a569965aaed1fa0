// The three presets the program ships with, "Berth", "Keel" and "Spar": whole preset envelopes
// that the settings window offers as starting points and that the preset coordination applies
// like a loaded file.
#pragma once

#include "Engine/Configuration/PresetEnvelope.h"

namespace vorlane {

class FlagshipPresets final {
public:
    FlagshipPresets() = delete;

    // A centred floating bottom bar with grouped applications and the desktops around them.
    static PresetEnvelope berth();
    // A full-width bottom taskbar with grouped applications, icons at the start, item labels.
    static PresetEnvelope keel();
    // A full-width bottom taskbar with grouped applications and centred icons.
    static PresetEnvelope spar();
};

} // namespace vorlane
