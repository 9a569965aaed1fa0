// Which parts a running bar was built with, read as yes or no: a check that needs one of them
// says so before it drives anything, instead of holding the part itself. Main thread only.
#pragma once

namespace vorlane {

class BarController;

namespace inspection {

// True when the bar loads and saves a configuration (its preset coordinator was made).
bool keepsConfiguration(const BarController& bar);
// True when the bar records settings steps and applies them live (its settings coordinator was
// made).
bool bridgesSettings(const BarController& bar);
// True when the bar draws chrome and decides its presence (its chrome coordinator was made).
bool wearsChrome(const BarController& bar);

} // namespace inspection

} // namespace vorlane
