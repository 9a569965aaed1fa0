// Readings the shared configuration checks take of their fixture bar and its files: a file's
// bytes, the parts the bar offers now, the live value table, and a file's review as the load
// door would show it.
#pragma once

#include "Hosting/SharedConfiguration/SharedConfigImportReview.h"
#include "Hosting/SharedConfiguration/SharedConfigPart.h"
#include "Probes/SharedConfig/PartialImportHelpers.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace vorlane {
class BarController;
}

namespace vorlane::probes {

// The file's bytes; empty when it cannot be read.
std::vector<std::uint8_t> readOrEmpty(const std::filesystem::path& file);

// The parts the bar's settings destinations make up at this moment.
std::vector<SharedConfigPart> partsNow(const BarController& bar);

// The live configuration's value table; empty without one.
SettingsValueTexts liveValues(const BarController& bar);

// The review of a file's bytes over this bar; none when the reader refuses them.
std::optional<SharedConfigImportReview> reviewOf(const BarController& bar,
                                                 const std::vector<std::uint8_t>& bytes);

} // namespace vorlane::probes
