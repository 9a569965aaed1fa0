// Unicode text helpers on ICU. Input is first made well-formed (ill-formed sequences become
// U+FFFD), then handed to ICU's UTF-8 entry points, so every helper sees the same scalars.
#include "Platform/Text/UnicodeText.h"

#include <unicode/brkiter.h>
#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>

namespace vorlane::platform {
namespace {

// ICU reports through a status value instead of throwing, and this turns a failure into an
// exception naming the step. U_FAILURE is false for warnings, so a fallback notice from ICU passes
// through.
void check(UErrorCode status, const char* what) {
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string(what) + " failed: " + u_errorName(status));
    }
}

// ICU measures text in int32_t; longer input is refused rather than silently cut.
icu::StringPiece icuText(std::string_view text) {
    // The limit itself still fits: 2147483647 bytes pass, one more throws. Without the check the
    // cast below could give a negative or shortened length.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
        throw std::length_error("text too long for Unicode processing");
    }
    return icu::StringPiece(text.data(), static_cast<int32_t>(text.size()));
}

// In ASCII text every character is a user-perceived character of its own, except that a CR
// followed by an LF make one.
std::size_t asciiLineBreakPairs(std::string_view text) {
    std::size_t pairs = 0;
    // Writing the bound as index + 1 keeps empty text out of the loop, where size() - 1 would wrap
    // around to a huge number. "\r\r\n" holds one pair, so graphemeCount gives 3 - 1 = 2 for it.
    for (std::size_t index = 0; index + 1 < text.size(); ++index) {
        if (text[index] == '\r' && text[index + 1] == '\n') {
            ++pairs;
        }
    }
    return pairs;
}

// The text as ICU should see it: unchanged when well-formed, otherwise repaired. `storage` holds
// the repaired copy when one is made.
std::string_view wellFormed(std::string_view text, std::string& storage) {
    // The ASCII test comes first because it reads whole words and settles plain text without
    // decoding. The view returned points into either the caller's text or storage, so both must
    // outlive it.
    if (isAscii(text) || isWellFormedUtf8(text)) {
        return text;
    }
    storage = repairUtf8(text);
    return storage;
}

const icu::Normalizer2& nfcNormalizer() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    check(status, "NFC normalizer");
    return *normalizer;
}

// The collator settings are built once; each thread compares with its own clone, since a
// collator (like a break iterator) is not promised to be safe for use from two threads at once.
const icu::Collator& collatorPrototype() {
    // A function-local static is initialised once even when several threads arrive together. If
    // the lambda throws, nothing is stored and the next call tries again.
    static const std::unique_ptr<icu::Collator> prototype = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> collator(
            icu::Collator::createInstance(icu::Locale::getRoot(), status));
        // This check must come before the attributes are set, because a failed creation leaves no
        // collator to call.
        check(status, "root collator");
        // ICU calls do nothing once status holds a failure, so the single check after the three
        // settings catches an error from whichever came first.
        collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
        // Letter case is a tertiary difference and accents a secondary one, so stopping at
        // secondary strength ignores the first and keeps the second.
        collator->setAttribute(UCOL_STRENGTH, UCOL_SECONDARY, status);
        // With normalization on, the collator itself handles canonically equivalent spellings,
        // which is why naturalCompare does not call nfc first.
        collator->setAttribute(UCOL_NORMALIZATION_MODE, UCOL_ON, status);
        check(status, "collator attributes");
        return collator;
    }();
    return *prototype;
}

icu::Collator& threadCollator() {
    // The clone is made on a thread's first comparison, reused by its later ones and freed when
    // the thread ends. The reference must therefore not be handed to another thread.
    thread_local const std::unique_ptr<icu::Collator> collator = [] {
        std::unique_ptr<icu::Collator> copy(collatorPrototype().clone());
        if (!copy) {
            throw std::runtime_error("collator clone failed");
        }
        return copy;
    }();
    return *collator;
}

// This instance is only cloned and never given text, so threads share no iteration state through
// it.
const icu::BreakIterator& graphemePrototype() {
    static const std::unique_ptr<icu::BreakIterator> prototype = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> iterator(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        check(status, "grapheme break iterator");
        return iterator;
    }();
    return *prototype;
}

// One iterator serves graphemeCount and graphemePrefix on the same thread. It keeps its text and
// position between calls, so each user sets its own text first and detaches it before returning.
icu::BreakIterator& threadGraphemeIterator() {
    thread_local const std::unique_ptr<icu::BreakIterator> iterator = [] {
        std::unique_ptr<icu::BreakIterator> copy(graphemePrototype().clone());
        if (!copy) {
            throw std::runtime_error("grapheme break iterator clone failed");
        }
        return copy;
    }();
    return *iterator;
}

