#include "Vorlane/SettingsWindow/MediaChooserRow.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Text.h"
#include "Vorlane/SettingsWindow/SettingsControlFactory.h"
#include "Vorlane/SettingsWindow/SettingsCustomViewFactory.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <cmath>
#include <utility>

namespace vorlane::MediaChooserRow {

namespace {

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

QWidget* make(const SummaryRead& summaryRead, Choose choose) {
    platform::assertMainThread("MediaChooserRow::make");
    QFont font = QApplication::font();
    font.setPointSizeF(platform::Fonts::kSystemFontSize);
    const auto summary = summaryRead ? summaryRead() : BarMediaSummary::nothingChosen();

    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("settings.media.row"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);

    auto* label = SettingsControlFactory::makePlainLabel(summary.text(), font);
    label->setObjectName(QStringLiteral("settings.media.summary"));
    label->setWordWrap(true);
    label->setMaximumWidth(summaryMaximumWidth);
    // The line gives way to the button across, never down: it keeps the height of its two lines
    // whatever it says, so a longer summary is cut rather than growing the row.
    label->setFixedHeight(
        static_cast<int>(std::ceil(QFontMetricsF(font).lineSpacing() * summaryLineLimit)));
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    QPointer<QLabel> weakLabel(label);
    auto* button = SettingsCustomViewFactory::makePushButton(
        chooseTitle, [choose = std::move(choose), weakLabel] {
            platform::assertMainThread("MediaChooserRow choose");
            if (!choose) {
                return;
            }
            choose([weakLabel](BarMediaSummary chosen) {
                if (weakLabel) {
                    weakLabel->setText(qText(chosen.text()));
                }
            });
        });
    button->setObjectName(QStringLiteral("settings.media.choose"));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    layout->addWidget(label, 1, Qt::AlignVCenter);
    layout->addWidget(button, 0, Qt::AlignVCenter);
    return row;
}

} // namespace vorlane::MediaChooserRow
