// The state of a checkbox a settings page drew, found by its title in the page's view tree.
#pragma once

#include <optional>
#include <string>

class QWidget;

namespace vorlane::probes {

// The state of the first checkbox titled exactly `title` under `root` (the view itself first, then
// each child in order, depth first): 0 off, 1 on, -1 mixed; none when there is no such checkbox.
// Main thread.
std::optional<int> checkboxStateTitled(const QWidget& root, const std::string& title);

} // namespace vorlane::probes