// Walks the text scalar by scalar: `visit(scalar, bytes)` gets each scalar with the bytes it was
// read from (a negative scalar for an ill-formed sequence, whose bytes are its maximal subpart)
// and answers whether to go on. Answers false when a visit stopped the walk.
template <typename Visit> bool forEachScalar(std::string_view text, Visit visit) {
    // U8_NEXT works on unsigned byte values, while plain char may be signed. The 64-bit offsets
    // let this walk take text longer than the int32_t limit of icuText.
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int64_t>(text.size());
    int64_t i = 0;
    while (i < length) {
        const int64_t start = i;
        UChar32 c;
        // The macro moves i past at least one byte, so the loop ends on any input. For "a\xC0\xAF"
        // the visits are 0x61 with one byte, then a negative scalar with "\xC0", then another with
        // "\xAF".
        U8_NEXT(bytes, i, length, c);
        if (!visit(c, text.substr(static_cast<std::size_t>(start),
                                  static_cast<std::size_t>(i - start)))) {
            return false;
        }
    }
    return true;
}

} // namespace

bool isWellFormedUtf8(std::string_view text) {
    // The walk stops at the first ill-formed sequence. U+0000 is a valid scalar and passes the
    // test, and empty text counts as well-formed.
    return forEachScalar(text, [](UChar32 c, std::string_view) { return c >= 0; });
}

std::string repairUtf8(std::string_view text) {
    static constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string out;
    // This is a starting size, not a bound: a lone "\xFF" is one byte and its replacement takes
    // three.
    out.reserve(text.size());
    forEachScalar(text, [&out](UChar32 c, std::string_view bytes) {
        out += c < 0 ? replacement : bytes;
        return true;
    });
    return out;
}

std::string nfc(std::string_view text) {
    if (isAscii(text)) {
        return std::string(text);
    }
    // input and source may both point into storage, so it is declared before them and lives until
    // the function returns.
    std::string storage;
    const std::string_view input = wellFormed(text, storage);
    const icu::StringPiece source = icuText(input);
    const icu::Normalizer2& normalizer = nfcNormalizer();
    UErrorCode status = U_ZERO_ERROR;
    // A failed quick check is not reported here; it counts as "not normalized" and falls through
    // to the full normalization, whose own status is checked.
    if (normalizer.isNormalizedUTF8(source, status) && U_SUCCESS(status)) {
        return std::string(input);
    }
    // The status is cleared because a failure left over from the quick check would make
    // normalizeUTF8 return without doing anything.
    status = U_ZERO_ERROR;
    std::string result;
    // The sink appends straight into result, and the source length is only a capacity hint. "e"
    // followed by U+0301 goes in as three bytes and comes out as the two bytes of "é".
    icu::StringByteSink<std::string> sink(&result, source.length());
    normalizer.normalizeUTF8(0, source, sink, nullptr, status);
    check(status, "NFC normalization");
    return result;
}

bool isAscii(std::string_view text) {
    // The mask picks the top bit of each of the eight bytes, which is set exactly for non-ASCII
    // bytes. Byte order does not matter, since it is the same for every byte.
    constexpr std::uint64_t highBits = 0x8080808080808080ull;
    std::size_t i = 0;
    // For 19 bytes this loop reads words at 0 and 8 and stops with i at 16, because 24 is past the
    // end; the loop below then checks bytes 16 to 18.
    for (; i + sizeof(std::uint64_t) <= text.size(); i += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        // Copying the bytes avoids reading a 64-bit value through a pointer that may not be
        // aligned for it.
        std::memcpy(&word, text.data() + i, sizeof word);
        if ((word & highBits) != 0) {
            return false;
        }
    }
    for (; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
            return false;
        }
    }
    return true;
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
    if (a == b) {
        return true;
    }
    // ASCII text is its own NFC form, so two different ASCII texts cannot be equal. Both must be
    // ASCII for this: U+212A KELVIN SIGN normalizes to a plain "K".
    if (isAscii(a) && isAscii(b)) {
        return false;
    }
    return nfc(a) == nfc(b);
}

std::size_t canonicalHash(std::string_view text) {
    if (isAscii(text)) {
        // The standard makes string and string_view hashes agree for the same characters. So "K"
        // hashed here matches U+212A, which takes the normalizing path below; changing the hash on
        // one path alone would break that.
        return std::hash<std::string_view>{}(text);
    }
    return std::hash<std::string>{}(nfc(text));
}

