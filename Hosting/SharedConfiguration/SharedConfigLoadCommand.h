// The undoable step a load of a shared file records: the bar's look before the load brought back
// by undo, the look after it by redo.
#pragma once

#include "Hosting/Settings/BarRestorePoint.h"
#include "Hosting/Settings/SettingsMutation.h"

#include <optional>
#include <string_view>

namespace vorlane {

class SharedConfigLoadCommand final {
public:
    SharedConfigLoadCommand() = delete;

    // Completes "Undo " and "Redo ".
    static constexpr std::string_view name = "the file you loaded";

    // Nothing when the load changed neither a settings bag nor the pinned material.
    static std::optional<SettingsCommand> command(const BarLookRestore& before,
                                                  const BarLookRestore& after);
};

} // namespace vorlane
