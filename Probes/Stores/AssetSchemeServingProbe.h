// The asset scheme checked on a real web view over a scratch asset store: a held asset whose
// hash is permitted is served with the type its bytes give, while a held asset that is not
// permitted, malformed names listed as permitted and a file: URL of a real file get nothing.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view assetSchemeVariable = "VORLANE_PROBE_ASSET_SCHEME";
// The whole set must have run by then; past it the run ends failed.
inline constexpr std::chrono::seconds assetSchemeDeadline{120};

// A name the page asks the scheme for although it is no stored hash.
struct SchemeRefusedName {
    std::string identifier;
    std::string name;
};

// traversal, absolute-path, separator, dot, uppercase, empty: in the order they are checked.
const std::vector<SchemeRefusedName>& schemeRefusedNameCases();

// A 12 x 8 PNG filled with the opaque sRGB colour (red, 0.5, 1 - red), red clamped to 0...1; none
// when it cannot be encoded. Two reds give two files of different bytes.
std::optional<std::vector<std::uint8_t>> makeFixturePNG(double red);
// makeFixturePNG(0.2): the colour (0.2, 0.5, 0.8).
std::optional<std::vector<std::uint8_t>> makeSchemeFixturePNG();

// "<html><body>", one image tag per source with no separator, "</body></html>": "permitted",
// "held-not-permitted" and "file-scheme" (at `fileSource`), then each refused name.
std::string schemeFixturePage(std::string_view permittedHash, std::string_view heldHash,
                              std::string_view fileSource,
                              const std::vector<SchemeRefusedName>& cases);

// What a same-origin request for a source got: an answer (with its content type, when it named
// one) or a failed request.
struct SchemeRequestReading {
    bool answered = false;
    std::optional<std::string> contentType;
};

// What the page shows of one image: its natural width once it finished loading, and what a
// request of its source got; none where the page gave no answer.
struct SchemeImageReading {
    std::optional<int> naturalWidth;
    std::optional<SchemeRequestReading> request;
};

struct AssetSchemeReadings {
    SchemeImageReading permitted;
    SchemeImageReading heldNotPermitted;
    // One per refused-name case, in order.
    std::vector<SchemeImageReading> refusedNames;
    SchemeImageReading fileScheme;
    // The protocol of the page the handler serves ("vorlane-asset:"); none without an answer.
    std::optional<std::string> pageProtocol;
    // Whether the set ran before the deadline, and how many dialogs the page asked for.
    bool withinDeadline = false;
    std::uint64_t dialogs = 0;
};

struct SchemeCriterion {
    std::string name;
    bool passed = false;
    std::string detail;
};

// The criteria in the order they are reported. A refusal holds only where the page answered:
// a finished image of width 0 whose source a request could not get.
std::vector<SchemeCriterion> assetSchemeCriteria(const AssetSchemeReadings& readings,
                                                 const std::vector<SchemeRefusedName>& cases);

void runAssetSchemeProbe(const ProbeRun& run);

} // namespace vorlane::probes