std::size_t graphemeCount(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    if (isAscii(text)) {
        return text.size() - asciiLineBreakPairs(text);
    }
    std::string storage;
    const std::string_view input = wellFormed(text, storage);
    UErrorCode status = U_ZERO_ERROR;
    // The UText refers to the bytes of input without copying them, and the deleter closes it on
    // every way out, including a throw from a check.
    std::unique_ptr<UText, decltype(&utext_close)> utext(
        utext_openUTF8(nullptr, input.data(), icuText(input).length(), &status), &utext_close);
    check(status, "UTF-8 text");
    icu::BreakIterator& iterator = threadGraphemeIterator();
    iterator.setText(utext.get(), status);
    check(status, "grapheme break iterator text");
    std::size_t count = 0;
    // first() stands at offset 0, so each later boundary ends one cluster. For "e", U+0301, "x"
    // the boundaries are 3 and 4, giving a count of 2.
    iterator.first();
    while (iterator.next() != icu::BreakIterator::DONE) {
        ++count;
    }
    // The iterator keeps a shallow reference to the text; detach it before the text goes away.
    static const icu::UnicodeString noText;
    // noText is static because the thread's iterator outlives this call and goes on referring to
    // the string it was last given.
    iterator.setText(noText);
    return count;
}

bool isBidiControl(char32_t scalar) {
    // The range test comes before the cast to ICU's signed type, where a large value could turn
    // negative.
    if (scalar > 0x10FFFF) {
        return false;
    }
    return u_hasBinaryProperty(static_cast<UChar32>(scalar), UCHAR_BIDI_CONTROL) != 0;
}

// The visitor answers true to go on, so the walk comes back false exactly when it met a control
// and stopped there; the negation turns that into the result.
bool containsBidiControl(std::string_view text) {
    // An ill-formed sequence reads as U+FFFD, which is not a Bidi control.
    return !forEachScalar(text, [](UChar32 c, std::string_view) {
        return c < 0 || !isBidiControl(static_cast<char32_t>(c));
    });
}

std::string removingBidiControls(std::string_view text) {
    std::string storage;
    const std::string_view input = wellFormed(text, storage);
    std::string result;
    result.reserve(input.size());
    // The input is already repaired, so no negative scalar reaches this visitor and the cast is
    // sound. An ill-formed sequence therefore comes out as U+FFFD.
    forEachScalar(input, [&result](UChar32 c, std::string_view bytes) {
        if (!isBidiControl(static_cast<char32_t>(c))) {
            result += bytes;
        }
        return true;
    });
    return result;
}

