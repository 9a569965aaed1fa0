// Where inside a JSON document a value sits: the member names and array indices leading to it,
// carried by decoding and encoding errors so a bad record can be located.
#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace vorlane::platform {

class CodingPathComponent {
public:
    static CodingPathComponent key(std::string name) {
        return CodingPathComponent(std::move(name));
    }
    static CodingPathComponent index(std::size_t position) { return CodingPathComponent(position); }

    bool isIndex() const { return std::holds_alternative<std::size_t>(value_); }
    // Only meaningful for the matching kind; the other answers "" or 0.
    const std::string& keyName() const;
    std::size_t indexValue() const;

    bool operator==(const CodingPathComponent&) const = default;

private:
    explicit CodingPathComponent(std::string name) : value_(std::move(name)) {}
    explicit CodingPathComponent(std::size_t position) : value_(position) {}

    std::variant<std::string, std::size_t> value_;
};

using CodingPath = std::vector<CodingPathComponent>;

// Member names joined by ".", indices as "[n]": "values.grace-ms.int._0", "items[2].name", "[2]".
// The empty path (the top-level value) renders as "".
std::string renderCodingPath(const CodingPath& path);

// A copy of `path` with one more component.
CodingPath appendKey(const CodingPath& path, std::string name);
CodingPath appendIndex(const CodingPath& path, std::size_t position);

} // namespace vorlane::platform
