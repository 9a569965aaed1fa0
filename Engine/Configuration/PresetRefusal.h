// Why a stored or shared configuration is not read at all. Readers throw it; it carries the
// case and its payload, never a sentence: callers word what the user sees.
#pragma once

#include "Engine/Model/SemanticVersion.h"

#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <variant>

namespace vorlane {

class PresetRefusal : public std::exception {
public:
    // The file's format version is outside the versions this build reads.
    struct UnknownFormatVersion {
        std::int64_t version;
        bool operator==(const UnknownFormatVersion&) const = default;
    };
    // The bytes are not the expected JSON shape; the payload describes the decoding failure.
    struct MalformedShape {
        std::string description;
        bool operator==(const MalformedShape&) const = default;
    };
    struct MissingLockfileID {
        std::string extensionID;
        bool operator==(const MissingLockfileID&) const = default;
    };
    struct NonBundledSource {
        std::string extensionID;
        bool operator==(const NonBundledSource&) const = default;
    };
    struct MajorVersionMismatch {
        std::string extensionID;
        SemanticVersion pinned;
        SemanticVersion obtained;
        bool operator==(const MajorVersionMismatch&) const = default;
    };
    struct UnresolvableExtension {
        std::string extensionID;
        bool operator==(const UnresolvableExtension&) const = default;
    };
    struct DuplicateLockfileID {
        std::string extensionID;
        bool operator==(const DuplicateLockfileID&) const = default;
    };
    struct MalformedPackage {
        std::string reason;
        bool operator==(const MalformedPackage&) const = default;
    };
    struct IrregularPackageEntry {
        std::string entryName;
        bool operator==(const IrregularPackageEntry&) const = default;
    };
    struct PackageTooLarge {
        std::int64_t bytes;
        bool operator==(const PackageTooLarge&) const = default;
    };
    struct LooseObjectTooLarge {
        std::int64_t bytes;
        bool operator==(const LooseObjectTooLarge&) const = default;
    };
    struct PackageExpandsTooFar {
        std::int64_t bytes;
        bool operator==(const PackageExpandsTooFar&) const = default;
    };
    struct PackageEntryExpandsTooFar {
        std::string entryName;
        bool operator==(const PackageEntryExpandsTooFar&) const = default;
    };
    struct PackageCarriesTooManyEntries {
        std::int64_t walked;
        bool operator==(const PackageCarriesTooManyEntries&) const = default;
    };
    struct UnrecognizedFileKind {
        bool operator==(const UnrecognizedFileKind&) const = default;
    };
    struct PackageCarriesNoConfiguration {
        bool operator==(const PackageCarriesNoConfiguration&) const = default;
    };

    // The cases in declaration order.
    using Case =
        std::variant<UnknownFormatVersion, MalformedShape, MissingLockfileID, NonBundledSource,
                     MajorVersionMismatch, UnresolvableExtension, DuplicateLockfileID,
                     MalformedPackage, IrregularPackageEntry, PackageTooLarge, LooseObjectTooLarge,
                     PackageExpandsTooFar, PackageEntryExpandsTooFar, PackageCarriesTooManyEntries,
                     UnrecognizedFileKind, PackageCarriesNoConfiguration>;

    static PresetRefusal unknownFormatVersion(std::int64_t version);
    static PresetRefusal malformedShape(std::string description);
    static PresetRefusal missingLockfileID(std::string extensionID);
    static PresetRefusal nonBundledSource(std::string extensionID);
    static PresetRefusal majorVersionMismatch(std::string extensionID, SemanticVersion pinned,
                                              SemanticVersion obtained);
    static PresetRefusal unresolvableExtension(std::string extensionID);
    static PresetRefusal duplicateLockfileID(std::string extensionID);
    static PresetRefusal malformedPackage(std::string reason);
    static PresetRefusal irregularPackageEntry(std::string entryName);
    static PresetRefusal packageTooLarge(std::int64_t bytes);
    static PresetRefusal looseObjectTooLarge(std::int64_t bytes);
    static PresetRefusal packageExpandsTooFar(std::int64_t bytes);
    static PresetRefusal packageEntryExpandsTooFar(std::string entryName);
    static PresetRefusal packageCarriesTooManyEntries(std::int64_t walked);
    static PresetRefusal unrecognizedFileKind();
    static PresetRefusal packageCarriesNoConfiguration();

    const Case& value() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    // The payload of case C, or nullptr for another case.
    template <class C> const C* as() const { return std::get_if<C>(&case_); }
    template <class Visitor> decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), case_);
    }

    // Same case and equal payload.
    bool operator==(const PresetRefusal& other) const { return case_ == other.case_; }

    // For logs only: the case name and its payload, e.g. "packageTooLarge(5000000)".
    const char* what() const noexcept override { return diagnostic_.c_str(); }

private:
    explicit PresetRefusal(Case value);

    Case case_;
    std::string diagnostic_;
};

} // namespace vorlane
