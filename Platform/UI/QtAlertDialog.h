// Inside the kit, and for the program's widget areas: an alert run on a QDialog that may carry an
// accessory view under its texts. Declares Qt's types without including Qt, so no Qt reaches
// the kit's users.
#pragma once

#include "Platform/UI/Alerts.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

class QDialog;
class QWidget;

namespace vorlane::platform {

// Lends a caller's view to a dialog: when the loan ends the view is taken back, hidden and
// without a parent, unless it is gone already. Made after the dialog, so it ends first, before
// the dialog deletes its children.
class AccessoryLoan {
public:
    explicit AccessoryLoan(QWidget* accessory);
    ~AccessoryLoan();
    AccessoryLoan(const AccessoryLoan&) = delete;
    AccessoryLoan& operator=(const AccessoryLoan&) = delete;

private:
    struct Held;
    std::unique_ptr<Held> held_;
};

// Brings the program to the front with the dialog and runs it modally; its result code.
int runDialogInFront(QDialog& dialog);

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
