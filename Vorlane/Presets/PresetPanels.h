// The modal pieces the preset commands show: alerts that may carry an accessory view under their
// text, and the save and open panels of preset files. The program runs them on the toolkit; tests
// pass a scripted twin that hands the accessory over before it answers and keeps the main
// executor turning while "the modal" is up. A modal loop re-enters the main loop: whoever runs
// one holds no reference across it that a newer apply or settle could invalidate.
#pragma once

#include "Platform/UI/Alerts.h"

#include <cstddef>

class QWidget;

namespace vorlane {

class PresetPanels {
public:
    virtual ~PresetPanels() = default;
    // Brings the program to the front and runs the alert modally with `accessory` (none when
    // null; the caller keeps it) under its text. The index of the button chosen, in the alert's
    // order; closing the alert answers its last button.
    virtual std::size_t runAlert(const platform::Alert& alert, QWidget* accessory) = 0;
};

} // namespace vorlane
