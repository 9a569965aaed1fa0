// Strict typed JSON reading: number rules, member lookup, case objects and bounded parsing.
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

namespace vorlane::platform {

namespace {

// Turns JSON text into a document and reads typed values out of it, throwing a DecodingError when
// either step fails. Parsing first bounds the nesting, then tries the fast in-place reader, and
// falls back to nlohmann whenever that reader gives up. Reading goes through a light cursor that
// holds a pointer into the document and the path to that value. Keyed reads look a member up, make
// a child cursor with a longer path, and leave the type and range checks to the child's own
// conversion. The document has to stay alive and unmoved while cursors point into it.
const char* const kNotValidJson = "The given data was not valid JSON.";

// nlohmann's parser is not recursive, but everything that walks a document afterwards is
// (dump, comparison, our own readers), so depth is bounded before parsing. Brackets inside
// strings do not count; escapes inside strings are skipped.
bool nestingWithinBound(std::string_view text, std::size_t bound) {
    // Counts the brackets open at this point. It says nothing about whether they match: "[}"
    // passes here and is refused by the parsing that follows.
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Steps over the escaped character, so the quote in \" does not end the string. A
                // backslash as the last byte moves i past the end, and the loop condition then
                // stops the scan.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            // The bound itself is allowed: with a bound of 512, the 512th open bracket passes and
            // the 513th returns false.
            if (++depth > bound) {
                return false;
            }
            break;
        case ']':
        case '}':
            // A stray closing bracket must not take the unsigned depth below zero, where it would
            // wrap to a huge value and fail the next opening bracket.
            if (depth > 0) {
                --depth;
            }
            break;
        default:
            break;
        }
    }
    return true;
}

// A reader of well-formed documents that builds the same document nlohmann's parser does,
// without its per-character token copies: a 4 MiB shared file spent most of its load there. It
// gives up (false) on anything it does not take exactly as nlohmann does, and nlohmann then reads
// the text: every error, and every rare form, is nlohmann's.
class DirectReader {
public:
    // Keeps bare pointers into the text and copies nothing, so the text must outlive the reader.
    explicit DirectReader(std::string_view text)
        : at_(text.data()), end_(text.data() + text.size()) {}

