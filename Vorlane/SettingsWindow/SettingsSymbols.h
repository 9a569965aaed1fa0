// The small symbols of the settings window's buttons. Each is taken from the icon theme under
// the first of its names the theme has (the symbol's own name, then the freedesktop standard
// name), and drawn here when the theme has none of them, so a button never shows an empty face.
#pragma once

#include <string>
#include <vector>

class QIcon;

namespace vorlane::SettingsSymbols {

enum class Symbol { stepBack, stepForward, clear };

// The theme names tried for the symbol, in order.
std::vector<std::string> themeNames(Symbol symbol);

// The theme's icon of the first name it has, else the drawn one.
QIcon icon(Symbol symbol);
// The symbol as drawn here, in the palette's button text colour, whatever the theme holds.
QIcon drawnIcon(Symbol symbol);

} // namespace vorlane::SettingsSymbols
