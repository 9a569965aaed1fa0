// The background page's row for the bar's own media: a line saying what the bar wears now and a
// "Choose…" button that lets the user pick new media. The pick may finish after the button's
// action returns; its answer then shows in the line, unless the row is gone by then.
#pragma once

#include "Vorlane/SettingsWindow/SettingsHostActions.h"

#include <functional>
#include <string>
#include <string_view>

class QFont;
class QLabel;
class QWidget;

namespace vorlane::MediaChooserRow {

using SummaryRead = std::function<BarMediaSummary()>;
using Choose = std::function<void(std::function<void(BarMediaSummary)> done,
                                  std::function<void(double)> progress)>;
using Cancel = std::function<void()>;

inline constexpr const char* chooseTitle = "Choose\u2026";
inline constexpr const char* cancelTitle = "Cancel";

// The line while a chosen video is converted, with the whole percent done.
std::string convertingText(double fraction);
// The summary wraps within this width, on two lines at least and as many more as it needs.
inline constexpr int summaryMaximumWidth = 260;
inline constexpr int summaryLineLimit = 2;
inline constexpr int spacing = 8;
// The summary's height is measured once, at build, for this narrow width rather than the wide
// one it wraps within: any text wider than it measures as the full two lines, so the row never
// changes height when a pick rewrites the text.
inline constexpr int measuringWidth = 10;

// The planted fault of the measure: the text is measured at the wide width instead, so a summary
// that fits one line there gets a single line's height.
inline constexpr std::string_view wideMeasureFault = "media-summary-measured-at-its-wide-width";

// The height of `text` wrapped within `measuringWidth` points, from one line to
// `summaryLineLimit` lines, rounded up to a whole point.
int buildHeight(const std::string& text, const QFont& font);
// Fixes the summary line's height for its text: `buildHeight`, or the height of all the lines it
// wraps to within `summaryMaximumWidth` when that is more.
void fitHeight(QLabel& line);

// A parentless row: the summary of `summaryRead()` (read once, now) and the button, which calls
// `choose`. Either callback may be empty: no summary reads as nothing chosen, and the button
// then does nothing. While a chosen video is converted the line shows how far it got, and a
// "Cancel" button beside "Choose…" calls `cancel`. Main thread.
QWidget* make(const SummaryRead& summaryRead, Choose choose, Cancel cancel = {});

} // namespace vorlane::MediaChooserRow