    // On false the document may already hold part of the content, so the caller has to replace it
    // and not use it. Empty or all-blank text also answers false.
    bool read(nlohmann::json& document) {
        skipSpace();
        // nlohmann skips a byte order mark; it is left to it.
        if (at_ == end_ || static_cast<unsigned char>(*at_) == 0xEF) {
            return false;
        }
        if (!value(document)) {
            return false;
        }
        skipSpace();
        // Anything after the one top-level value, such as the second number in "1 2", makes the
        // read fail.
        return at_ == end_;
    }

private:
    void skipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) {
            ++at_;
        }
    }

    bool literal(std::string_view word) {
        // The remaining length is compared first, so the view never reaches past the end of the
        // text.
        if (static_cast<std::size_t>(end_ - at_) < word.size() ||
            std::string_view(at_, word.size()) != word) {
            return false;
        }
        at_ += word.size();
        return true;
    }

    // Picks the kind of value from its first byte. Objects and arrays call back into this method,
    // so the stack grows with nesting; parse() checks the bound before it gets here.
    bool value(nlohmann::json& out) {
        if (at_ == end_) {
            return false;
        }
        switch (*at_) {
        case '{':
            return object(out);
        case '[':
            return array(out);
        case '"': {
            std::string text;
            if (!string(text)) {
                return false;
            }
            out = std::move(text);
            return true;
        }
        case 't':
            // The value is set before the word has been checked. That does no harm, because a
            // failed literal fails the whole read and the half-built document is replaced.
            out = true;
            return literal("true");
        case 'f':
            out = false;
            return literal("false");
        case 'n':
            out = nullptr;
            return literal("null");
        default:
            // Takes whatever byte is left, stray letters and closing brackets included; number()
            // refuses those that are neither a minus sign nor a digit.
            return number(out);
        }
    }

    bool object(nlohmann::json& out) {
        ++at_;
        out = nlohmann::json::object();
        skipSpace();
        // The empty object is accepted here and not inside the loop. After a comma the loop
        // insists on a key, which is how {"a":1,} is refused.
        if (at_ != end_ && *at_ == '}') {
            ++at_;
            return true;
        }
        while (true) {
            skipSpace();
            std::string key;
            // The order of these tests matters: string() steps over its first byte unseen, so the
            // end and the quote must be checked before it is called.
            if (at_ == end_ || *at_ != '"' || !string(key)) {
                return false;
            }
            skipSpace();
            if (at_ == end_ || *at_ != ':') {
                return false;
            }
            ++at_;
            skipSpace();
            // A repeated key keeps its last value, as nlohmann's does.
            nlohmann::json member;
            if (!value(member)) {
                return false;
            }
            // Indexing creates the member or overwrites an earlier one: {"a":1,"a":2} ends with a
            // = 2.
            out[std::move(key)] = std::move(member);
            if (const auto after = afterEntry('}'); after != After::more) {
                return after == After::closed;
            }
        }
    }

    bool array(nlohmann::json& out) {
        ++at_;
        out = nlohmann::json::array();
        skipSpace();
        // As with objects, an empty array is recognised only before the first element. In [1,] the
        // loop asks value() for an element at the bracket, and number() refuses it.
        if (at_ != end_ && *at_ == ']') {
            ++at_;
            return true;
        }
        while (true) {
            skipSpace();
            nlohmann::json element;
            if (!value(element)) {
                return false;
            }
            out.push_back(std::move(element));
            if (const auto after = afterEntry(']'); after != After::more) {
                return after == After::closed;
            }
        }
    }

    // What follows a member or an element: a comma and one more, the container's closing
    // bracket, or anything else, which no document has there.
    enum class After { more, closed, fault };
    // On more or closed the cursor has passed the comma or bracket. White space after a comma is
    // left for the loops, which skip it at the top of each round.
    After afterEntry(char close) {
        skipSpace();
        if (at_ != end_ && *at_ == ',') {
            ++at_;
            return After::more;
        }
        if (at_ != end_ && *at_ == close) {
            ++at_;
            return After::closed;
        }
        return After::fault;
    }

    // Four hexadecimal digits.
    bool hex4(std::uint32_t& code) {
        // One check covers the four unconditional reads in the loop below.
        if (end_ - at_ < 4) {
            return false;
        }
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *at_++;
            // Makes room for the next digit, most significant first: "00e9" goes through 0, 0, 0xE
            // and ends as 0xE9.
            code <<= 4;
            if (c >= '0' && c <= '9') {
                code |= static_cast<std::uint32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                code |= static_cast<std::uint32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                code |= static_cast<std::uint32_t>(c - 'A' + 10);
            } else {
                return false;
            }
        }
        return true;
    }

    // Writes a code point in one to four bytes, six bits to each continuation byte. For 0xE9 the
    // lead is 0xC0 | 3 = 0xC3 and the next byte 0x80 | 0x29 = 0xA9. Surrogates are not checked
    // here; string() has already paired or refused them.
    static void appendUtf8(std::string& out, std::uint32_t code) {
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }

    // The bytes of one well-formed UTF-8 sequence that starts with `lead` (RFC 3629, as
    // nlohmann checks it); 0 when it is not one.
    std::size_t sequenceLength(unsigned char lead) const {
        // Tests the byte at an offset from the cursor, answering false when the text ends before
        // it. Callers test offset 1 before 2 and 3, so a cut-off sequence stops at its first
        // missing byte.
        const auto continuation = [this](std::size_t offset, unsigned char low,
                                         unsigned char high) {
            if (end_ - at_ <= static_cast<std::ptrdiff_t>(offset)) {
                return false;
            }
            const auto byte = static_cast<unsigned char>(at_[offset]);
            return byte >= low && byte <= high;
        };
        if (lead >= 0xC2 && lead <= 0xDF) {
            return continuation(1, 0x80, 0xBF) ? 2 : 0;
        }
        // The second byte starts at 0xA0, since lower ones would spell a code point below 0x800 in
        // three bytes where two are enough.
        if (lead == 0xE0) {
            return continuation(1, 0xA0, 0xBF) && continuation(2, 0x80, 0xBF) ? 3 : 0;
        }
        if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
            return continuation(1, 0x80, 0xBF) && continuation(2, 0x80, 0xBF) ? 3 : 0;
        }
        // Stopping the second byte at 0x9F keeps out the surrogates, 0xD800 to 0xDFFF, which UTF-8
        // may not carry.
        if (lead == 0xED) {
            return continuation(1, 0x80, 0x9F) && continuation(2, 0x80, 0xBF) ? 3 : 0;
        }
        // A second byte below 0x90 would be an overlong form of a code point under 0x10000.
        if (lead == 0xF0) {
            return continuation(1, 0x90, 0xBF) && continuation(2, 0x80, 0xBF) &&
                           continuation(3, 0x80, 0xBF)
                       ? 4
                       : 0;
        }
        if (lead >= 0xF1 && lead <= 0xF3) {
            return continuation(1, 0x80, 0xBF) && continuation(2, 0x80, 0xBF) &&
                           continuation(3, 0x80, 0xBF)
                       ? 4
                       : 0;
        }
        // A second byte above 0x8F would pass 0x10FFFF, the last Unicode code point.
        if (lead == 0xF4) {
            return continuation(1, 0x80, 0x8F) && continuation(2, 0x80, 0xBF) &&
                           continuation(3, 0x80, 0xBF)
                       ? 4
                       : 0;
        }
        // Reached by bytes that cannot lead a sequence: bare continuation bytes, 0xC0, 0xC1, and
        // 0xF5 upwards.
        return 0;
    }

    // Expects the cursor on the opening quote, which it skips without looking, and leaves it just
    // after the closing one. The decoded text is appended to out, so callers pass an empty string.
    bool string(std::string& out) {
        ++at_;
        while (true) {
            // Plain bytes are taken a run at a time.
            const char* run = at_;
            while (at_ != end_) {
                const auto c = static_cast<unsigned char>(*at_);
                // The run ends at whatever needs a decision: the closing quote, an escape, a raw
                // control character, or a byte outside ASCII.
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) {
                    break;
                }
                ++at_;
            }
            out.append(run, static_cast<std::size_t>(at_ - run));
            // The text ran out before a closing quote. The check also protects the read of the
            // next byte.
            if (at_ == end_) {
                return false;
            }
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                ++at_;
                return true;
            }
            // Control characters are allowed in JSON strings only as escapes, so a raw newline or
            // tab fails.
            if (c < 0x20) {
                return false;
            }
            if (c >= 0x80) {
                const std::size_t length = sequenceLength(c);
                if (length == 0) {
                    return false;
                }
                // A checked sequence is copied as it stands, without decoding it to a code point
                // and back.
                out.append(at_, length);
                at_ += length;
                continue;
            }
            // An escape.
            ++at_;
            if (at_ == end_) {
                return false;
            }
            const char e = *at_++;
            switch (e) {
            case '"':
                out.push_back('"');
                break;
            case '\\':
                out.push_back('\\');
                break;
            case '/':
                out.push_back('/');
                break;
            case 'b':
                out.push_back('\b');
                break;
            case 'f':
                out.push_back('\f');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'u': {
                std::uint32_t code = 0;
                if (!hex4(code)) {
                    return false;
                }
                // A low surrogate means something only after a high one. The second half of a pair
                // is consumed below, so one met here stands alone.
                if (code >= 0xDC00 && code <= 0xDFFF) {
                    return false;
                }
                if (code >= 0xD800 && code <= 0xDBFF) {
                    std::uint32_t low = 0;
                    if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') {
                        return false;
                    }
                    at_ += 2;
                    if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) {
                        return false;
                    }
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                appendUtf8(out, code);
                break;
            }
            default:
                return false;
            }
        }
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // Walks the JSON number grammar first and converts afterwards, because from_chars accepts
    // forms that JSON does not, such as leading zeros. The caller guarantees that there is a byte
    // at the cursor.
    bool number(nlohmann::json& out) {
        const char* start = at_;
        const bool negative = *at_ == '-';
        if (negative) {
            ++at_;
        }
        if (at_ == end_ || !isDigit(*at_)) {
            return false;
        }
        // A leading zero stands alone. In "01" the cursor stops at the 1, and the check for what
        // follows a value then refuses the text.
        if (*at_ == '0') {
            ++at_;
        } else {
            while (at_ != end_ && isDigit(*at_)) {
                ++at_;
            }
        }
        // Stays true only without a fraction and an exponent, so 2.0 and 2e0 are stored as doubles
        // and 2 as an integer.
        bool whole = true;
        if (at_ != end_ && *at_ == '.') {
            whole = false;
            ++at_;
            if (at_ == end_ || !isDigit(*at_)) {
                return false;
            }
            while (at_ != end_ && isDigit(*at_)) {
                ++at_;
            }
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            whole = false;
            ++at_;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-')) {
                ++at_;
            }
            if (at_ == end_ || !isDigit(*at_)) {
                return false;
            }
            while (at_ != end_ && isDigit(*at_)) {
                ++at_;
            }
        }
        // A whole number beyond the integers, a number beyond the doubles or below their
        // smallest, is left to nlohmann.
        if (whole && negative) {
            std::int64_t value = 0;
            const auto [end, error] = std::from_chars(start, at_, value);
            if (error != std::errc{} || end != at_) {
                return false;
            }
            out = value;
            return true;
        }
        if (whole) {
            std::uint64_t value = 0;
            const auto [end, error] = std::from_chars(start, at_, value);
            if (error != std::errc{} || end != at_) {
                return false;
            }
            out = value;
            return true;
        }
        double value = 0;
        const auto [end, error] = std::from_chars(start, at_, value);
        // Conversion has to end exactly where the grammar walk ended; a different end means the
        // two disagree about the number, and nlohmann gets the text.
        if (error != std::errc{} || end != at_ || !std::isfinite(value)) {
            return false;
        }
        out = value;
        return true;
    }

    // The next unread byte, shared by all the parsing methods. They advance it and do not rewind
    // on failure, so after a false its position means nothing and the reader is finished.
    const char* at_;
    const char* end_;
};

