// The application font's text widths.
#include "Probes/Support/SystemFontTextWidth.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QString>

namespace vorlane::probes {

double systemFontTextWidth(const std::string& text) {
    return QFontMetricsF(QApplication::font()).horizontalAdvance(QString::fromStdString(text));
}

} // namespace vorlane::probes
