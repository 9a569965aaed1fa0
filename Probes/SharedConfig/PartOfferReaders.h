// What the part offer check reads in the files a save writes: the value a path names, which
// carried values a file holds (a bag's key under its own extension), the parts a file declares
// with the author's titles, the file's top-level members, the chrome numbers as the file writes
// them (against the live ones and against their bands), and the small measures its criteria
// take. None of them throws or prints; an unreadable file gives the empty result.
#pragma once

#include "Engine/Configuration/ChromeConfig.h"
#include "Hosting/SharedConfiguration/SharedConfigCarriedValue.h"
#include "Hosting/SharedConfiguration/SharedConfigPart.h"
#include "Hosting/SharedConfiguration/SharedConfigResolution.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

// The value a carried value's path names in a parsed file ("config.sources[1].id": members by
// name, an index in brackets); null when a step finds nothing. A piece whose brackets hold no
// index ("a[]", "a[x]") names the member alone; an empty piece stays where it is.
const nlohmann::json* offerValueAtPath(std::string_view path, const nlohmann::json& document);

// The paths of `values` the file holds a value for. A value of an extension's bag
// ("config.extensionSettings[i].settings.values.<key>") is held when the file's bag of the
// extension the value's own field names holds the key, wherever that bag stands in the list;
// any other path when offerValueAtPath finds it (a null counts).
std::set<std::string> carriedValuePathsInFile(std::span<const std::uint8_t> bytes,
                                              const std::vector<SharedConfigCarriedValue>& values);

// The parts the file declares ("carriedParts"), id to the author's title, and their ids in file
// order; empty when it declares none.
std::map<std::string, std::string> carriedPartTitlesInFile(std::span<const std::uint8_t> bytes);
std::vector<std::string> carriedPartIDsInFile(std::span<const std::uint8_t> bytes);
// The names of the file's top-level members, sorted.
std::vector<std::string> topLevelMembersInFile(std::span<const std::uint8_t> bytes);

// The eleven numeric chrome fields, by the name the file writes them under.
std::map<std::string, double> chromeNumerics(const ChromeConfig& chrome);
// The numbers the file's chrome holds under those names, as written (never clamped).
std::map<std::string, double> rawChromeNumerics(std::span<const std::uint8_t> bytes);
// "<name>=<written> live=<live>" for every written number that differs from the live one by
// 0.0001 or more; names the live chrome lacks are passed over.
std::vector<std::string> numericsOffLive(const std::map<std::string, double>& written,
                                         const ChromeConfig& live);
// "<name>=<written>" for every written number outside its band (or not a number).
std::vector<std::string> numericsOutOfBand(const std::map<std::string, double>& written);
// "<name>=<value>" per entry, in the map's order, numbers in their shortest form ("3.0",
// "1e-05").
std::vector<std::string> offerPairLines(const std::map<std::string, double>& values);
std::vector<std::string> offerPairLines(const std::map<std::string, std::size_t>& values);

// The parts with a field of the extension, in order.
std::vector<SharedConfigPart> partsOfExtension(const std::vector<SharedConfigPart>& parts,
                                               const std::string& extensionID);
// The first part whose id is in the set.
std::optional<SharedConfigPart> firstPartAmong(const std::vector<SharedConfigPart>& parts,
                                               const std::set<std::string>& ids);
// The paths of the coverage entries that are contested or unresolved, in order.
std::vector<std::string> contestedOrUnresolved(const std::vector<SharedConfigCoverage>& coverage);
// Whether one text names the part (its display title) and says it carries nothing.
bool textsNameHollowPart(const std::vector<std::string>& texts, const SharedConfigPart& part);

} // namespace vorlane::probes
