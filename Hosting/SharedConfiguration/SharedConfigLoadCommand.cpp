// The undoable step of a load.
#include "Hosting/SharedConfiguration/SharedConfigLoadCommand.h"

#include <string>

namespace vorlane {

std::optional<SettingsCommand> SharedConfigLoadCommand::command(const BarLookRestore& before,
                                                                const BarLookRestore& after) {
    return SettingsCommand::lookChange(std::string(name), before, after);
}

} // namespace vorlane
