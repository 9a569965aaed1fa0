// Feeds arbitrary bytes, as the index.theme of an icon theme any package or the user may install,
// to the index's reader and then to the lookup over a theme that index describes. Besides never
// crashing (no size or threshold sum overflows), every folder read lies inside the theme's, its
// numbers stay within bounds, and a lookup answers only a file inside the theme's folders or an
// unthemed icon, never one a folder name climbed out to. Each input's scratch folders are
// removed before the next.
#include "Platform/Icons/IconTheme.h"
#include "fuzz/FuzzFinding.h"
#include "tests/Support/ScratchFolder.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace {

namespace fs = std::filesystem;
using namespace vorlane::platform;

using vorlane::fuzz::finding;

bool inside(const fs::path& path, const fs::path& folder) {
    const auto relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

void touch(const fs::path& file) {
    std::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
    std::ofstream(file) << "icon";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto index = parseIconThemeIndex(text, "Fuzzed");
    if (!index) {
        return 0;
    }
    if (index->name != "Fuzzed") {
        finding("an index that renames its theme");
    }
    const fs::path theme = fs::path("/base") / "Fuzzed";
    for (const auto& directory : index->directories) {
        if (!inside(theme / directory.path, theme) || fs::path(directory.path).is_absolute()) {
            finding("a folder outside the theme's");
        }
        if (directory.size <= 0 || directory.scale <= 0 || directory.threshold < 0 ||
            directory.minSize <= 0 || directory.maxSize <= 0) {
            finding("a folder's numbers out of bounds");
        }
        for (const int wanted : {1, 16, 48, directory.size, INT_MAX}) {
            for (const int scale : {1, 2, directory.scale}) {
                const bool matches = directory.matchesSize(wanted, scale);
                const int distance = directory.sizeDistance(wanted, scale);
                if (distance < 0 ||
                    (matches && scale == directory.scale &&
                     directory.type == IconThemeDirectory::Type::fixed && distance != 0)) {
                    finding("a folder measured against a size it matches");
                }
            }
        }
    }
    // The lookup over a base folder holding the theme (its index and an icon in each folder
    // it names that lies inside), an unthemed icon, and one icon beside the base folder that a
    // climbing folder name would reach.
    const vorlane::test_support::ScratchFolder scratch("vorlane-fuzz-icon-theme");
    const fs::path base = scratch.path() / "icons";
    const fs::path themeFolder = base / "Fuzzed";
    touch(themeFolder / "index.theme");
    std::ofstream(themeFolder / "index.theme", std::ios::binary) << text;
    touch(base / "unthemed.png");
    touch(scratch.path() / "outside" / "wanted.png");
    touch(scratch.path() / "wanted.png");
    std::size_t made = 0;
    for (const auto& directory : index->directories) {
        if (made++ < 8 && directory.path.size() < 200) {
            touch(themeFolder / directory.path / "wanted.png");
        }
    }
    const IconThemeLookup lookup("Fuzzed", {base.string()});
    for (const int wanted : {1, 48, INT_MAX}) {
        if (const auto found = lookup.find("wanted", wanted)) {
            if (!inside(*found, themeFolder)) {
                finding("a lookup answered a file outside the theme's folders");
            }
        }
        if (const auto found = lookup.find("unthemed", wanted)) {
            if (!inside(*found, base)) {
                finding("a lookup answered an unthemed icon outside the base folder");
            }
        }
    }
    for (const auto& name : lookup.iconNames()) {
        if (name.name.empty()) {
            finding("an icon without a name listed");
        }
    }
    return 0;
}
