// Numbers as text: the one place doubles and integers are written and read, independent of the
// process locale (Qt sets it from the environment, and a comma-decimal locale must not leak in).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::platform {

// The shortest decimal text that reads back as the same double, always with a fractional part or
// an exponent so that a double never looks like an integer:
//   - fixed notation for 0 and for 1e-4 <= |x| < 2^53, with ".0" on whole numbers
//     ("1.0", "100000.0", "0.1", "0.0001", "-0.0", "9007199254740991.0");
//   - otherwise scientific notation with the shortest digits and a signed exponent of at least
//     two digits ("1e-05", "9.007199254740994e+15", "1e+300", "5e-324");
//   - "inf", "-inf" and "nan" (whatever the sign of the NaN) for values that are not finite.
std::string formatDouble(double value);

// Reads a double in the C locale's form. The whole text must be a number as std::from_chars reads
// it in its general format: an optional '-', decimal digits with an optional '.', an optional
// exponent, or "inf"/"infinity"/"nan" in any letter case. Nothing else is accepted: no leading
// '+', no blanks, no hexadecimal, no trailing characters, and no value outside the range of a
// double (including decimal text that underflows to zero).
std::optional<double> parseDouble(std::string_view text);

// Reads a decimal 64-bit signed integer: an optional '-' and digits, the whole text, nothing else.
// A value outside the range of int64_t gives no result.
std::optional<std::int64_t> parseInt64(std::string_view text);

} // namespace vorlane::platform
