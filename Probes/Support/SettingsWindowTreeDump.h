// The widget tree under one of the settings window's views as a person debugging its layout
// reads it: one line per widget, indented two spaces a level, its type name without namespaces
// and where it lies in its parent.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace vorlane::probes {

// "<type> <x>,<y> <width>x<height>" in whole points, the widget first, then each child's lines
// in order, down to `maxDepth` levels below it.
std::vector<std::string> settingsWindowTreeLines(const QWidget& root, int maxDepth);

// A type name without the namespaces or classes it is nested in.
std::string unqualifiedTypeName(const std::string& name);

} // namespace vorlane::probes
