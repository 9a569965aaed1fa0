// Laying a narrowed configuration file over the live configuration, member by member, with the
// entries of named arrays matched by their "id" and some values replaced whole.
#pragma once

#include "Hosting/SharedConfiguration/SharedConfigCarriedValue.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlane {

class SharedConfigPartOverlay final {
public:
    SharedConfigPartOverlay() = delete;

    // The top level of the file or of the base is not an object.
    class OverlayFailure : public std::runtime_error {
    public:
        enum class Kind { notAnObject };
        explicit OverlayFailure(Kind kind);
        Kind kind() const { return kind_; }

    private:
        Kind kind_;
    };

    // The file's document laid over the base document. Paths here are member names joined with
    // "." (the entries of an identified array add no component). At a whole-value path the
    // file's value replaces the base's; objects merge member by member; at an identified-array
    // path the file's entries merge with the base entries of the same string "id", followed by
    // the base entries the file does not name; any other file value replaces the base's. The
    // base is read first: its parse failure (platform::DecodingError) or OverlayFailure is
    // reported before the file is read. Written as compact JSON with sorted keys;
    // platform::EncodingError when it cannot be written.
    static std::vector<std::uint8_t> merge(std::span<const std::uint8_t> file,
                                           std::span<const std::uint8_t> base,
                                           const std::vector<std::string>& identifiedArrayPaths,
                                           const std::vector<std::string>& wholeValuePaths);

    // merge over documents already read, with the same paths, unwritten. OverlayFailure when
    // either is not an object.
    static nlohmann::json mergeDocuments(const nlohmann::json& file, const nlohmann::json& base,
                                         const std::vector<std::string>& identifiedArrayPaths,
                                         const std::vector<std::string>& wholeValuePaths);

    // The narrowed file laid over the live envelope as a load lays it: the extension settings
    // and the sources merged by "id", the whole-value paths of the carried values replaced
    // whole, except the lockfile, whose pins are merged by "id" too: a pin of the file replaces
    // the live pin of its id whole, and the live pins the file does not name stay. Taken whole,
    // the file's lockfile would leave unpinned what the merged configuration keeps of the live
    // one, such as the first source of the other grouping state, and the load would be refused.
    // Fails as merge does.
    static std::vector<std::uint8_t>
    mergeOverLive(std::span<const std::uint8_t> file, std::span<const std::uint8_t> live,
                  const std::vector<SharedConfigCarriedValue>& values);

    // mergeOverLive over the narrowed file's document as it stands, unwritten: the same
    // document its bytes would give, without writing and reading a large file once more. The
    // live envelope is read first, as there; OverlayFailure when the file is not an object.
    static nlohmann::json
    mergeDocumentOverLive(const nlohmann::json& file, std::span<const std::uint8_t> live,
                          const std::vector<SharedConfigCarriedValue>& values);

    // The whole-value path of every carried value, whatever its origin, each once, in order of
    // first occurrence; left out for a path whose last component names no member (it ends in "."
    // or in indexes alone), whose whole-value path would name a container of other values.
    static std::vector<std::string>
    wholeValuePaths(const std::vector<SharedConfigCarriedValue>& values);
};

} // namespace vorlane
