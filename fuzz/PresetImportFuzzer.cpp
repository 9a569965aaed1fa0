// Feeds arbitrary bytes to the readers of stored and shared configurations. A reader may only
// refuse: any other exception, a crash or a hang is a finding. What the import accepts must
// also write and read back the same, since a configuration that loads but cannot be saved
// again would be lost at the next save.
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/PresetRefusal.h"
#include "Platform/Json/JsonWriter.h"
#include "fuzz/FuzzFinding.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

namespace {

using namespace vorlane;

using vorlane::fuzz::finding;

void importAndWriteBack(std::span<const std::uint8_t> bytes) {
    const UniformVersionPalette palette(SemanticVersion{1, 0, 0});
    PresetImport imported;
    try {
        imported = PresetEnvelopeIO::importPreset(bytes, palette);
    } catch (const PresetRefusal&) {
        return;
    }
    const auto written = PresetEnvelopeIO::exportPreset(imported.snapshot, imported.lockfile,
                                                        imported.meta, imported.carriedParts);
    PresetImport again;
    try {
        again = PresetEnvelopeIO::importPreset(written, palette);
    } catch (const PresetRefusal& refusal) {
        std::fprintf(stderr, "%s\n", refusal.what());
        finding("what was imported and written back is refused");
    }
    // Dropped legacy values are reported once, when the old file is read; the version drifts
    // stay, as the lockfile and the palette are the same.
    auto expected = imported;
    expected.warnings.clear();
    for (const auto& warning : imported.warnings) {
        if (!warning.is<PresetWarning::DroppedChrome>()) {
            expected.warnings.push_back(warning);
        }
    }
    if (!(again == expected)) {
        finding("what was imported reads back differently once written");
    }
}

void decodeOnly(std::span<const std::uint8_t> bytes) {
    try {
        const auto decoded = PresetEnvelopeIO::decodeEnvelope(bytes);
        // Whatever was decoded holds only values JSON can carry.
        (void)platform::dumpCompact(toJson(decoded.envelope));
    } catch (const PresetRefusal&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    importAndWriteBack(bytes);
    decodeOnly(bytes);
    return 0;
}
