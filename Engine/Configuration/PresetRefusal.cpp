// Construction of preset refusals and their diagnostic text for logs.
#include "Engine/Configuration/PresetRefusal.h"

namespace vorlane {

namespace {

std::string versionText(const SemanticVersion& v) {
    return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

struct Diagnostic {
    std::string operator()(const PresetRefusal::UnknownFormatVersion& c) const {
        return "unknownFormatVersion(" + std::to_string(c.version) + ")";
    }
    std::string operator()(const PresetRefusal::MalformedShape& c) const {
        return "malformedShape(" + c.description + ")";
    }
    std::string operator()(const PresetRefusal::MissingLockfileID& c) const {
        return "missingLockfileID(" + c.extensionID + ")";
    }
    std::string operator()(const PresetRefusal::NonBundledSource& c) const {
        return "nonBundledSource(" + c.extensionID + ")";
    }
    std::string operator()(const PresetRefusal::MajorVersionMismatch& c) const {
        return "majorVersionMismatch(" + c.extensionID + ", pinned " + versionText(c.pinned) +
               ", obtained " + versionText(c.obtained) + ")";
    }
    std::string operator()(const PresetRefusal::UnresolvableExtension& c) const {
        return "unresolvableExtension(" + c.extensionID + ")";
    }
    std::string operator()(const PresetRefusal::DuplicateLockfileID& c) const {
        return "duplicateLockfileID(" + c.extensionID + ")";
    }
    std::string operator()(const PresetRefusal::MalformedPackage& c) const {
        return "malformedPackage(" + c.reason + ")";
    }
    std::string operator()(const PresetRefusal::IrregularPackageEntry& c) const {
        return "irregularPackageEntry(" + c.entryName + ")";
    }
    std::string operator()(const PresetRefusal::PackageTooLarge& c) const {
        return "packageTooLarge(" + std::to_string(c.bytes) + ")";
    }
    std::string operator()(const PresetRefusal::LooseObjectTooLarge& c) const {
        return "looseObjectTooLarge(" + std::to_string(c.bytes) + ")";
    }
    std::string operator()(const PresetRefusal::PackageExpandsTooFar& c) const {
        return "packageExpandsTooFar(" + std::to_string(c.bytes) + ")";
    }
    std::string operator()(const PresetRefusal::PackageEntryExpandsTooFar& c) const {
        return "packageEntryExpandsTooFar(" + c.entryName + ")";
    }
    std::string operator()(const PresetRefusal::PackageCarriesTooManyEntries& c) const {
        return "packageCarriesTooManyEntries(" + std::to_string(c.walked) + ")";
    }
    std::string operator()(const PresetRefusal::UnrecognizedFileKind&) const {
        return "unrecognizedFileKind";
    }
    std::string operator()(const PresetRefusal::PackageCarriesNoConfiguration&) const {
        return "packageCarriesNoConfiguration";
    }
};

} // namespace

PresetRefusal::PresetRefusal(Case value)
    : case_(std::move(value)), diagnostic_("PresetRefusal." + std::visit(Diagnostic{}, case_)) {}

PresetRefusal PresetRefusal::unknownFormatVersion(std::int64_t version) {
    return PresetRefusal(UnknownFormatVersion{version});
}

PresetRefusal PresetRefusal::malformedShape(std::string description) {
    return PresetRefusal(MalformedShape{std::move(description)});
}

PresetRefusal PresetRefusal::missingLockfileID(std::string extensionID) {
    return PresetRefusal(MissingLockfileID{std::move(extensionID)});
}

PresetRefusal PresetRefusal::nonBundledSource(std::string extensionID) {
    return PresetRefusal(NonBundledSource{std::move(extensionID)});
}

PresetRefusal PresetRefusal::majorVersionMismatch(std::string extensionID, SemanticVersion pinned,
                                                  SemanticVersion obtained) {
    return PresetRefusal(MajorVersionMismatch{std::move(extensionID), pinned, obtained});
}

PresetRefusal PresetRefusal::unresolvableExtension(std::string extensionID) {
    return PresetRefusal(UnresolvableExtension{std::move(extensionID)});
}

PresetRefusal PresetRefusal::duplicateLockfileID(std::string extensionID) {
    return PresetRefusal(DuplicateLockfileID{std::move(extensionID)});
}

PresetRefusal PresetRefusal::malformedPackage(std::string reason) {
    return PresetRefusal(MalformedPackage{std::move(reason)});
}

PresetRefusal PresetRefusal::irregularPackageEntry(std::string entryName) {
    return PresetRefusal(IrregularPackageEntry{std::move(entryName)});
}

PresetRefusal PresetRefusal::packageTooLarge(std::int64_t bytes) {
    return PresetRefusal(PackageTooLarge{bytes});
}

PresetRefusal PresetRefusal::looseObjectTooLarge(std::int64_t bytes) {
    return PresetRefusal(LooseObjectTooLarge{bytes});
}

PresetRefusal PresetRefusal::packageExpandsTooFar(std::int64_t bytes) {
    return PresetRefusal(PackageExpandsTooFar{bytes});
}

PresetRefusal PresetRefusal::packageEntryExpandsTooFar(std::string entryName) {
    return PresetRefusal(PackageEntryExpandsTooFar{std::move(entryName)});
}

PresetRefusal PresetRefusal::packageCarriesTooManyEntries(std::int64_t walked) {
    return PresetRefusal(PackageCarriesTooManyEntries{walked});
}

PresetRefusal PresetRefusal::unrecognizedFileKind() {
    return PresetRefusal(UnrecognizedFileKind{});
}

PresetRefusal PresetRefusal::packageCarriesNoConfiguration() {
    return PresetRefusal(PackageCarriesNoConfiguration{});
}

} // namespace vorlane
