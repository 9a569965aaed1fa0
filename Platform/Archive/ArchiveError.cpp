// The archive layer's error with its description.
#include "Platform/Archive/ArchiveError.h"

namespace vorlane::platform {

ArchiveError::ArchiveError(const std::string& description)
    : std::runtime_error(description), description_(description) {}

} // namespace vorlane::platform
