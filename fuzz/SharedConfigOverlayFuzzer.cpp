// Feeds arbitrary documents and paths to the narrowing and overlay of shared configuration
// files. The input is up to six sections separated by lines holding "--": the file, the base
// (the live configuration), then lines of paths to drop, of arrays to clear of empty bags, of
// identified arrays and of carried value paths (whose whole-value paths are used). Both operations
// may only refuse what is no JSON object; any other exception, a crash or a hang is a finding. A
// file narrowed to nothing must leave the base exactly as it is, and a narrowing by every top-level
// member must leave nothing.
#include "Hosting/SharedConfiguration/SharedConfigPartOverlay.h"
#include "Hosting/SharedConfiguration/SharedConfigPartProjection.h"
#include "Platform/Json/DecodingError.h"
#include "Platform/Json/EncodingError.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Json/JsonWriter.h"
#include "fuzz/FuzzFinding.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace vorlane;
using Bytes = std::vector<std::uint8_t>;

using vorlane::fuzz::finding;

std::vector<std::string_view> sections(std::string_view input) {
    constexpr std::string_view separator = "\n--\n";
    std::vector<std::string_view> parts;
    while (parts.size() < 5) {
        const auto at = input.find(separator);
        if (at == std::string_view::npos) {
            break;
        }
        parts.push_back(input.substr(0, at));
        input.remove_prefix(at + separator.size());
    }
    parts.push_back(input);
    parts.resize(6);
    return parts;
}

std::vector<std::string> lines(std::string_view text) {
    std::vector<std::string> result;
    while (!text.empty()) {
        const auto end = text.find('\n');
        result.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return result;
}

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

std::string textOf(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Runs `work`, letting through only the refusals of documents that are not JSON objects.
template <class Work> bool refusedOrDone(Work&& work) {
    try {
        work();
        return true;
    } catch (const platform::DecodingError&) {
    } catch (const SharedConfigPartProjection::ProjectionFailure&) {
    } catch (const SharedConfigPartOverlay::OverlayFailure&) {
    } catch (const platform::EncodingError&) {
        finding("a parsed document could not be written again");
    }
    return false;
}

void narrowAndOverlay(const std::vector<std::string_view>& parts) {
    const Bytes file = bytesOf(parts[0]);
    const Bytes base = bytesOf(parts[1]);
    const auto dropping = lines(parts[2]);
    const auto emptyBags = lines(parts[3]);
    const auto identified = lines(parts[4]);
    std::vector<SharedConfigCarriedValue> carried;
    for (auto& path : lines(parts[5])) {
        carried.push_back(SharedConfigCarriedValue{
            std::move(path),
            SharedConfigCarriedValue::Origin::nonValue(SharedConfigNonValueClass::resolverInput)});
    }
    const auto whole = SharedConfigPartOverlay::wholeValuePaths(carried);

    Bytes narrowed;
    const bool fileIsObject = refusedOrDone([&] {
        narrowed = SharedConfigPartProjection::narrow(file, dropping, emptyBags);
        if (dropping.empty() && narrowed != file) {
            finding("nothing to drop, yet the bytes changed");
        }
    });
    if (fileIsObject && !dropping.empty()) {
        const auto document = platform::JsonReader::parse(narrowed);
        if (!document.is_object()) {
            finding("a narrowed document is no object");
        }
        for (const auto& path : dropping) {
            (void)SharedConfigPartProjection::value(path, document);
            (void)SharedConfigPartProjection::wholeValuePath(path);
        }
    }

    Bytes merged;
    refusedOrDone([&] {
        merged = SharedConfigPartOverlay::merge(narrowed.empty() ? file : narrowed, base,
                                                identified, whole);
        if (!platform::JsonReader::parse(merged).is_object()) {
            finding("a merged document is no object");
        }
    });

    // The file narrowed by every one of its top-level members carries nothing, and nothing laid
    // over the base leaves it as it is.
    nlohmann::json fileDocument;
    nlohmann::json baseDocument;
    if (!refusedOrDone([&] {
            fileDocument = platform::JsonReader::parse(file);
            baseDocument = platform::JsonReader::parse(base);
        }) ||
        !fileDocument.is_object() || !baseDocument.is_object()) {
        return;
    }
    std::vector<std::string> everyMember;
    bool everyMemberHasAPath = true;
    for (const auto& [key, value] : fileDocument.items()) {
        everyMember.push_back(key);
        everyMemberHasAPath =
            everyMemberHasAPath && !SharedConfigPartProjection::steps(key).empty();
    }
    if (everyMember.empty()) {
        return;
    }
    const auto nothing = SharedConfigPartProjection::narrow(file, everyMember, emptyBags);
    const auto nothingLeft = platform::JsonReader::parse(nothing);
    if (everyMemberHasAPath && !nothingLeft.empty()) {
        finding("a narrowing by every top-level member left something");
    }
    if (nothingLeft.empty()) {
        const auto overlaid = SharedConfigPartOverlay::merge(nothing, base, identified, whole);
        if (textOf(overlaid) != platform::dumpCompact(baseDocument)) {
            finding("a file narrowed to nothing changed the base");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    narrowAndOverlay(sections(input));
    return 0;
}
