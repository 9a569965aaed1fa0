// The typed failure of every JSON record read: what went wrong, where, and a description.
// A read that throws it yields no value at all, not even a partial one.
#pragma once

#include "Platform/Json/CodingPath.h"

#include <exception>
#include <string>

namespace vorlane::platform {

class DecodingError : public std::exception {
public:
    enum class Kind { typeMismatch, valueNotFound, keyNotFound, dataCorrupted };

    // `expectedType` names the type that was being read ("Int", "String", "SettingsValue");
    // it is set for typeMismatch and valueNotFound and empty otherwise.
    DecodingError(Kind kind, CodingPath codingPath, std::string debugDescription,
                  std::string expectedType = {});

    static DecodingError typeMismatch(std::string expectedType, CodingPath codingPath,
                                      std::string debugDescription);
    static DecodingError valueNotFound(std::string expectedType, CodingPath codingPath,
                                       std::string debugDescription);
    static DecodingError keyNotFound(CodingPath codingPath, std::string debugDescription);
    static DecodingError dataCorrupted(CodingPath codingPath, std::string debugDescription);

    Kind kind() const { return kind_; }
    // For keyNotFound the path ends with the missing member's name.
    const CodingPath& codingPath() const { return codingPath_; }
    std::string codingPathText() const { return renderCodingPath(codingPath_); }
    const std::string& debugDescription() const { return debugDescription_; }
    const std::string& expectedType() const { return expectedType_; }

    // "typeMismatch at values.x: Expected to decode Int but found a string instead."
    const char* what() const noexcept override { return message_.c_str(); }

private:
    Kind kind_;
    CodingPath codingPath_;
    std::string debugDescription_;
    std::string expectedType_;
    std::string message_;
};

const char* toString(DecodingError::Kind kind);

} // namespace vorlane::platform