// Supplies the "but found ..." part of mismatch messages. The three ways a number can be stored
// share one wording, as the difference does not show in the JSON type.
const char* describeType(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::object:
        return "a dictionary";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::boolean:
        return "a bool";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
        return "a number";
    case nlohmann::json::value_t::binary:
        return "binary data";
    case nlohmann::json::value_t::discarded:
        return "a discarded value";
    }
    return "an unknown value";
}

// Spells out NaN and the infinities because dump() would write them as null, which would make the
// error message misleading.
std::string numberText(const nlohmann::json& value) {
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::isnan(d)) {
            return "nan";
        }
        if (std::isinf(d)) {
            return d < 0 ? "-inf" : "inf";
        }
    }
    return value.dump();
}

// 2^63 and 2^64 are exact doubles; whole doubles in [-2^63, 2^63) convert to int64 exactly.
constexpr double kTwoTo63 = 9223372036854775808.0;
// Used as an exclusive limit. The largest uint64 has no exact double and would round up to this
// very value, so a test against that maximum would let 2^64 through to an undefined cast.
constexpr double kTwoTo64 = 18446744073709551616.0;

// The finite test is needed because an infinity equals its own truncation. 2.0 and -0.0 are whole,
// 1.5 is not.
bool isWhole(double d) {
    return std::isfinite(d) && std::trunc(d) == d;
}

} // namespace

