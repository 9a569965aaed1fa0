// Narrowing a configuration file to chosen parts: removing the values at given paths of its JSON
// form, then the settings entries whose bag became empty; the path lists that a selection leaves
// out or that lie under parts this machine lacks; and reading one value at a path.
//
// A path is a sequence of components separated by "."; each is a member name, optionally
// followed by one or more array indexes, each a decimal integer in "[" and "]" (an optional sign
// is accepted): config.sources[2].settings. Where a member named by a step is missing, the
// member names from that step to the end, joined with ".", are tried as one name, since setting
// keys may themselves contain dots. Since paths are made by joining setting keys, which may hold
// dots, brackets or empty segments of their own, the rest of a path as written, from the start
// of any component on, is also a member name of the object met there: a narrowing removes every
// value a path can name that way too, and a reading that finds nothing otherwise takes the
// deepest such member.
#pragma once

#include "Hosting/SharedConfiguration/SharedConfigCarriedValue.h"
#include "Hosting/SharedConfiguration/SharedConfigPartSelection.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vorlane {

class SharedConfigPartProjection final {
public:
    SharedConfigPartProjection() = delete;

    class Step {
    public:
        struct Member {
            std::string name;
            bool operator==(const Member&) const = default;
        };
        struct Index {
            std::int64_t index;
            bool operator==(const Index&) const = default;
        };
        using Case = std::variant<Member, Index>;

        static Step member(std::string name) { return Step(Member{std::move(name)}); }
        static Step index(std::int64_t index) { return Step(Index{index}); }

        const Case& value() const { return case_; }
        template <class C> bool is() const { return std::holds_alternative<C>(case_); }
        template <class C> const C* as() const { return std::get_if<C>(&case_); }

        bool operator==(const Step&) const = default;

    private:
        explicit Step(Case value) : case_(std::move(value)) {}
        Case case_;
    };

    // The top level of a document to narrow is not an object.
    class ProjectionFailure : public std::runtime_error {
    public:
        enum class Kind { notAnObject };
        explicit ProjectionFailure(Kind kind);
        Kind kind() const { return kind_; }

    private:
        Kind kind_;
    };

    // The steps of a path. Empty components give no step; a component whose brackets do not
    // hold an integer keeps them in its member name (a[x] is the member "a[x]", a[b][2] the
    // member "a[b]" and the index 2).
    static std::vector<Step> steps(std::string_view path);
    // The member names joined with "."; nothing when any step is an index.
    static std::optional<std::string> dottedKey(std::span<const Step> steps);
    // The member names of a path joined with ".", its indexes left out: config.sources[2].settings
    // gives config.sources.settings.
    static std::string wholeValuePath(std::string_view path);

    // Removes the value at each path to drop, in order (a removal that shifts array elements
    // affects the indexes of later paths), then from each array at `emptyBagArrayPaths` every
    // object whose "settings" is an empty settings bag. Written as compact JSON with sorted keys.
    // With no paths to drop the input comes back byte for byte, whatever it holds. Throws the
    // parser's platform::DecodingError for bytes that are not JSON, ProjectionFailure when the
    // top level is not an object, and platform::EncodingError when the result cannot be
    // written. Paths that match nothing change nothing.
    static std::vector<std::uint8_t> narrow(std::span<const std::uint8_t> document,
                                            const std::vector<std::string>& dropping,
                                            const std::vector<std::string>& emptyBagArrayPaths);
    // narrow over a document already read, in place: the same document the bytes' narrowing
    // would read back. ProjectionFailure when the document is not an object and a path is to
    // be dropped.
    static void narrowDocument(nlohmann::json& document, const std::vector<std::string>& dropping,
                               const std::vector<std::string>& emptyBagArrayPaths);

    // The paths of the values owned by a part the selection leaves unchecked (resolved over the
    // selection's parts); a path carried by several values only when all of them are so owned.
    // In order of first occurrence, each once. Contested, unbound and non-value values never
    // drop.
    static std::vector<std::string>
    droppedPaths(const std::vector<SharedConfigCarriedValue>& values,
                 const SharedConfigPartSelection& selection);

    // When the file declares parts this machine has none for: the paths of bound values whose
    // extension owns no field of any part here (a path only when all its values are so), in
    // order of first occurrence, each once. Empty when every declared part resolved.
    static std::vector<std::string>
    pathsUnderUnresolvedParts(const std::vector<SharedConfigCarriedValue>& values,
                              const std::vector<PresetCarriedPart>& unresolved,
                              const std::vector<SharedConfigPart>& parts);

    // The value at the path inside `document`, or nullptr. The answer points into `document`.
    static const nlohmann::json* value(std::string_view path, const nlohmann::json& document);
};

} // namespace vorlane
