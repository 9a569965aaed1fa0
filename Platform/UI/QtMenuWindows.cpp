// Inside the kit and the settings window: a toolkit menu's window type on X11.
#include "Platform/UI/QtMenuWindows.h"

#include "Platform/Scheduling/MainThread.h"

#include <QMenu>

namespace vorlane::platform {

void declarePopUpMenuWindow(QMenu& menu) {
    assertMainThread("declarePopUpMenuWindow");
    // The type is written to the window only when the attribute changes on a menu whose window
    // exists; elsewhere than X11 the attribute is read by no one.
    menu.winId();
    menu.setAttribute(Qt::WA_X11NetWmWindowTypePopupMenu, false);
    menu.setAttribute(Qt::WA_X11NetWmWindowTypePopupMenu, true);
}

} // namespace vorlane::platform
