// Inside the kit, and for the program's widget areas: an alert run on a QDialog that may carry an
// accessory view under its texts. Declares Qt's types without including Qt, so no Qt reaches
// the kit's users.
#pragma once

#include "Platform/UI/Alerts.h"

#include <cstddef>
#include <optional>
#include <string>

class QWidget;

namespace vorlane::platform {

struct AlertDialogStyle {
    // The dialog's object name; its buttons are named this, "-button-" and their index.
    std::string name = "alert";
    // The button that Escape and closing the dialog answer; none refuses both.
    std::optional<std::size_t> closeAnswer;
};

// Brings the program to the front with the dialog and runs it modally. The accessory (none when
// null) stays the caller's: it is handed back, hidden and without a parent, before the dialog
// ends. An alert with no buttons shows one "OK".
AlertResponse runAlertDialog(const Alert& alert, QWidget* accessory, const AlertDialogStyle& style);

} // namespace vorlane::platform
