// Inside the kit: the panels' windows the accessibility export speaks for. Declares Qt's types
// without including Qt.
#pragma once

#include <memory>

class QWindow;

namespace vorlane::platform {
class View;
}

namespace vorlane::platform::detail {

void registerAccessibleWindow(QWindow* window, std::weak_ptr<View> root);
void unregisterAccessibleWindow(QWindow* window);

} // namespace vorlane::platform::detail
