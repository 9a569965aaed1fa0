// Unicode-aware text helpers built on ICU: canonical equivalence, user-perceived characters,
// Bidi controls, file-manager name ordering and lower-casing. Text is UTF-8 in std::string;
// these helpers only compare, hash, count and order, callers keep the original bytes for output.
//
// Ill-formed UTF-8 never crashes: every helper decodes its input the way a Unicode string type
// would, replacing each maximal ill-formed subsequence with U+FFFD REPLACEMENT CHARACTER. So
// nfc("\xFF") is "\uFFFD", and two different ill-formed spellings can be canonically equal.
//
// Every function is safe to call from any thread: the ICU objects that are not thread-safe
// (collator, grapheme break iterator) are kept one per thread, cloned from a shared prototype.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::platform {

// True when the text is well-formed UTF-8 as Unicode defines it: no overlong forms, no
// surrogates, nothing above U+10FFFF, no sequence cut short.
bool isWellFormedUtf8(std::string_view text);

// The text with each maximal ill-formed subsequence replaced by U+FFFD REPLACEMENT CHARACTER, as
// Unicode recommends ("\xF0\x9F\x98" is one U+FFFD, "\xC0\xAF" two); well-formed text comes
// back unchanged.
std::string repairUtf8(std::string_view text);

// Whether every byte of the text is ASCII, read eight bytes at a time: identities and trait sets
// ask it of their texts many times in every pass.
bool isAscii(std::string_view text);

// The canonically composed form (NFC) of the text.
std::string nfc(std::string_view text);

// True when both texts have the same NFC form, so a precomposed "é" equals "e" + U+0301.
bool canonicallyEqual(std::string_view a, std::string_view b);

// A hash that agrees with canonicallyEqual: canonically equal texts hash alike.
std::size_t canonicalHash(std::string_view text);

// The number of user-perceived characters (extended grapheme clusters): a joined emoji family,
// a flag or a CR LF pair each count once.
std::size_t graphemeCount(std::string_view text);

// True for scalars with the Unicode Bidi_Control property (U+061C, U+200E, U+200F,
// U+202A...U+202E, U+2066...U+2069). Values that are not scalars answer false.
bool isBidiControl(char32_t scalar);

// True when any scalar of the text is a Bidi control.
bool containsBidiControl(std::string_view text);

// The text without its Bidi control scalars; every other scalar stays, in order.
std::string removingBidiControls(std::string_view text);

// The first `count` user-perceived characters of the text, or all of it when it has no more;
// a character is never cut apart, so a joined emoji family stays whole or goes whole.
std::string graphemePrefix(std::string_view text, std::size_t count);

// Orders names the way a desktop file manager sorts them: root-locale collation with digit runs
// compared by numeric value ("a2" < "a10") at secondary strength, so letter case does not order
// ("Report" and "report" compare equal) while accents do ("e" < "é"). Canonically equivalent
// texts compare equal. Returns a negative number, zero or a positive number.
int naturalCompare(std::string_view a, std::string_view b);

// A strict total order for sorting: naturalCompare, with texts that compare equal there but
// differ in bytes ordered by their raw bytes, so std::sort has a well-defined result.
bool naturalLess(std::string_view a, std::string_view b);

// Full Unicode lower-casing in the root locale (no language-specific rules): "ÄÖ" gives "äö",
// "İ" gives "i" followed by U+0307 COMBINING DOT ABOVE, a final capital sigma gives "ς".
std::string lowercased(std::string_view text);
// The ASCII letters lower-cased and every other byte left as it is: for names that are ASCII by
// rule (schemes, file name extensions, MIME types, signatures) and are compared without case.
std::string asciiLowercased(std::string_view text);

// Full Unicode upper-casing in the root locale: "ß" gives "SS", "é" gives "É".
std::string uppercased(std::string_view text);

// The text without the horizontal whitespace at either end: tabs and the space separators
// (U+0020, U+00A0, U+2000...U+200A, U+3000 and the others of that category); line breaks stay.
std::string trimmingHorizontalWhitespace(std::string_view text);

// The text without the white space at either end, line breaks included: every scalar with the
// Unicode White_Space property (tabs, line and paragraph breaks, the space separators).
std::string trimmingWhitespace(std::string_view text);

// The runs of text between whitespace (any scalar with the Unicode White_Space property, line
// breaks included), in order, none of them empty.
std::vector<std::string> splitAtWhitespace(std::string_view text);

} // namespace vorlane::platform