nlohmann::json JsonReader::parse(std::string_view text) {
    // Has to come first: DirectReader recurses once per level, and this is what limits its stack.
    if (!nestingWithinBound(text, maximumNesting)) {
        throw DecodingError::dataCorrupted({}, kNotValidJson);
    }
    nlohmann::json document;
    // A false here is not yet an error. The parse below assigns a fresh result over whatever was
    // partly built.
    if (DirectReader(text).read(document)) {
        return document;
    }
    try {
        // With exceptions switched off, a syntax error comes back as a discarded value, tested
        // below. The catch gives anything the library still throws the same DecodingError.
        document = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    } catch (const nlohmann::json::exception&) {
        throw DecodingError::dataCorrupted({}, kNotValidJson);
    }
    if (document.is_discarded()) {
        throw DecodingError::dataCorrupted({}, kNotValidJson);
    }
    return document;
}

// Views the bytes as characters without copying them; the view is needed only during the call.
nlohmann::json JsonReader::parse(std::span<const std::uint8_t> bytes) {
    return parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void JsonReader::read(std::span<const std::uint8_t> bytes,
                      const std::function<void(const JsonReader&)>& read) {
    // The document lives in this frame, so neither the reader nor any child made from it may be
    // kept once the callback returns. Values meant to last must be copied out.
    const nlohmann::json document = parse(bytes);
    read(JsonReader(document));
}

// Stores the address of the value, not a copy, which keeps child readers cheap apart from their
// paths.
JsonReader::JsonReader(const nlohmann::json& value, CodingPath codingPath)
    : value_(&value), codingPath_(std::move(codingPath)) {}

// Builds the error and leaves the throw to the caller. Null is sent to missing(), so conversions
// can call this for any wrong type and still report null as valueNotFound.
DecodingError JsonReader::mismatch(std::string_view expectedType) const {
    if (value_->is_null()) {
        return missing(expectedType);
    }
    return DecodingError::typeMismatch(std::string(expectedType), codingPath_,
                                       "Expected to decode " + std::string(expectedType) +
                                           " but found " + describeType(*value_) + " instead.");
}

DecodingError JsonReader::missing(std::string_view expectedType) const {
    return DecodingError::valueNotFound(std::string(expectedType), codingPath_,
                                        "Expected " + std::string(expectedType) +
                                            " value but found null instead.");
}

// For numbers of the right JSON type but the wrong value: reading 1.5 as an integer gives "Parsed
// JSON number <1.5> does not fit in Int."
DecodingError JsonReader::doesNotFit(std::string_view typeName) const {
    return DecodingError::dataCorrupted(codingPath_, "Parsed JSON number <" + numberText(*value_) +
                                                         "> does not fit in " +
                                                         std::string(typeName) + ".");
}

DecodingError JsonReader::dataCorruptedError(std::string description) const {
    return DecodingError::dataCorrupted(codingPath_, std::move(description));
}

// Unlike mismatch(), this uses the caller's description as given and stays a typeMismatch even
// when the value is null.
DecodingError JsonReader::typeMismatchError(std::string expectedType,
                                            std::string description) const {
    return DecodingError::typeMismatch(std::move(expectedType), codingPath_,
                                       std::move(description));
}

bool JsonReader::isNull() const {
    return value_->is_null();
}

std::string JsonReader::asString() const {
    if (!value_->is_string()) {
        throw mismatch("String");
    }
    // Borrows the stored string and copies it into the result, which therefore does not depend on
    // the document.
    return value_->get_ref<const std::string&>();
}

bool JsonReader::asBool() const {
    if (!value_->is_boolean()) {
        throw mismatch("Bool");
    }
    return value_->get<bool>();
}

// Handles all three stored forms of a number, since the parser keeps 5 as unsigned, -5 as signed
// and 5.0 as a double.
std::int64_t JsonReader::asInt64() const {
    switch (value_->type()) {
    case nlohmann::json::value_t::number_integer:
        return value_->get<std::int64_t>();
    case nlohmann::json::value_t::number_unsigned: {
        const auto u = value_->get<std::uint64_t>();
        // Compared as unsigned, before the cast: 9223372036854775807 passes and
        // 9223372036854775808 is refused instead of turning negative.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            throw doesNotFit("Int");
        }
        return static_cast<std::int64_t>(u);
    }
    case nlohmann::json::value_t::number_float: {
        const double d = value_->get<double>();
        // The range is tested before the cast because converting an out-of-range double to an
        // integer is undefined. The lower limit is included and the upper one is not: -2^63 fits,
        // 2^63 does not.
        if (!isWhole(d) || d < -kTwoTo63 || d >= kTwoTo63) {
            throw doesNotFit("Int");
        }
        return static_cast<std::int64_t>(d);
    }
    default:
        throw mismatch("Int");
    }
}

