// The finished task of a write that changed nothing.
#include "Engine/Configuration/SettingsWriter.h"

namespace vorlane {

platform::Task<void> SettingsWriter::unchanged() {
    co_return;
}

} // namespace vorlane
