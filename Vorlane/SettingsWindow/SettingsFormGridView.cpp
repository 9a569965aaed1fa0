/*
 * Turns a list of row descriptions into live widgets under one content widget. build() measures
 * the control column first, then walks the rows once, placing labels and controls in a grid nested
 * in the page's box layout, and sets the column minimums last. The measuring helpers use the same
 * fonts and size hints as the placed widgets, so the widths they give match what the grid shows.
 * showAddedViews() then makes the new children visible in one layout pass, so the page has its
 * geometry when build() returns into a visible pane. The code runs on the main thread and keeps
 * nothing between builds.
 */
#include "Vorlane/SettingsWindow/SettingsFormGridView.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/WrappingLabelMetrics.h"
#include "Vorlane/SettingsWindow/SettingsControlFactory.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vorlane::SettingsFormGridView {

namespace {

// Starts from the application's font, so the family follows the application and only size, in
// points, and weight are replaced.
QFont systemFont(double size, QFont::Weight weight = QFont::Normal) {
    QFont font = QApplication::font();
    font.setPointSizeF(size);
    font.setWeight(weight);
    return font;
}

QFont labelFont() {
    return systemFont(platform::Fonts::kSystemFontSize);
}

// QLabel paints its text with the window-text role, so the muted look comes from writing the
// palette's own placeholder colour over that role instead of naming a fixed colour.
QLabel* secondaryLabel(const std::string& text, const QFont& font) {
    auto* label = SettingsControlFactory::makePlainLabel(text, font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    label->setPalette(palette);
    return label;
}

// A missing view counts as 0, and a plain widget without a layout hints -1; the caller's running
// maximum, which starts at the column minimum, absorbs both.
int fittingWidth(QWidget* view) {
    return view ? view->sizeHint().width() : 0;
}

} // namespace

const char* captionIdentifier() {
    return "settings.form.caption";
}

// Controls hinting 120 and 210 give 210; a page whose widest control hints 120 gives the minimum
// of 160.
int controlColumnWidth(const std::vector<FormRow>& formRows) {
    int width = minimumControlColumnWidth;
    for (const auto& formRow : formRows) {
        if (const auto* labeled = std::get_if<Labeled>(&formRow)) {
            width = std::max(width, fittingWidth(labeled->control));
        } else if (const auto* column = std::get_if<ControlColumn>(&formRow)) {
            width = std::max(width, fittingWidth(column->view));
        } else if (const auto* header = std::get_if<MatrixHeader>(&formRow)) {
            width = std::max(width, fittingWidth(header->view));
        }
    }
    return width;
}

// Texts are measured exactly as given: the label suffix is not added here, so a text shown with a
// colon has to arrive with it for the width to cover it.
int labelColumnWidth(const std::vector<std::string>& labelTexts) {
    int width = 0;
    if (labelTexts.empty()) {
        return width;
    }
    // One label measures every text: a label made and destroyed per text cost more than the
    // measuring.
    QLabel label;
    // This has to be the font build() gives the row labels, or the reserved column would not fit
    // them.
    label.setFont(labelFont());
    for (const auto& text : labelTexts) {
        label.setText(QString::fromStdString(text));
        width = std::max(width, label.sizeHint().width());
    }
    return width;
}

void showAddedViews(QWidget& contentView) {
    // A hidden pane needs no help: Qt shows its children along with it when it is shown later.
    if (!contentView.isVisible()) {
        return;
    }
    // Showing a child of a visible widget lays out the child's visible ancestors there and
    // then, so a page of many rows was laid out once per row. The layouts are held still while
    // the rows appear and then laid out once, as the last row's show left them.
    std::vector<QLayout*> held;
    for (QWidget* widget = &contentView; widget; widget = widget->parentWidget()) {
        // Only layouts found enabled are recorded, so one that was already switched off stays off
        // afterwards.
        if (auto* layout = widget->layout(); layout && layout->isEnabled()) {
            layout->setEnabled(false);
            held.push_back(layout);
        }
        // The walk includes the window's own layout and stops there, because a window can itself
        // have a parent widget, whose layout has no part in this one.
        if (widget->isWindow()) {
            break;
        }
    }
    // Direct children are enough, since showing a widget also shows its descendants that were not
    // hidden on purpose.
    for (auto* child : contentView.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Qt sets this attribute once show or hide has been called on a widget, so a control its
        // maker hid deliberately is not brought back here.
        if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            child->show();
        }
    }
    // All held layouts are enabled before the first is activated: a disabled layout ignores
    // activate(), and laying out one widget can resize another in the chain.
    for (auto* layout : held) {
        layout->setEnabled(true);
    }
    for (auto* layout : held) {
        layout->activate();
    }
}

