// The settings sidebar's selection: a pill behind the selected row's text, drawn the same way in
// the destination tree and in the search results instead of the style's own full-row selection.
// It runs 8 points beyond the text on either side and 4 above and below it, with rounded ends, in
// the selection color whether or not the window is active.
#pragma once

class QAbstractItemDelegate;
class QAbstractItemView;

namespace vorlane::SidebarSelectionPill {

inline constexpr double sidePadding = 8;
inline constexpr double endPadding = 4;

// The delegate that draws the list's rows with the pill, owned by the list, which draws no
// selection of its own any more.
QAbstractItemDelegate* make(QAbstractItemView* list);

} // namespace vorlane::SidebarSelectionPill
