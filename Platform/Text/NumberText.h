// Numbers as text: the one place doubles and integers are written and read, independent of the
// process locale (Qt sets it from the environment, and a comma-decimal locale must not leak in).
// Code that turns numbers into text or back goes through here rather than strtod, stod, atof,
// printf-style formatting or streams, which all follow the process locale.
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

// Fixed-point text with exactly `decimals` digits after the point (none, and no point, for
// zero), as printf's "%.*f" writes it in the C locale: rounded to nearest, ties to even on the
// exact binary value ("2.50" for 2.5 with 2, "0.1" for 0.05 with 1, "-0.0" for -0.04 with 1).
// A negative count counts as zero, and counts beyond kMostDecimals as kMostDecimals (where the
// exact digits of every double have ended). For displays and logs; stored numbers use
// formatDouble. "inf", "-inf" and "nan" for values that are not finite.
constexpr int kMostDecimals = 1074;
std::string formatFixed(double value, int decimals);

// Text with `precision` significant digits, as printf's "%.*g" writes it in the C locale:
// scientific notation when the exponent is below -4 or at least the precision, fixed otherwise,
// trailing zeros and a trailing point removed ("0.1", "1e+06", "1.5e-05", "123457" for
// 123456.7 with 6). A precision below one counts as one, and beyond kMostDecimals as
// kMostDecimals. "inf", "-inf" and "nan" for values that are not finite.
std::string formatGeneral(double value, int precision);

// Reads a double in the C locale's form. The whole text must be a number as std::from_chars reads
// it in its general format: an optional '-', decimal digits with an optional '.', an optional
// exponent, or "inf"/"infinity"/"nan" in any letter case. Nothing else is accepted: no leading
// '+', no blanks, no hexadecimal, no trailing characters, and no value outside the range of a
// double (including decimal text that underflows to zero).
std::optional<double> parseDouble(std::string_view text);

// Reads a double as C's strtod does in the C locale, for values whose syntax is C's rather than
// that of the stored formats (a settings control's stored text): the whole text must be one
// literal, with an optional sign ('+' too), decimal or hexadecimal ("0x1p-2") digits, or the
// words "inf", "infinity" and "nan" in any letter case; no blank before or after, and no NUL
// inside. Magnitudes beyond the range of a double read as infinity, and those too small as zero
// or the nearest subnormal. Every other reader uses parseDouble.
std::optional<double> parseCFloatingPoint(std::string_view text);

// Reads a decimal 64-bit signed integer: an optional '-' and digits, the whole text, nothing else.
// A value outside the range of int64_t gives no result.
std::optional<std::int64_t> parseInt64(std::string_view text);

} // namespace vorlane::platform
