// The background page's media row: the summary line measured once at build, and the button whose
// pick rewrites the line while it still exists.
#include "Vorlane/SettingsWindow/MediaChooserRow.h"

#include "Platform/Faults/PlantedFault.h"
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
#include <QRectF>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace vorlane::MediaChooserRow {

namespace {

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

std::string convertingText(double fraction) {
    const int percent = static_cast<int>(std::floor(std::clamp(fraction, 0.0, 1.0) * 100.0));
    return "Converting your video so the bar can play it: " + std::to_string(percent) + "%.";
}

void fitHeight(QLabel& line) {
    const std::string text = line.text().toStdString();
    line.setFixedHeight(
        std::max(buildHeight(text, line.font()), line.heightForWidth(summaryMaximumWidth)));
}

int buildHeight(const std::string& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    const int width =
        platform::plantedFault(wideMeasureFault) ? summaryMaximumWidth : measuringWidth;
    const QRectF wrapped = metrics.boundingRect(
        QRectF(0, 0, width, std::numeric_limits<int>::max()), Qt::TextWordWrap, qText(text));
    const double lines = std::clamp(std::round(wrapped.height() / metrics.lineSpacing()), 1.0,
                                    static_cast<double>(summaryLineLimit));
    return static_cast<int>(std::ceil(lines * metrics.lineSpacing()));
}

QWidget* make(const SummaryRead& summaryRead, Choose choose, Cancel cancel) {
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
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (platform::plantedFault(wideMeasureFault)) {
        // The line measured at the widest it may take while the row gives it less, so its
        // height is one line short where the text wraps.
        label->setMaximumWidth(summaryMaximumWidth);
        label->setFixedHeight(buildHeight(summary.text(), font));
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    } else {
        // As wide as it wraps at, so its lines are the ones measured.
        label->setFixedWidth(summaryMaximumWidth);
        // Room for two lines at least, so a pick that says as much never moves the rows below;
        // a longer text is shown whole on as many lines as it wraps to.
        fitHeight(*label);
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QPointer<QLabel> weakLabel(label);
    auto* stop =
        SettingsCustomViewFactory::makePushButton(cancelTitle, [cancel = std::move(cancel)] {
            platform::assertMainThread("MediaChooserRow cancel");
            if (cancel) {
                cancel();
            }
        });
    stop->setObjectName(QStringLiteral("settings.media.cancel"));
    stop->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    stop->hide();
    QPointer<QWidget> weakStop(stop);
    auto* button = SettingsCustomViewFactory::makePushButton(
        chooseTitle, [choose = std::move(choose), weakLabel, weakStop] {
            platform::assertMainThread("MediaChooserRow choose");
            if (!choose) {
                return;
            }
            choose(
                [weakLabel, weakStop](BarMediaSummary chosen) {
                    if (weakStop) {
                        weakStop->hide();
                    }
                    if (weakLabel) {
                        weakLabel->setText(qText(chosen.text()));
                        fitHeight(*weakLabel);
                    }
                },
                [weakLabel, weakStop](double fraction) {
                    if (weakStop) {
                        weakStop->show();
                    }
                    if (weakLabel) {
                        weakLabel->setText(qText(convertingText(fraction)));
                        fitHeight(*weakLabel);
                    }
                });
        });
    button->setObjectName(QStringLiteral("settings.media.choose"));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    layout->addWidget(label, 1, Qt::AlignVCenter);
    layout->addWidget(stop, 0, Qt::AlignVCenter);
    layout->addWidget(button, 0, Qt::AlignVCenter);
    return row;
}

} // namespace vorlane::MediaChooserRow
