// Whether items show the drop-target mark while something is dragged over them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

struct DropTargetMarkVisibility {
    static constexpr std::string_view configKey = "showDropTargetMark";
    static constexpr bool shipped = true;

    bool isShown = shipped;

    // Shown unless the stored text is exactly "false".
    static DropTargetMarkVisibility resolved(const std::optional<std::string>& stored) {
        return DropTargetMarkVisibility{!(stored && *stored == "false")};
    }

    bool operator==(const DropTargetMarkVisibility&) const = default;
};

} // namespace vorlane
