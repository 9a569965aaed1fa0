#include "Probes/Support/SettingsWindowTreeDump.h"

#include "Probes/Support/SettingsViewTreeReadings.h"

#include <QMetaObject>
#include <QWidget>

namespace vorlane::probes {

namespace {

std::string whole(double value) {
    return std::to_string(static_cast<long long>(value));
}

void addLines(const QWidget* widget, int depth, int maxDepth, std::vector<std::string>& lines) {
    if (depth > maxDepth) {
        return;
    }
    const auto frame = SettingsViewTreeReadings::frameOf(widget);
    lines.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') +
                    unqualifiedTypeName(widget->metaObject()->className()) + " " + whole(frame.x) +
                    "," + whole(frame.y) + " " + whole(frame.width) + "x" + whole(frame.height));
    for (const auto* child : SettingsViewTreeReadings::subviews(widget)) {
        addLines(child, depth + 1, maxDepth, lines);
    }
}

} // namespace

std::string unqualifiedTypeName(const std::string& name) {
    const auto last = name.rfind("::");
    return last == std::string::npos ? name : name.substr(last + 2);
}

std::vector<std::string> settingsWindowTreeLines(const QWidget& root, int maxDepth) {
    std::vector<std::string> lines;
    addLines(&root, 0, maxDepth, lines);
    return lines;
}

} // namespace vorlane::probes
