// Kept icon pictures: one file per icon file and size, named by a hash of the two and holding
// the whole key (the file as it is now), so an entry is believed only for the file it was drawn
// from, unchanged.
#include "Platform/UI/IconPictureStore.h"

#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/SupportDirectory.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace vorlane::platform {

namespace {

constexpr std::string_view magic = "VLIP1\n";
constexpr std::string_view entrySuffix = ".picture";
// No icon the bar draws comes near this; anything larger is not kept (and not believed).
constexpr int largestSide = 2048;

// Names the icon file as it is now: its identity, change time and length, with the size drawn.
std::optional<std::string> keyOf(const std::string& iconFile, int side) {
    struct stat info {};
    if (iconFile.empty() || side < 0 || side > largestSide ||
        ::stat(iconFile.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    std::string key = iconFile;
    for (const auto value : {std::int64_t(side), std::int64_t(info.st_dev),
                             std::int64_t(info.st_ino), std::int64_t(info.st_mtim.tv_sec),
                             std::int64_t(info.st_mtim.tv_nsec), std::int64_t(info.st_size)}) {
        key += '\n';
        key += std::to_string(value);
    }
    return key;
}

// Names a picture drawn from a document the program holds (its own artwork) rather than a file:
// the document itself, with the size drawn; another document is another picture.
std::optional<std::string> documentKeyOf(const std::string& document, int side) {
    if (document.empty() || side <= 0 || side > largestSide) {
        return std::nullopt;
    }
    return "document\n" + document + "\n" + std::to_string(side);
}

// Named by the file and size alone, so the entry for a changed file replaces the one before.
std::filesystem::path entryFor(const std::filesystem::path& folder, const std::string& iconFile,
                               int side) {
    // FNV-1a: stable from one build to the next, so a new build still finds the old entries.
    std::uint64_t hash = 1469598103934665603ULL;
    for (const char c : iconFile + '\n' + std::to_string(side)) {
        hash = (hash ^ std::uint8_t(c)) * 1099511628211ULL;
    }
    std::array<char, 17> name{};
    std::snprintf(name.data(), name.size(), "%016llx", static_cast<unsigned long long>(hash));
    return folder / (std::string(name.data()) + std::string(entrySuffix));
}

void appendWord(std::vector<std::uint8_t>& bytes, std::uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(std::uint8_t(word >> shift));
    }
}

std::optional<std::uint32_t> wordAt(const std::vector<std::uint8_t>& bytes, std::size_t& at) {
    if (at > bytes.size() || bytes.size() - at < 4) {
        return std::nullopt;
    }
    std::uint32_t word = 0;
    for (int index = 0; index < 4; ++index) {
        word |= std::uint32_t(bytes[at + index]) << (8 * index);
    }
    at += 4;
    return word;
}

// Past the capacity, the entries changed longest ago go until a quarter of the room is free.
void prune(const std::filesystem::path& folder, std::size_t capacity) {
    std::error_code error;
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> entries;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().extension() == entrySuffix) {
            std::error_code timeError;
            const auto changed = it->last_write_time(timeError);
            entries.emplace_back(timeError ? std::filesystem::file_time_type::min() : changed,
                                 it->path());
        }
    }
    if (entries.size() <= capacity) {
        return;
    }
    std::sort(entries.begin(), entries.end());
    const std::size_t keepCount = capacity - capacity / 4;
    for (std::size_t index = 0; index + keepCount < entries.size(); ++index) {
        std::filesystem::remove(entries[index].second, error);
    }
}

