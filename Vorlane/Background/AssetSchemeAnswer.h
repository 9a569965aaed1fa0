// The asset scheme of a canvas, answered from the folder of stored media: the scheme's own
// answer over each file's measured facts, carried to the web view. The engine takes no status or
// header from us, so the media wrapper page carries its policy inside itself.
#pragma once

#include "Hosting/Media/AssetMeasurements.h"
#include "Platform/Web/WebSchemeAnswer.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace vorlane {

// Told of every request: whether it was answered, and whether it asked for a range.
using AssetSchemeObserver = std::function<void(bool answered, bool ranged)>;

// Serves the permitted hashes of the files in `storeDirectory`. A file's facts come from
// `measurements` once measured (null: none kept), else from its head and container headers read
// as the request comes, never the whole file. Main thread only, as the engine asks.
platform::WebSchemeAnswer assetSchemeAnswer(std::filesystem::path storeDirectory,
                                            std::set<std::string> permittedHashes,
                                            std::weak_ptr<AssetMeasurements> measurements = {},
                                            AssetSchemeObserver observer = {});

} // namespace vorlane
