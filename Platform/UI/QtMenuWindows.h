// Inside the kit and the settings window: the window type a menu of the toolkit's carries on
// X11. Declares Qt's types without including Qt, so no Qt reaches the kit's users.
#pragma once

class QMenu;

namespace vorlane::platform {

// Makes the menu's window now and has it say it is a pop-up menu. Qt asks for that type as the
// menu is made, before its window exists, and writes the type its flags give (a normal window)
// when the window is made: a taskbar or pager would list the menu as one of the program's
// windows, and another program looking for the program's normal windows finds it. Call before
// the menu is first shown, for each submenu too. Main thread only.
void declarePopUpMenuWindow(QMenu& menu);

} // namespace vorlane::platform
