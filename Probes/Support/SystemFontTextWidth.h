// How wide a text draws in the application's font at its own size, as the settings window's
// label column measures its labels. Main thread, with the application made.
#pragma once

#include <string>

namespace vorlane::probes {

double systemFontTextWidth(const std::string& text);

} // namespace vorlane::probes
