// The shared configuration checks' readings of their fixture bar.
#include "Probes/SharedConfig/SharedConfigBarReadings.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Hosting/SharedConfiguration/SharedConfigDeclaredBags.h"
#include "Hosting/SharedConfiguration/SharedConfigPartCatalog.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Platform/Storage/AtomicFile.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarReadings.h"

namespace vorlane::probes {

// Turns a fixture bar or a file's bytes into plain values the checks can compare. The bar is taken
// as const throughout, and an unreadable file, a missing live configuration or refused bytes come
// back as an empty value.
std::vector<std::uint8_t> readOrEmpty(const std::filesystem::path& file) {
    auto bytes = platform::readFile(file);
    return bytes ? std::move(*bytes) : std::vector<std::uint8_t>{};
}

std::vector<SharedConfigPart> partsNow(const BarController& bar) {
    return SharedConfigPartCatalog::parts(inspection::settingsDestinations(bar));
}

SettingsValueTexts liveValues(const BarController& bar) {
    const auto live = inspection::liveConfiguration(bar);
    return live ? inspection::configurationValueTexts(*live) : SettingsValueTexts{};
}

std::optional<SharedConfigImportReview> reviewOf(const BarController& bar,
                                                 const std::vector<std::uint8_t>& bytes) {
    try {
        // Importing decodes the bytes against the bundled palette and applies nothing to the bar.
        // The review call sits inside the try as well, so a std::exception from it gives the same
        // nullopt as refused bytes.
        const auto imported = PresetEnvelopeIO::importPreset(bytes, BundledPalette());
        return inspection::configurationFileReview(bar,
                                                   SharedConfigDeclaredBags::reading(imported));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace vorlane::probes
