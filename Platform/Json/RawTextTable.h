// One table per enumeration whose cases have fixed texts: the text of a case, the case of a
// text, and strict reading of that text from JSON.
#pragma once

#include "Platform/Json/JsonReader.h"
#include "Platform/Json/JsonWriter.h"

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane::platform {

template <typename E> class RawTextTable {
public:
    struct Entry {
        E value;
        std::string text;
    };

    // `typeName` is the enumeration's name, used in decoding errors.
    RawTextTable(std::string typeName, std::initializer_list<Entry> entries)
        : typeName_(std::move(typeName)), entries_(entries) {}

    const std::string& typeName() const { return typeName_; }

    // Every case belongs in the table; a missing one is a programming error.
    const std::string& toString(E value) const {
        for (const auto& entry : entries_) {
            if (entry.value == value) {
                return entry.text;
            }
        }
        throw std::logic_error(typeName_ + " has a case without text");
    }

    std::optional<E> parse(std::string_view text) const {
        for (const auto& entry : entries_) {
            if (entry.text == text) {
                return entry.value;
            }
        }
        return std::nullopt;
    }

    JsonFor<E> toJson(E value) const { return toString(value); }

    // The value must be a string (typeMismatch otherwise) naming a case (dataCorrupted
    // "Cannot initialize <type> from invalid String value <text>" otherwise).
    E read(const JsonReader& value) const {
        const std::string text = value.asString();
        if (auto parsed = parse(text)) {
            return *parsed;
        }
        throw value.dataCorruptedError("Cannot initialize " + typeName_ +
                                       " from invalid String value " + text);
    }

    E read(const JsonReader& object, std::string_view key) const {
        return read(object.member(key));
    }

    // Absent or null gives nullopt; a present value is read strictly.
    std::optional<E> readIfPresent(const JsonReader& object, std::string_view key) const {
        if (auto value = object.optionalMember(key)) {
            return read(*value);
        }
        return std::nullopt;
    }

private:
    std::string typeName_;
    std::vector<Entry> entries_;
};

} // namespace vorlane::platform
