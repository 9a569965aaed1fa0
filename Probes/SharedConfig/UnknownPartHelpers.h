// What the check of a part this computer lacks reads from the files it writes and loads: the
// text a file stores for one setting of one extension's bag, whether every review line carries a
// note, whether a section's labels start with its shipped rows and the size a picture's bytes
// give. Pure: no bar, no store.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

// The text a configuration file (a package read through its configuration entry) stores for
// `key` in the bag of `extensionID` ("config" -> "extensionSettings" -> the entry whose "id" is
// the extension -> "settings" -> "values" -> the key), its case's payload: a stored
// `{"string":{"_0":"sent"}}` reads "sent", `{"int":{"_0":1}}` "1". None when the file, the bag
// or the key is missing, or the value is not a case object.
std::optional<std::string> storedBagValue(std::span<const std::uint8_t> bytes,
                                          std::string_view extensionID, std::string_view key);

// Whether every line contains `note` (true for no line).
bool everyLineCarries(const std::vector<std::string>& lines, std::string_view note);

// Whether there are at least as many labels as shipped texts and each label starts with the
// shipped text at its position.
bool labelsStartWithShippedTexts(const std::vector<std::string>& labels,
                                 const std::vector<std::string>& shipped);

struct PictureSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const PictureSize&) const = default;
};
// The width and height a PNG's header gives; none for bytes that do not start with a PNG
// signature and its header chunk.
std::optional<PictureSize> pngPictureSize(std::span<const std::uint8_t> bytes);

} // namespace vorlane::probes
