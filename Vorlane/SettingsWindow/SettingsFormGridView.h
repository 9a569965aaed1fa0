// Lays one settings page out in the detail pane: a heading with the page's title and, below it, a
// two-column grid with labels right-aligned on the left and controls left-aligned on the right,
// section headers across both columns and captions wrapped under their controls. It holds no
// state: every build makes a new heading and grid.
#pragma once

#include <string>
#include <variant>
#include <vector>

class QWidget;

namespace vorlane::SettingsFormGridView {

struct SectionHeader {
    std::string title;
};
// The label (shown with ":") on the left, the control on the right.
struct Labeled {
    std::string label;
    QWidget* control = nullptr;
};
// Nothing on the left.
struct ControlColumn {
    QWidget* view = nullptr;
};
// The line of a matrix's column titles; nothing on the left.
struct MatrixHeader {
    QWidget* view = nullptr;
};
// One line of a matrix: its label (no colon) on the left, its cells on the right.
struct MatrixData {
    std::string label;
    QWidget* view = nullptr;
};
struct Caption {
    std::string text;
};

// One row of the grid. Its views are parentless until the grid takes them.
using FormRow =
    std::variant<SectionHeader, Labeled, ControlColumn, MatrixHeader, MatrixData, Caption>;

inline constexpr int minimumControlColumnWidth = 160;
inline constexpr int titleTopInset = 24;
inline constexpr int leadingInset = 20;
inline constexpr int titleToGridGap = 16;
inline constexpr int trailingInset = 20;
inline constexpr int bottomInset = 20;
inline constexpr int columnSpacing = 8;
inline constexpr int rowSpacing = 8;
inline constexpr int spaceAboveSectionHeader = 10;
// The property a control of a labelled row may carry: the height of its first line, which its
// label stands beside, when the control keeps room below it.
inline constexpr const char* firstLineHeightProperty = "vorlane.form.firstLineHeight";
inline constexpr double titleFontSize = 18;
inline constexpr const char* labelSuffix = ":";

// The object name of every caption label, by which the caption reserve's self-check finds them.
const char* captionIdentifier();

// At least the minimum, else the widest fitting width among the labelled and control-column
// views and matrix headers; the other rows are not measured.
int controlColumnWidth(const std::vector<FormRow>& formRows);

// The width the widest text needs as a label in the system font; 0 for none.
int labelColumnWidth(const std::vector<std::string>& labelTexts);

// Builds the heading and the grid into `contentView`, which the caller has emptied (no child
// and no layout). `labelTexts` are the label column texts of every row of the page, shown or
// hidden, so the left column keeps its width as rows come and go.
void build(const std::string& title, const std::vector<FormRow>& formRows,
           const std::vector<std::string>& labelTexts, QWidget& contentView);

// Shows at once the views just laid out in an already visible `contentView`: Qt would show them
// only when its loop next turns, and a page is measured (to land on a search result) before.
void showAddedViews(QWidget& contentView);

} // namespace vorlane::SettingsFormGridView
