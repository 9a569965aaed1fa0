// The failure of every archive and compression operation: a damaged or hostile archive, a
// stream that declares more than it may, or an entry the writer cannot represent. Its text
// describes what went wrong and is meant to be passed on as it is.
#pragma once

#include <stdexcept>
#include <string>

namespace vorlane::platform {

class ArchiveError : public std::runtime_error {
public:
    explicit ArchiveError(const std::string& description);

    const std::string& description() const { return description_; }

private:
    std::string description_;
};

} // namespace vorlane::platform
