// The one size bound of the bar's own stored files: the configuration, the bar state, the
// retained versions and their index are read within it, and a larger file is judged damaged from
// its size alone.
#pragma once

#include "Hosting/Stores/PresetFileBytes.h"
#include "Hosting/Stores/StoreDamage.h"
#include "Platform/Storage/AtomicFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

class StoreFileBound final {
public:
    StoreFileBound() = delete;

    // The largest stored file read. A retained version is a configuration as it was saved, and
    // a settings file or a package may be no larger anywhere; the bar state and the history's
    // index hold far less than that.
    static constexpr auto maximumBytes = static_cast<std::size_t>(PresetFileBytes::sizeLimit);

    // The whole file; nothing when it cannot be read for any reason (missing, a folder, no
    // permission, not a regular file, larger than maximumBytes, which is refused from its size
    // before any of its content is read). Nothing is logged.
    static std::optional<std::vector<std::uint8_t>>
    read(const std::filesystem::path& url,
         platform::SymbolicLinks links = platform::SymbolicLinks::follow);

    // The declaration judging no file larger than the stores read: such a file is refused with
    // `refusal`, none of its bytes read.
    static StoreDamageDeclaration bounded(StoreDamageDeclaration declaration, std::string refusal);
};

} // namespace vorlane
