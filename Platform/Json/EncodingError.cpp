// Encoding errors and their combined message.
#include "Platform/Json/EncodingError.h"

namespace vorlane::platform {

// Renders the path once, from the members because the parameters are already moved from, so that
// what() returns stored text; an empty path reads "the top level".
EncodingError::EncodingError(Kind kind, CodingPath codingPath, std::string debugDescription)
    : kind_(kind), codingPath_(std::move(codingPath)),
      debugDescription_(std::move(debugDescription)) {
    const std::string where = renderCodingPath(codingPath_);
    message_ = "invalidValue at " + (where.empty() ? std::string("the top level") : where) + ": " +
               debugDescription_;
}

} // namespace vorlane::platform
