// One table per enumeration without payloads whose JSON form is a case object ({"name":{}}): the
// name of a case, the case of a name, and strict reading of the case object.
#pragma once

#include "Platform/Json/JsonReader.h"
#include "Platform/Json/JsonWriter.h"

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane::platform {

template <typename E> class CaseNameTable {
public:
    // `typeName` is the enumeration's name, used in decoding errors. `names` lists the case names
    // in declaration order, so a case's position is its enumerator's value; they must outlive the
    // table (string literals do).
    CaseNameTable(std::string typeName, std::initializer_list<std::string_view> names)
        : typeName_(std::move(typeName)), names_(names) {}

    const std::string& typeName() const { return typeName_; }

    // Every case has a name; a value beyond the table is a programming error (std::out_of_range).
    std::string_view caseName(E value) const { return names_.at(static_cast<std::size_t>(value)); }

    std::optional<E> parse(std::string_view name) const {
        for (std::size_t index = 0; index < names_.size(); ++index) {
            if (names_[index] == name) {
                return static_cast<E>(index);
            }
        }
        return std::nullopt;
    }

    // {"name":{}}.
    JsonFor<E> toJson(E value) const { return emptyCase(caseName(value)); }

    // Counts only members that name a case, whose object's contents are not read; unless exactly
    // one does it fails with typeMismatch on the type name, "Invalid number of keys found, expected
    // one.", and a case member that is not an object is a typeMismatch too.
    E read(const JsonReader& reader) const {
        return static_cast<E>(reader.readCase(typeName_, names_).index);
    }

private:
    std::string typeName_;
    std::vector<std::string_view> names_;
};

} // namespace vorlane::platform