std::string graphemePrefix(std::string_view text, std::size_t count) {
    if (isAscii(text)) {
        std::size_t end = 0;
        for (std::size_t taken = 0; taken < count && end < text.size(); ++taken) {
            // compare() clamps its length at the end of the text, so a CR in last place is taken
            // as one byte. With "a\r\nb" and a count of 2, end goes to 1 and then 3, and the pair
            // stays whole.
            end += text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        }
        return std::string(text.substr(0, end));
    }
    std::string storage;
    const std::string_view input = wellFormed(text, storage);
    if (count == 0 || input.empty()) {
        return {};
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, decltype(&utext_close)> utext(
        utext_openUTF8(nullptr, input.data(), icuText(input).length(), &status), &utext_close);
    check(status, "UTF-8 text");
    icu::BreakIterator& iterator = threadGraphemeIterator();
    iterator.setText(utext.get(), status);
    check(status, "grapheme break iterator text");
    // Over UTF-8 text the iterator's positions are byte offsets.
    std::size_t end = input.size();
    iterator.first();
    // When the text runs out before count is reached, end already holds the last boundary, which
    // is the full length. For "e", U+0301, "x" and a count of 1, it becomes 3 and the accent stays
    // with its letter.
    for (std::size_t taken = 0; taken < count; ++taken) {
        const int32_t boundary = iterator.next();
        if (boundary == icu::BreakIterator::DONE) {
            break;
        }
        end = static_cast<std::size_t>(boundary);
    }
    static const icu::UnicodeString noText;
    iterator.setText(noText);
    // The offsets belong to the repaired input, whose length can differ from that of text, so the
    // cut must be made there.
    return std::string(input.substr(0, end));
}

int naturalCompare(std::string_view a, std::string_view b) {
    // Each side needs its own storage, since both may be repaired and both views are read in the
    // same comparison.
    std::string storageA;
    std::string storageB;
    const std::string_view inputA = wellFormed(a, storageA);
    const std::string_view inputB = wellFormed(b, storageB);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result =
        threadCollator().compareUTF8(icuText(inputA), icuText(inputB), status);
    check(status, "collation");
    return static_cast<int>(result);
}

bool naturalLess(std::string_view a, std::string_view b) {
    const int order = naturalCompare(a, b);
    if (order != 0) {
        return order < 0;
    }
    // "Report" and "report" tie in the collation, and the bytes then put "Report" first, as 0x52
    // is below 0x72. Only identical bytes are left unordered.
    return a < b;
}

std::string asciiLowercased(std::string_view text) {
    std::string result(text);
    for (auto& c : result) {
        // Bytes of multi-byte UTF-8 sequences are 0x80 or above, so they never fall in this range
        // and non-ASCII letters come through whole. The result does not depend on the C locale.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

std::string lowercased(std::string_view text) {
    if (isAscii(text)) {
        // The root locale lower-cases ASCII letter by letter and nothing else changes.
        return asciiLowercased(text);
    }
    std::string storage;
    const std::string_view input = wellFormed(text, storage);
    const icu::StringPiece source = icuText(input);
    std::string result;
    // The sink lets result grow past the source length, as case mapping can lengthen text: "İ"
    // takes two bytes and its lower-case form three.
    icu::StringByteSink<std::string> sink(&result, source.length());
    UErrorCode status = U_ZERO_ERROR;
    icu::CaseMap::utf8ToLower("", 0, source, sink, nullptr, status);
    check(status, "lower-casing");
    return result;
}

std::string uppercased(std::string_view text) {
    std::string storage;
    const std::string_view input = wellFormed(text, storage);
    const icu::StringPiece source = icuText(input);
    std::string result;
    icu::StringByteSink<std::string> sink(&result, source.length());
    UErrorCode status = U_ZERO_ERROR;
    icu::CaseMap::utf8ToUpper("", 0, source, sink, nullptr, status);
    check(status, "upper-casing");
    return result;
}

std::string trimmingHorizontalWhitespace(std::string_view text) {
    const auto horizontal = [](UChar32 c) {
        // The tab is a control character, not a space separator, so it is named on its own. The c
        // >= 0 test keeps ill-formed sequences away from the property lookup and makes them count
        // as content.
        return c == 0x09 || (c >= 0 && u_charType(c) == U_SPACE_SEPARATOR);
    };
    // These starting values mean "no content seen": if the walk finds only whitespace, first stays
    // at or above end and the result is empty.
    std::size_t first = text.size();
    std::size_t end = 0;
    std::size_t offset = 0;
    forEachScalar(text, [&](UChar32 c, std::string_view bytes) {
        if (!horizontal(c)) {
            // Only the first content scalar lowers first, while each one moves end forward. For "
            // a b\t" first becomes 1 and end 4, so three bytes, "a b", are kept with their inner
            // space.
            first = std::min(first, offset);
            end = offset + bytes.size();
        }
        offset += bytes.size();
        return true;
    });
    if (first >= end) {
        return {};
    }
    return std::string(text.substr(first, end - first));
}

// The text is walked as given, not repaired: an ill-formed sequence counts as content and its
// original bytes are returned. "\n a\r\n" gives first 2 and end 3, so "a".
std::string trimmingWhitespace(std::string_view text) {
    std::size_t first = text.size();
    std::size_t end = 0;
    std::size_t offset = 0;
    forEachScalar(text, [&](UChar32 c, std::string_view bytes) {
        if (c < 0 || !u_hasBinaryProperty(c, UCHAR_WHITE_SPACE)) {
            first = std::min(first, offset);
            end = offset + bytes.size();
        }
        offset += bytes.size();
        return true;
    });
    if (first >= end) {
        return {};
    }
    return std::string(text.substr(first, end - first));
}

std::vector<std::string> splitAtWhitespace(std::string_view text) {
    std::vector<std::string> chunks;
    std::string current;
    forEachScalar(text, [&](UChar32 c, std::string_view bytes) {
        if (c >= 0 && u_hasBinaryProperty(c, UCHAR_WHITE_SPACE)) {
            // The test drops the empty chunks that leading or repeated whitespace would produce.
            if (!current.empty()) {
                chunks.push_back(std::move(current));
                // A moved-from string holds an unspecified value, so it is cleared before the next
                // chunk is gathered.
                current.clear();
            }
        } else {
            current.append(bytes);
        }
        return true;
    });
    // Text that does not end in whitespace leaves its last chunk here; without this step "a b"
    // would lose "b".
    if (!current.empty()) {
        chunks.push_back(std::move(current));
    }
    return chunks;
}

} // namespace vorlane::platform
