// The bar's own accessibility: what each view says of itself (role, label, identifier, value,
// selected and focused state, children, press) read in process by tests and probes, and
// exported to screen readers through Qt's accessibility (AT-SPI on Linux). Qt 6.4 carries no
// identifier on the bus, so identifiers are read in process only.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {

class View;

enum class AccessibilityRole { none, group, button, image, staticText, list, window };

const char* toString(AccessibilityRole role);

// One element as read, with its accessible children in order.
struct AccessibilityNode {
    AccessibilityRole role = AccessibilityRole::none;
    std::string label;
    std::string identifier;
    std::optional<std::string> value;
    bool selected = false;
    bool focused = false;
    std::vector<AccessibilityNode> children;

    bool operator==(const AccessibilityNode&) const = default;
};

// The accessible elements at and below a view: the view itself when it is an element, else its
// accessible children as they are.
std::vector<AccessibilityNode> readAccessibilityTree(const View& view);

// Registers the factory that gives Qt an accessible interface for every panel's window. Once
// per program; needs a QGuiApplication.
void installAccessibilityExport();

} // namespace vorlane::platform
