// Finding the damaged files of a store, and moving a damaged file aside so that the store can
// write a fresh one under its name while the user keeps the old bytes.
#pragma once

#include "Hosting/Stores/StoreDamage.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace vorlane {

class StoreDamageAssessment final {
public:
    StoreDamageAssessment() = delete;

    static constexpr std::string_view unreadableRefusal =
        "The file is on your disk and the bar was not allowed to read it.";

    // The report of one file; nothing when the file is missing or its bytes are acceptable.
    // Anything at the path that cannot be read as a regular file (no permission, a folder, a
    // pipe) is unreadable.
    static std::optional<StoreDamage> assess(const StoreFile& file,
                                             const StoreDamageDeclaration& declaration);
    // The reports of the declaration's files, in the order of files(). Main thread only.
    static std::vector<StoreDamage> assess(const StoreDamageDeclaration& declaration);
    // The reports of every declaration in turn. Main thread only.
    static std::vector<StoreDamage> assess(const std::vector<StoreDamageDeclaration>& declarations);

    // Moves the damaged file to its aside name within its folder and answers the report with
    // the new place and wasPreserved set; when the move fails, the report unchanged. The move
    // never replaces an existing file.
    static StoreDamage preserve(const StoreDamage& damage);

    // The first free aside name of `file`: "state.json" gives "state (unreadable).json", then
    // "state (unreadable) 2.json" and so on; a name without extension gets none.
    static std::filesystem::path asideURL(const std::filesystem::path& file);
};

} // namespace vorlane
