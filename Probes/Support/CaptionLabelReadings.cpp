// The caption labels of a drawn settings page, read off its widgets and its picture.
#include "Probes/Support/CaptionLabelReadings.h"

#include "Platform/UI/Text.h"
#include "Platform/UI/WrappingLabelMetrics.h"

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QString>
#include <QTextBoundaryFinder>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace vorlane::probes {

namespace {

// The object name the settings form gives its row captions.
constexpr const char* captionName = "settings.form.caption";
constexpr double inkThreshold = 0.04;

void collectCaptions(const QWidget& view, std::vector<const QLabel*>& found) {
    if (const auto* label = qobject_cast<const QLabel*>(&view);
        label && label->objectName() == QLatin1String(captionName)) {
        found.push_back(label);
    }
    for (const QObject* child : view.children()) {
        if (const auto* widget = qobject_cast<const QWidget*>(child)) {
            collectCaptions(*widget, found);
        }
    }
}

bool differs(QColor a, QColor b) {
    return std::abs(a.redF() - b.redF()) > inkThreshold ||
           std::abs(a.greenF() - b.greenF()) > inkThreshold ||
           std::abs(a.blueF() - b.blueF()) > inkThreshold;
}

std::optional<std::pair<double, double>> inkRows(const QLabel& label, const QWidget& pane,
                                                 const QImage& picture, QColor background) {
    const QPoint origin = label.mapTo(&pane, QPoint(0, 0));
    const QRectF caption(origin, QSizeF(label.size()));
    if (caption.isEmpty() || pane.width() <= 0 || pane.height() <= 0) {
        return std::nullopt;
    }
    const double horizontal = double(picture.width()) / pane.width();
    const double vertical = double(picture.height()) / pane.height();
    // Widgets are measured down from the top already.
    const double top = caption.top();
    const int firstRow = std::max(0, int(std::floor(vertical * top)));
    const int endRow =
        std::min(picture.height(), int(std::ceil(vertical * (top + caption.height()))));
    const int firstColumn = std::max(0, int(std::floor(horizontal * caption.left())));
    const int endColumn = std::min(picture.width(), int(std::ceil(horizontal * caption.right())));
    if (firstRow >= endRow || firstColumn >= endColumn) {
        return std::nullopt;
    }
    std::optional<int> firstInk;
    int lastInk = 0;
    for (int row = firstRow; row < endRow; ++row) {
        for (int column = firstColumn; column < endColumn; ++column) {
            if (differs(picture.pixelColor(column, row), background)) {
                firstInk = firstInk.value_or(row);
                lastInk = row;
                break;
            }
        }
    }
    if (!firstInk) {
        return std::nullopt;
    }
    return std::pair{(*firstInk - firstRow) / vertical, (lastInk + 1 - firstRow) / vertical};
}

platform::WrappingLabel wrappingLabelOf(const QLabel& label) {
    const QFont font = label.font();
    platform::Font measured;
    measured.family = font.family().toStdString();
    measured.size = font.pointSizeF() > 0 ? font.pointSizeF() : measured.size;
    measured.weight = platform::fontweight::regular;
    return platform::WrappingLabel{label.text().toStdString(), measured,
                                   platform::LineBreakMode::wordWrapping};
}

} // namespace

std::vector<CaptionLabelReading> captionLabelReadings(const inspection::LentSettingsPage& page) {
    std::vector<CaptionLabelReading> readings;
    const QWidget& pane = page.paneView();
    if (pane.width() <= 0 || pane.height() <= 0) {
        return readings;
    }
    const auto png = page.picturePNG();
    if (!png || png->empty()) {
        return readings;
    }
    const QImage picture = QImage::fromData(png->data(), int(png->size()), "PNG")
                               .convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull() || picture.width() < 2 || picture.height() < 2) {
        return readings;
    }
    const QColor background = picture.pixelColor(1, 1);
    std::vector<const QLabel*> labels;
    collectCaptions(pane, labels);
    for (const QLabel* label : labels) {
        const auto measured = wrappingLabelOf(*label);
        CaptionLabelReading reading;
        reading.text = measured.text;
        reading.reserved = label->height();
        reading.lineHeight = platform::WrappingLabelMetrics::singleLineHeight(measured);
        reading.ink = inkRows(*label, pane, picture, background);
        reading.linesAtSettledWidth =
            platform::WrappingLabelMetrics::lineCount(measured, label->width());
        readings.push_back(std::move(reading));
    }
    return readings;
}

std::string firstCharacters(const std::string& text, std::size_t count) {
    const QString whole = QString::fromStdString(text);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, whole);
    std::size_t taken = 0;
    qsizetype end = 0;
    while (taken < count) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0) {
            return text;
        }
        end = next;
        ++taken;
    }
    return whole.left(end).toStdString();
}

} // namespace vorlane::probes
