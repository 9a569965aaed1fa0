// The History page's retention cap: how many automatic versions the history keeps, shown as a
// number beside a stepper. The control always shows the cap the history stored, never merely the
// one asked for: the write answers what it kept, and both the number and the stepper take that.
#pragma once

#include "Vorlane/SettingsWindow/SettingsHostActions.h"

#include <cstdint>

class QWidget;

namespace vorlane {

inline constexpr int historyRetentionCapMinimum = 1;
inline constexpr int historyRetentionCapMaximum = 500;

// A cap as the control can show it: within 1...500.
int shownHistoryRetentionCap(std::int64_t cap);

// A parentless view: the cap's label and its stepper side by side, reading and writing the cap
// through its own copy of `actions`. Main thread.
QWidget* makeHistoryRetentionCapControl(const SettingsHostActions& actions);

} // namespace vorlane
