// The asset scheme answered from a folder of stored assets, the way a canvas's owner answers it:
// the scheme's pure answer over each asset's measured facts, carried to the engine adapter.
#pragma once

#include "Platform/Web/WebSchemeAnswer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace vorlane::platform::testing {

// What the engine asked of the scheme, for tests and benchmarks to read.
struct AssetStoreRequests {
    std::uint64_t answered = 0;
    std::uint64_t refused = 0;
    // Answered requests that carried a Range header.
    std::uint64_t ranged = 0;
};

// Serves the permitted hashes of `store` (files named by their hashes): the media wrapper
// document for "?document", the asset's bytes (ranges included) otherwise. The engine takes no
// header of ours, so the wrapper carries its policy in the page. `requests`, when given, counts
// what was asked.
WebSchemeAnswer assetStoreAnswer(std::filesystem::path store, std::set<std::string> permitted,
                                 std::shared_ptr<AssetStoreRequests> requests = nullptr);

} // namespace vorlane::platform::testing
