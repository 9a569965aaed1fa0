// The typed failure of a JSON write: a value that JSON cannot hold (a NaN or infinite double,
// text that is not UTF-8), with where it sat in the document.
#pragma once

#include "Platform/Json/CodingPath.h"

#include <exception>
#include <string>

namespace vorlane::platform {

class EncodingError : public std::exception {
public:
    enum class Kind { invalidValue };

    EncodingError(Kind kind, CodingPath codingPath, std::string debugDescription);

    static EncodingError invalidValue(CodingPath codingPath, std::string debugDescription) {
        return {Kind::invalidValue, std::move(codingPath), std::move(debugDescription)};
    }

    Kind kind() const { return kind_; }
    const CodingPath& codingPath() const { return codingPath_; }
    std::string codingPathText() const { return renderCodingPath(codingPath_); }
    const std::string& debugDescription() const { return debugDescription_; }

    const char* what() const noexcept override { return message_.c_str(); }

private:
    Kind kind_;
    CodingPath codingPath_;
    std::string debugDescription_;
    std::string message_;
};

} // namespace vorlane::platform