std::uint64_t JsonReader::asUInt64() const {
    switch (value_->type()) {
    case nlohmann::json::value_t::number_unsigned:
        return value_->get<std::uint64_t>();
    case nlohmann::json::value_t::number_integer: {
        const auto i = value_->get<std::int64_t>();
        // Without this test the cast would turn -1 into the largest uint64.
        if (i < 0) {
            throw doesNotFit("UInt");
        }
        return static_cast<std::uint64_t>(i);
    }
    case nlohmann::json::value_t::number_float: {
        const double d = value_->get<double>();
        // Negative zero passes, as it is not less than 0, and reads as 0.
        if (!isWhole(d) || d < 0 || d >= kTwoTo64) {
            throw doesNotFit("UInt");
        }
        return static_cast<std::uint64_t>(d);
    }
    default:
        throw mismatch("UInt");
    }
}

double JsonReader::asDouble() const {
    switch (value_->type()) {
    case nlohmann::json::value_t::number_integer:
        // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992. This is
        // accepted without an error.
        return static_cast<double>(value_->get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned:
        return static_cast<double>(value_->get<std::uint64_t>());
    case nlohmann::json::value_t::number_float: {
        // Parsed text never holds these, but a document built in memory may.
        const double d = value_->get<double>();
        if (!std::isfinite(d)) {
            throw doesNotFit("Double");
        }
        return d;
    }
    default:
        throw mismatch("Double");
    }
}

// Serves mostly as a guard: the member reads call it for its throw and ignore the returned
// reference.
const JsonReader& JsonReader::asObject() const {
    if (!value_->is_object()) {
        throw mismatch("Dictionary");
    }
    return *this;
}

std::vector<JsonReader> JsonReader::asArray() const {
    if (!value_->is_array()) {
        throw mismatch("Array");
    }
    std::vector<JsonReader> elements;
    elements.reserve(value_->size());
    std::size_t index = 0;
    for (const auto& element : *value_) {
        // The index goes into the element's path, so a later failure names the exact element. The
        // readers point into this document's array.
        elements.emplace_back(element, appendIndex(codingPath_, index));
        ++index;
    }
    return elements;
}

const nlohmann::json* JsonReader::find(std::string_view key) const {
    // nlohmann's find answers end() for a value that is not an object, so without this check a
    // wrong type would look like an absent member.
    asObject();
    const auto it = value_->find(key);
    // A null pointer means absent. A member holding JSON null gives a valid pointer to a null
    // value, and has() and member() rely on that difference.
    return it == value_->end() ? nullptr : &*it;
}

JsonReader JsonReader::child(std::string_view key, const nlohmann::json& value) const {
    return JsonReader(value, appendKey(codingPath_, std::string(key)));
}

bool JsonReader::has(std::string_view key) const {
    return find(key) != nullptr;
}

std::vector<std::string> JsonReader::keys() const {
    asObject();
    std::vector<std::string> names;
    names.reserve(value_->size());
    // The names come in the object's own order, which for nlohmann::json is sorted by key and not
    // the order in the text.
    for (const auto& item : value_->items()) {
        names.push_back(item.key());
    }
    return names;
}

std::vector<std::pair<std::string, JsonReader>> JsonReader::members() const {
    asObject();
    std::vector<std::pair<std::string, JsonReader>> result;
    result.reserve(value_->size());
    for (const auto& item : value_->items()) {
        // The key is copied into the pair, while the child reader keeps pointing at the value
        // inside the document.
        result.emplace_back(item.key(), child(item.key(), item.value()));
    }
    return result;
}

JsonReader JsonReader::member(std::string_view key) const {
    const nlohmann::json* value = find(key);
    // Absence is reported here, but a null member passes through, so the conversion that follows
    // reports it as valueNotFound at the same path.
    if (value == nullptr) {
        throw DecodingError::keyNotFound(appendKey(codingPath_, std::string(key)),
                                         "No value associated with key \"" + std::string(key) +
                                             "\".");
    }
    return child(key, *value);
}

std::optional<JsonReader> JsonReader::optionalMember(std::string_view key) const {
    const nlohmann::json* value = find(key);
    // Absent and null are folded together here for all the optional reads; any other value goes on
    // to their strict conversions.
    if (value == nullptr || value->is_null()) {
        return std::nullopt;
    }
    return child(key, *value);
}

// This and the keyed reads after it pair member() with one conversion, so a wrong type is reported
// at the member's path and not at the object's.
std::string JsonReader::string(std::string_view key) const {
    return member(key).asString();
}
bool JsonReader::boolean(std::string_view key) const {
    return member(key).asBool();
}
std::int64_t JsonReader::int64(std::string_view key) const {
    return member(key).asInt64();
}
std::uint64_t JsonReader::uint64(std::string_view key) const {
    return member(key).asUInt64();
}
double JsonReader::number(std::string_view key) const {
    return member(key).asDouble();
}

JsonReader JsonReader::object(std::string_view key) const {
    JsonReader value = member(key);
    // Checked now, so that a wrong type fails at this read and not later, when the first member is
    // looked up.
    value.asObject();
    return value;
}

std::vector<JsonReader> JsonReader::array(std::string_view key) const {
    return member(key).asArray();
}

std::optional<std::string> JsonReader::optionalString(std::string_view key) const {
    // Only an absent or null member is forgiven. A number here still throws typeMismatch, as in
    // the other optional reads.
    if (auto value = optionalMember(key)) {
        return value->asString();
    }
    return std::nullopt;
}

std::optional<bool> JsonReader::optionalBoolean(std::string_view key) const {
    if (auto value = optionalMember(key)) {
        return value->asBool();
    }
    return std::nullopt;
}

std::optional<std::int64_t> JsonReader::optionalInt64(std::string_view key) const {
    if (auto value = optionalMember(key)) {
        return value->asInt64();
    }
    return std::nullopt;
}

std::optional<std::uint64_t> JsonReader::optionalUInt64(std::string_view key) const {
    if (auto value = optionalMember(key)) {
        return value->asUInt64();
    }
    return std::nullopt;
}

std::optional<double> JsonReader::optionalNumber(std::string_view key) const {
    if (auto value = optionalMember(key)) {
        return value->asDouble();
    }
    return std::nullopt;
}

std::optional<JsonReader> JsonReader::optionalObject(std::string_view key) const {
    auto value = optionalMember(key);
    // An empty optional skips the check and is returned as it is.
    if (value) {
        value->asObject();
    }
    return value;
}

std::optional<std::vector<JsonReader>> JsonReader::optionalArray(std::string_view key) const {
    if (auto value = optionalMember(key)) {
        return value->asArray();
    }
    return std::nullopt;
}

// Looks up each known name and does not walk the object, so unknown members are ignored: with
// cases "a" and "b", {"a":{},"x":1} selects "a", while {"a":{},"b":{}} counts two and fails. A
// name listed twice would also count twice, so the names must be distinct.
JsonReader::Case JsonReader::readCase(std::string_view typeName,
                                      std::span<const std::string_view> caseNames) const {
    asObject();
    std::size_t found = 0;
    std::size_t foundIndex = 0;
    const nlohmann::json* payload = nullptr;
    for (std::size_t i = 0; i < caseNames.size(); ++i) {
        const auto it = value_->find(caseNames[i]);
        if (it == value_->end()) {
            continue;
        }
        ++found;
        foundIndex = i;
        payload = &*it;
    }
    // Also protects the dereference below: payload is null when nothing was found, and exactly one
    // match leaves it and foundIndex set together.
    if (found != 1) {
        throw DecodingError::typeMismatch(std::string(typeName), codingPath_,
                                          "Invalid number of keys found, expected one.");
    }
    JsonReader payloadReader = child(caseNames[foundIndex], *payload);
    // The path already includes the case name, so a payload that is null or not an object is
    // reported under that name.
    payloadReader.asObject();
    return Case{foundIndex, std::string(caseNames[foundIndex]), std::move(payloadReader)};
}

JsonReader::Case JsonReader::readCase(std::string_view typeName,
                                      std::initializer_list<std::string_view> caseNames) const {
    // Wraps the list without copying it. The list's storage lasts for the whole call, and the
    // result holds its own copy of the name.
    return readCase(typeName,
                    std::span<const std::string_view>(caseNames.begin(), caseNames.size()));
}

} // namespace vorlane::platform
