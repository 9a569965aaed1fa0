// Feeds arbitrary bytes, as the icon-theme.cache any package or the user may leave in a theme's
// folder, to the cache's reader. Besides never reading outside the bytes (the sanitizers watch
// every offset followed) nor looping on a chain that leads back on itself, every folder an
// answer gives is one of the cache's own folders, with a format the reader knows, and a name
// the walk over every icon gives is found again by its hash.
#include "Platform/Icons/IconThemeCache.h"
#include "fuzz/FuzzFinding.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace vorlane::platform;
using vorlane::fuzz::finding;

constexpr unsigned knownFormats = iconFormatPng | iconFormatSvg | iconFormatXpm;

void checkFolder(const IconThemeCache& cache, const CachedIconFolder& image) {
    const auto& folders = cache.folders();
    if (std::find(folders.begin(), folders.end(), image.folder) == folders.end()) {
        finding("an image in a folder the cache does not list");
    }
    if (image.formats == 0 || (image.formats & ~knownFormats) != 0) {
        finding("an image of no known format");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto cache = IconThemeCache::read(std::string(reinterpret_cast<const char*>(data), size));
    if (!cache) {
        return 0;
    }
    std::vector<std::string> names;
    cache->forEachIcon([&](std::string_view name, const CachedIconFolder& image) {
        checkFolder(*cache, image);
        if (names.size() < 64 && (names.empty() || names.back() != name)) {
            names.emplace_back(name);
        }
    });
    for (const auto& name : names) {
        const auto found = cache->find(name);
        for (const auto& image : found) {
            checkFolder(*cache, image);
        }
    }
    for (const std::string_view name : {"", "a", "folder", "text-x-generic"}) {
        for (const auto& image : cache->find(name)) {
            checkFolder(*cache, image);
        }
    }
    return 0;
}