// The entry's picture when it holds one for exactly this key.
std::optional<Bitmap> readEntry(const std::filesystem::path& entry, const std::string& key) {
    std::optional<std::vector<std::uint8_t>> bytes;
    try {
        const std::size_t largest =
            magic.size() + 12 + key.size() + std::size_t(largestSide) * largestSide * 4;
        bytes = readRegularFile(entry, largest, SymbolicLinks::refuse);
    } catch (...) {
        return std::nullopt;
    }
    if (!bytes || bytes->size() < magic.size() ||
        std::memcmp(bytes->data(), magic.data(), magic.size()) != 0) {
        return std::nullopt;
    }
    std::size_t at = magic.size();
    const auto keyLength = wordAt(*bytes, at);
    if (!keyLength || bytes->size() - at < *keyLength ||
        std::string_view(reinterpret_cast<const char*>(bytes->data() + at), *keyLength) != key) {
        return std::nullopt;
    }
    at += *keyLength;
    const auto width = wordAt(*bytes, at);
    const auto height = wordAt(*bytes, at);
    if (!width || !height || *width == 0 || *height == 0 || *width > std::uint32_t(largestSide) ||
        *height > std::uint32_t(largestSide) ||
        bytes->size() - at != std::size_t(*width) * *height * 4) {
        return std::nullopt;
    }
    Bitmap picture = Bitmap::blank(int(*width), int(*height), 1.0);
    for (auto& pixel : picture.pixels) {
        pixel = *wordAt(*bytes, at);
    }
    return picture;
}

// Written as one step and not synced: readers see the old entry or the new, and one lost with a
// crash is drawn again. Once one is written, a full folder lets its oldest go.
void keepEntry(const std::filesystem::path& folder, std::size_t capacity,
               const std::filesystem::path& entry, const std::string& key, const Bitmap& picture) {
    if (picture.isEmpty() || picture.width > largestSide || picture.height > largestSide ||
        picture.pixels.size() != std::size_t(picture.width) * picture.height) {
        return;
    }
    std::vector<std::uint8_t> bytes(magic.begin(), magic.end());
    bytes.reserve(magic.size() + 12 + key.size() + picture.pixels.size() * 4);
    appendWord(bytes, std::uint32_t(key.size()));
    bytes.insert(bytes.end(), key.begin(), key.end());
    appendWord(bytes, std::uint32_t(picture.width));
    appendWord(bytes, std::uint32_t(picture.height));
    for (const auto pixel : picture.pixels) {
        appendWord(bytes, pixel);
    }
    try {
        ensureDirectory(folder);
        writeFileAtomically(entry, bytes, {}, AtomicWriteDurability::unsynced);
    } catch (...) {
        return;
    }
    prune(folder, capacity);
}

} // namespace

IconPictureStore::IconPictureStore(std::filesystem::path folder, std::size_t capacity)
    : folder_(std::move(folder)), capacity_(std::max<std::size_t>(capacity, 1)) {}

std::optional<Bitmap> IconPictureStore::find(const std::string& iconFile, int side) const {
    const auto key = keyOf(iconFile, side);
    return key ? readEntry(entryFor(folder_, iconFile, side), *key) : std::nullopt;
}

void IconPictureStore::keep(const std::string& iconFile, int side, const Bitmap& picture) const {
    if (const auto key = keyOf(iconFile, side)) {
        keepEntry(folder_, capacity_, entryFor(folder_, iconFile, side), *key, picture);
    }
}

std::optional<Bitmap>
IconPictureStore::keptOrDrawn(const std::string& iconFile, int side,
                              const std::function<std::optional<Bitmap>()>& draw) const {
    // The file as it was before it was read: one that changes while it is drawn is then drawn
    // again next time, rather than its old picture kept as the new file's.
    return keptOrDrawnUnder(keyOf(iconFile, side), iconFile, side, draw);
}

std::optional<Bitmap>
IconPictureStore::keptOrDrawnDocument(const std::string& document, int side,
                                      const std::function<std::optional<Bitmap>()>& draw) const {
    // No file path begins with a line break, so no icon file's entry shares this name.
    return keptOrDrawnUnder(documentKeyOf(document, side), "\n" + document, side, draw);
}

std::optional<Bitmap>
IconPictureStore::keptOrDrawnUnder(const std::optional<std::string>& key, const std::string& named,
                                   int side,
                                   const std::function<std::optional<Bitmap>()>& draw) const {
    if (!key) {
        return draw();
    }
    const auto entry = entryFor(folder_, named, side);
    if (auto kept = readEntry(entry, *key)) {
        return kept;
    }
    auto drawn = draw();
    if (drawn) {
        keepEntry(folder_, capacity_, entry, *key, *drawn);
    }
    return drawn;
}

} // namespace vorlane::platform
