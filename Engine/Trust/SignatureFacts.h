// What a reader of code signatures learned about one extension image.
#pragma once

#include <optional>
#include <string>

namespace vorlane {

// Classification reads only isValid and teamID; imageHash serves signature pins. A valid
// signature counts as signed whatever isSigned says.
struct SignatureFacts {
    bool isSigned = false;
    bool isValid = false;
    std::optional<std::string> teamID;
    std::optional<std::string> imageHash;

    bool operator==(const SignatureFacts&) const = default;
};

} // namespace vorlane
