// A UTF-8 text value whose equality, hashing and ordering follow Unicode canonical equivalence,
// for identity tokens and keys that must match however an accented letter was spelled.
#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vorlane::platform {

// Keeps the bytes exactly as given (original()) beside their NFC form (canonical()).
// Two values are equal when their NFC forms are equal; hashing agrees with that.
// Ordering compares the NFC forms by Unicode code points, which is the byte order of their
// UTF-8: no locale is involved, so "B" sorts before "a". The ordering is weak because values
// that order as equivalent may still differ in original().
// Ill-formed UTF-8 is read with U+FFFD in place of each ill-formed sequence (see UnicodeText.h).
class CanonicalString {
public:
    CanonicalString() = default;
    explicit CanonicalString(std::string text);
    explicit CanonicalString(std::string_view text) : CanonicalString(std::string(text)) {}
    explicit CanonicalString(const char* text) : CanonicalString(std::string(text)) {}

    const std::string& original() const { return original_; }
    const std::string& canonical() const { return canonical_; }
    bool empty() const { return original_.empty(); }
    std::size_t hash() const;

    bool operator==(const CanonicalString& other) const { return canonical_ == other.canonical_; }
    std::weak_ordering operator<=>(const CanonicalString& other) const;

private:
    std::string original_;
    std::string canonical_;
};

} // namespace vorlane::platform

template <> struct std::hash<vorlane::platform::CanonicalString> {
    std::size_t operator()(const vorlane::platform::CanonicalString& value) const {
        return value.hash();
    }
};
