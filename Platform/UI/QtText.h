// Inside the kit: the Qt font of a text and the device fonts are measured against. Declares
// Qt's types without including Qt.
#pragma once

#include <string>

class QFont;
class QImage;

namespace vorlane::platform::detail {

// An empty family is the system font's.
QFont qtFont(const std::string& family, double size, int weight);
// A 72-dots-per-inch device, so a font's point size is the kit's points.
const QImage& measuringDevice();

} // namespace vorlane::platform::detail
