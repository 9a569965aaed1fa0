#include "Hosting/Settings/SettingsMutation.h"

namespace vorlane {

std::optional<SettingsCommand> SettingsCommand::lookChange(std::string name,
                                                           const BarLookRestore& from,
                                                           const BarLookRestore& to) {
    if (from == to) {
        return std::nullopt;
    }
    BarRestorePoint before;
    before.look = from;
    BarRestorePoint after;
    after.look = to;
    return SettingsCommand{std::move(name),
                           {SettingsMutation::restore(std::move(before))},
                           {SettingsMutation::restore(std::move(after))}};
}

} // namespace vorlane
