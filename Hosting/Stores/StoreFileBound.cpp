// Reading a stored file within the stores' size bound.
#include "Hosting/Stores/StoreFileBound.h"

#include <exception>
#include <utility>

namespace vorlane {

// Holds the stores' reads and their damage assessment to one limit, maximumBytes: read applies it
// to a file, and bounded writes it into a declaration.
std::optional<std::vector<std::uint8_t>> StoreFileBound::read(const std::filesystem::path& url,
                                                              platform::SymbolicLinks links) {
    try {
        return platform::readRegularFile(url, maximumBytes, links);
    } catch (const std::exception&) {
        // Any standard exception gives the same empty answer, so callers cannot tell a missing
        // file from a refused one.
        return std::nullopt;
    }
}

StoreDamageDeclaration StoreFileBound::bounded(StoreDamageDeclaration declaration,
                                               std::string refusal) {
    declaration.maximumBytes = maximumBytes;
    declaration.tooLargeRefusal = std::move(refusal);
    return declaration;
}

} // namespace vorlane
