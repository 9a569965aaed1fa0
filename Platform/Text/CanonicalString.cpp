// Canonical-equivalence text value: the NFC form is computed once, on construction.
#include "Platform/Text/CanonicalString.h"

#include "Platform/Text/UnicodeText.h"

#include <utility>

namespace vorlane::platform {

CanonicalString::CanonicalString(std::string text)
    : original_(std::move(text)), canonical_(nfc(original_)) {}

std::size_t CanonicalString::hash() const {
    return std::hash<std::string>{}(canonical_);
}

std::weak_ordering CanonicalString::operator<=>(const CanonicalString& other) const {
    // std::string compares char by char through char_traits<char>, which orders as unsigned
    // bytes, so this is code point order of the NFC forms.
    const int order = canonical_.compare(other.canonical_);
    if (order < 0) {
        return std::weak_ordering::less;
    }
    if (order > 0) {
        return std::weak_ordering::greater;
    }
    return std::weak_ordering::equivalent;
}

} // namespace vorlane::platform
