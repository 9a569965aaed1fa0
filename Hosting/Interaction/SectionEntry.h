// The bar's sections as the section registry records them: where each is anchored, who
// registered it and in which order, and what each item-source extension declared about sections.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vorlane {

// The built-in section affinities.
namespace BarSections {
inline constexpr std::string_view launchers = "launchers";
inline constexpr std::string_view primary = "primary";
inline constexpr std::string_view widgets = "widgets";
} // namespace BarSections

// Where a section sits relative to the others.
class SectionAnchor {
public:
    struct Before {
        std::string affinity;
        bool operator==(const Before&) const = default;
    };
    struct After {
        std::string affinity;
        bool operator==(const After&) const = default;
    };
    struct Start {
        bool operator==(const Start&) const = default;
    };
    struct End {
        bool operator==(const End&) const = default;
    };
    using Case = std::variant<Before, After, Start, End>;

    static SectionAnchor before(std::string affinity) {
        return SectionAnchor(Before{std::move(affinity)});
    }
    static SectionAnchor after(std::string affinity) {
        return SectionAnchor(After{std::move(affinity)});
    }
    static SectionAnchor start() { return SectionAnchor(Start{}); }
    static SectionAnchor end() { return SectionAnchor(End{}); }

    const Case& value() const { return case_; }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }

    // Equal when case and affinity are equal.
    bool operator==(const SectionAnchor&) const = default;

private:
    explicit SectionAnchor(Case value) : case_(std::move(value)) {}

    Case case_;
};

// What an extension asks for.
struct SectionRegistration {
    std::string affinity;
    std::string displayName;
    SectionAnchor anchor;

    bool operator==(const SectionRegistration&) const = default;
};

// A registered section.
struct SectionEntry {
    std::string affinity;
    std::string displayName;
    // None: no anchor.
    std::optional<SectionAnchor> anchor;
    // The order of registration, from 0; never reused.
    std::int64_t rank = 0;
    // The registering extension; none for the host's own sections.
    std::optional<std::string> registrant;

    bool operator==(const SectionEntry&) const = default;
};

// What one extension declared: the sections it places items into and those it registered.
struct SectionDeclaration {
    std::vector<std::string> targets;
    std::vector<std::string> registered;

    bool isEmpty() const { return targets.empty() && registered.empty(); }

    bool operator==(const SectionDeclaration&) const = default;
};

// A registration named an affinity that is already registered.
class SectionDeclarationError : public std::runtime_error {
public:
    static SectionDeclarationError duplicateSectionAffinity(std::string affinity) {
        return SectionDeclarationError(std::move(affinity));
    }
    const std::string& affinity() const { return affinity_; }

private:
    explicit SectionDeclarationError(std::string affinity)
        : std::runtime_error("the section \"" + affinity + "\" is registered already"),
          affinity_(std::move(affinity)) {}

    std::string affinity_;
};

// The two sections the Spaces extension registers around the primary run.
namespace SpacesSectionDefaults {
inline constexpr std::string_view extensionID = "app.vorlane.spaces";
inline std::vector<SectionRegistration> registrations() {
    return {SectionRegistration{"spaces.before", "Desktops before current",
                                SectionAnchor::before(std::string(BarSections::primary))},
            SectionRegistration{"spaces.after", "Desktops after current",
                                SectionAnchor::after(std::string(BarSections::primary))}};
}
} // namespace SpacesSectionDefaults

} // namespace vorlane
