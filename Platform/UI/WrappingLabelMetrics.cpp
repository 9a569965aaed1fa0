// Line counting with Qt's text layout, on the kit's measuring device.
#include "Platform/UI/WrappingLabelMetrics.h"

#include "Platform/UI/QtText.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace vorlane::platform::WrappingLabelMetrics {

namespace {

QTextOption::WrapMode wrapModeOf(LineBreakMode mode) {
    switch (mode) {
    case LineBreakMode::wordWrapping:
        return QTextOption::WrapAtWordBoundaryOrAnywhere;
    case LineBreakMode::charWrapping:
        return QTextOption::WrapAnywhere;
    case LineBreakMode::clipping:
    case LineBreakMode::truncatingHead:
    case LineBreakMode::truncatingTail:
    case LineBreakMode::truncatingMiddle:
        break;
    }
    return QTextOption::NoWrap;
}

int paragraphLines(const QString& paragraph, const QFont& font, QTextOption::WrapMode wrap,
                   double width) {
    if (paragraph.isEmpty()) {
        return 1;
    }
    QTextLayout layout(paragraph, font, const_cast<QImage*>(&detail::measuringDevice()));
    QTextOption option;
    option.setWrapMode(wrap);
    layout.setTextOption(option);
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width, 0.0));
        ++lines;
    }
    layout.endLayout();
    return std::max(lines, 1);
}

} // namespace

int lineCount(const WrappingLabel& label, double width) {
    QString text = QString::fromStdString(label.text);
    if (text.isEmpty()) {
        return 1;
    }
    // A final line break ends the last line; it starts none.
    if (text.endsWith(QLatin1Char('\n'))) {
        text.chop(1);
    }
    const QFont font = detail::qtFont(label.font.family, label.font.size, label.font.weight);
    const auto wrap = wrapModeOf(label.lineBreakMode);
    int lines = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        lines += paragraphLines(paragraph, font, wrap, width);
    }
    return std::max(lines, 1);
}

double singleLineHeight(const WrappingLabel& label) {
    return Fonts::labelFittingSize(" ", label.font).height;
}

double height(const WrappingLabel& label, double width) {
    return lineCount(label, width) * singleLineHeight(label);
}

} // namespace vorlane::platform::WrappingLabelMetrics
