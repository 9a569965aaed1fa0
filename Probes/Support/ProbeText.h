// Text that a probe prints from outside its own code (a window title, a file name, a variable's
// value): escaped so that it stays on its line and can never pass for a verdict line of its own.
#pragma once

#include <string>
#include <string_view>

namespace vorlane {

// The text with every control character written as an escape: "\n", "\r" and "\t" for those
// three, "\xHH" for the other C0 characters and DEL, and "\u0085", "\u2028", "\u2029" for the
// characters some readers take as line breaks. Everything else, backslashes included, is kept
// byte for byte.
std::string escapeProbeText(std::string_view text);

} // namespace vorlane
