// Feeds arbitrary bytes, as a damaged store file (cut short, broken anywhere, or planted), to the
// reader that keeps what a damaged JSON document still holds; it builds the document while it
// reads, holding pointers into it as it grows. Besides never crashing, a document that reads
// whole within the nesting bound is kept whole and unchanged, where the damage was met is a path
// of members of what was kept, and what was kept reads back whole as itself.
#include "Platform/Json/JsonReader.h"
#include "Platform/Json/JsonSalvage.h"
#include "fuzz/FuzzFinding.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace {

using nlohmann::json;
using namespace vorlane::platform;

using vorlane::fuzz::finding;

// How deep containers nest in the value, the value itself one level when it is a container.
std::size_t depthOf(const json& value) {
    std::size_t deepest = 0;
    if (value.is_structured()) {
        for (const auto& child : value) {
            deepest = std::max(deepest, depthOf(child));
        }
        return deepest + 1;
    }
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    std::optional<JsonCutPath> cut;
    const auto kept = salvageJsonPrefix(bytes, &cut);
    if (!kept) {
        if (cut) {
            finding("a cut named where nothing was kept");
        }
        return 0;
    }
    if (depthOf(*kept) > JsonReader::maximumNesting) {
        finding("a kept document nests past the reader's bound");
    }
    // A document that reads whole, and keeps within the bound, is kept as it is.
    const auto whole = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!whole.is_discarded() && depthOf(whole) <= JsonReader::maximumNesting) {
        if (cut || *kept != whole) {
            finding("a whole document was not kept as it is");
        }
    }
    if (cut) {
        const json* at = &*kept;
        for (const auto& name : *cut) {
            if (!at->is_object() || !at->contains(name)) {
                finding("a cut path that names no member of what was kept");
            }
            at = &(*at)[name];
        }
        if (!at->is_structured()) {
            finding("a cut path that ends at no container");
        }
    }
    const std::string written = kept->dump();
    std::optional<JsonCutPath> again;
    const auto reread = salvageJsonPrefix(
        std::span(reinterpret_cast<const std::uint8_t*>(written.data()), written.size()), &again);
    if (!reread || again || *reread != *kept) {
        finding("what was kept does not read back whole as itself");
    }
    return 0;
}
