// Decoding errors and their combined message.
#include "Platform/Json/DecodingError.h"

namespace vorlane::platform {

const char* toString(DecodingError::Kind kind) {
    switch (kind) {
    case DecodingError::Kind::typeMismatch:
        return "typeMismatch";
    case DecodingError::Kind::valueNotFound:
        return "valueNotFound";
    case DecodingError::Kind::keyNotFound:
        return "keyNotFound";
    case DecodingError::Kind::dataCorrupted:
        return "dataCorrupted";
    }
    return "unknown";
}

DecodingError::DecodingError(Kind kind, CodingPath codingPath, std::string debugDescription,
                             std::string expectedType)
    : kind_(kind), codingPath_(std::move(codingPath)),
      debugDescription_(std::move(debugDescription)), expectedType_(std::move(expectedType)) {
    const std::string where = renderCodingPath(codingPath_);
    message_ = std::string(toString(kind_)) + " at " + (where.empty() ? "the top level" : where) +
               ": " + debugDescription_;
}

DecodingError DecodingError::typeMismatch(std::string expectedType, CodingPath codingPath,
                                          std::string debugDescription) {
    return {Kind::typeMismatch, std::move(codingPath), std::move(debugDescription),
            std::move(expectedType)};
}

DecodingError DecodingError::valueNotFound(std::string expectedType, CodingPath codingPath,
                                           std::string debugDescription) {
    return {Kind::valueNotFound, std::move(codingPath), std::move(debugDescription),
            std::move(expectedType)};
}

DecodingError DecodingError::keyNotFound(CodingPath codingPath, std::string debugDescription) {
    return {Kind::keyNotFound, std::move(codingPath), std::move(debugDescription)};
}

DecodingError DecodingError::dataCorrupted(CodingPath codingPath, std::string debugDescription) {
    return {Kind::dataCorrupted, std::move(codingPath), std::move(debugDescription)};
}

} // namespace vorlane::platform
