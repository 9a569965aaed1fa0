// The navigator's key table.
#include "Engine/Surface/BarKeyboardCommand.h"

namespace vorlane {

std::optional<BarKeyboardCommand> barKeyboardCommand(std::uint16_t keyCode) {
    switch (keyCode) {
    case 124: // right arrow
    case 125: // down arrow
        return BarKeyboardCommand::moveForward;
    case 123: // left arrow
    case 126: // up arrow
        return BarKeyboardCommand::moveBackward;
    case 36: // return
    case 49: // space
    case 76: // keypad enter
        return BarKeyboardCommand::activate;
    case 53: // escape
        return BarKeyboardCommand::dismiss;
    default:
        return std::nullopt;
    }
}

} // namespace vorlane