void build(const std::string& title, const std::vector<FormRow>& formRows,
           const std::vector<std::string>& labelTexts, QWidget& contentView) {
    platform::assertMainThread("SettingsFormGridView::build");
    auto* page = new QVBoxLayout(&contentView);
    // The trailing inset is room the grid keeps while the pane has it, never a width the page
    // demands: a pane narrower than the grid and its inset cuts the inset first.
    page->setContentsMargins(leadingInset, titleTopInset, 0, bottomInset);
    page->setSpacing(titleToGridGap);

    auto* heading =
        SettingsControlFactory::makePlainLabel(title, systemFont(titleFontSize, QFont::Medium));
    heading->setObjectName(QStringLiteral("settings.form.title"));
    page->addWidget(heading, 0, Qt::AlignLeft | Qt::AlignTop);

    // The grid keeps its own width; what the pane has beyond it stays empty on the right.
    auto* band = new QHBoxLayout;
    band->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("settings.form.grid"));
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(columnSpacing);
    grid->setVerticalSpacing(rowSpacing);
    band->addLayout(grid);
    band->addStretch(1);
    // The Maximum policy makes the inset's 20 an upper limit that may shrink to 0, so it adds
    // nothing to the page's minimum width.
    band->addSpacerItem(new QSpacerItem(trailingInset, 0, QSizePolicy::Maximum));
    // The grid joins the page before any row is added, so addWidget makes each view a direct child
    // of contentView at once, which is where showAddedViews() looks for them.
    page->addLayout(band);
    page->addStretch(1);

    // Needed before the loop: a caption's wrapped height depends on this width, and a caption may
    // come before the widest control.
    const int controlWidth = controlColumnWidth(formRows);
    bool hasLabelColumn = false;
    int row = 0;
    for (const auto& formRow : formRows) {
        if (const auto* header = std::get_if<SectionHeader>(&formRow)) {
            auto* label = secondaryLabel(
                header->title, systemFont(platform::Fonts::kSmallSystemFontSize, QFont::DemiBold));
            // A header in the first row sits right below the title gap; a later one adds its 10 to
            // the grid's row spacing of 8, so 18 separate it from the row above.
            label->setContentsMargins(0, row == 0 ? 0 : spaceAboveSectionHeader, 0, 0);
            // Merged across both columns.
            grid->addWidget(label, row, 0, 1, 2, Qt::AlignLeft | Qt::AlignVCenter);
        } else if (const auto* labeled = std::get_if<Labeled>(&formRow)) {
            hasLabelColumn = true;
            auto* label =
                SettingsControlFactory::makePlainLabel(labeled->label + labelSuffix, labelFont());
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // A control that keeps room below its first line (a caption's place) names that
            // line's height: its label stands beside that line, not beside the room.
            const int firstLine = labeled->control->property(firstLineHeightProperty).toInt();
            if (firstLine > 0) {
                // With a first line of 30 and a label 16 high the inset is 7; a label taller than
                // the line gets 0, not a negative inset.
                label->setContentsMargins(
                    0, std::max(0, (firstLine - label->sizeHint().height()) / 2), 0, 0);
                grid->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignTop);
                grid->addWidget(labeled->control, row, 1, Qt::AlignLeft | Qt::AlignTop);
            } else {
                grid->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
                grid->addWidget(labeled->control, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
            }
        } else if (const auto* column = std::get_if<ControlColumn>(&formRow)) {
            grid->addWidget(column->view, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
        } else if (const auto* matrixHeader = std::get_if<MatrixHeader>(&formRow)) {
            grid->addWidget(matrixHeader->view, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
        } else if (const auto* data = std::get_if<MatrixData>(&formRow)) {
            hasLabelColumn = true;
            auto* label = SettingsControlFactory::makePlainLabel(data->label, labelFont());
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(data->view, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
        } else if (const auto* caption = std::get_if<Caption>(&formRow)) {
            auto* label =
                secondaryLabel(caption->text, systemFont(platform::Fonts::kSmallSystemFontSize));
            label->setObjectName(QString::fromLatin1(captionIdentifier()));
            label->setWordWrap(true);
            label->setFixedWidth(controlWidth);
            double height = std::ceil(static_cast<double>(label->heightForWidth(controlWidth)));
            // Each named fault distorts the height on purpose: a three-line caption gets room for
            // four lines, or for one. With neither planted, the measured height stands.
            if (platform::plantedFault("settings-caption-one-line-over")) {
                // The text stays at the top, so the line more lies below it.
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                height += std::ceil(platform::WrappingLabelMetrics::singleLineHeight(
                    {caption->text,
                     platform::Font{label->font().family().toStdString(),
                                    platform::Fonts::kSmallSystemFontSize,
                                    platform::fontweight::regular},
                     platform::LineBreakMode::wordWrapping}));
            } else if (platform::plantedFault("settings-caption-single-line")) {
                height = std::ceil(QFontMetricsF(label->font()).lineSpacing());
            }
            label->setFixedHeight(static_cast<int>(height));
            // Replacing the policy also clears the height-for-width flag that word wrap set, so
            // the grid takes the pinned size as it is.
            label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            grid->addWidget(label, row, 1, Qt::AlignLeft | Qt::AlignTop);
        }
        // Every kind of row advances the counter, so a grid row index equals the row's position in
        // formRows.
        ++row;
    }

    // Comes before the early return so that a page without rows still gets its heading shown.
    showAddedViews(contentView);
    if (row == 0) {
        return;
    }
    // This is a minimum, not a fixed width: a matrix line, which was not measured, can still widen
    // the column, while captions keep controlWidth.
    grid->setColumnMinimumWidth(1, controlWidth);
    grid->setColumnStretch(0, 0);
    grid->setColumnStretch(1, 0);
    const int labelWidth = labelColumnWidth(labelTexts);
    // If the shown labels need 90 and a hidden row's text needs 130, the column stays at 130
    // either way. When labels are placed but no texts were given, no minimum is set and the placed
    // labels alone decide the width.
    if (labelWidth > 0 || !hasLabelColumn) {
        grid->setColumnMinimumWidth(0, std::max(labelWidth, 0));
    }
}

} // namespace vorlane::SettingsFormGridView
