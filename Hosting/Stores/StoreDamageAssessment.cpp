// Reading a store's files against its declaration, and moving damaged ones aside.
#include "Hosting/Stores/StoreDamageAssessment.h"

#include "Hosting/Stores/BarStateStore.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/AtomicFile.h"

#include <cerrno>
#include <string>
#include <system_error>

namespace vorlane {

namespace {

std::filesystem::path asideCandidate(const std::filesystem::path& file, unsigned n) {
    std::string name = file.stem().string() + " (unreadable)";
    if (n >= 2) {
        name += " " + std::to_string(n);
    }
    const std::string extension = file.extension().string(); // with its dot, or empty
    if (extension.size() > 1) {
        name += extension;
    }
    return file.parent_path() / name;
}

bool somethingAt(const std::filesystem::path& path) {
    // A name whose state cannot be learnt counts as free: the move never replaces what is
    // there, and fails on a name the file system refuses.
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error)) && !error;
}

StoreDamage reportFor(const StoreFile& file, const StoreDamageDeclaration& declaration,
                      std::string refusal) {
    return StoreDamage{declaration.storeKey,
                       file.subject,
                       declaration.consequence,
                       std::move(refusal),
                       declaration.remedy,
                       file.url,
                       false};
}

} // namespace

std::optional<StoreDamage>
StoreDamageAssessment::assess(const StoreFile& file, const StoreDamageDeclaration& declaration) {
    std::optional<std::vector<std::uint8_t>> bytes;
    try {
        bytes = platform::readRegularFile(file.url, declaration.maximumBytes,
                                          platform::SymbolicLinks::follow);
    } catch (const std::system_error& error) {
        return reportFor(file, declaration,
                         error.code() == std::errc::file_too_large
                             ? declaration.tooLargeRefusal
                             : std::string(unreadableRefusal));
    } catch (const std::exception&) {
        return reportFor(file, declaration, std::string(unreadableRefusal));
    }
    if (!bytes) {
        return std::nullopt;
    }
    std::optional<std::string> refusal =
        declaration.refusal ? declaration.refusal(*bytes) : std::nullopt;
    if (!refusal) {
        return std::nullopt;
    }
    StoreDamage report = reportFor(file, declaration, std::move(*refusal));
    report.heldInPlace = declaration.writtenByNewerBuild && declaration.writtenByNewerBuild(*bytes);
    return report;
}

std::vector<StoreDamage> StoreDamageAssessment::assess(const StoreDamageDeclaration& declaration) {
    platform::assertMainThread("StoreDamageAssessment.assess");
    std::vector<StoreDamage> reports;
    if (!declaration.files) {
        return reports;
    }
    for (const StoreFile& file : declaration.files()) {
        if (auto report = assess(file, declaration)) {
            reports.push_back(std::move(*report));
        }
    }
    return reports;
}

std::vector<StoreDamage>
StoreDamageAssessment::assess(const std::vector<StoreDamageDeclaration>& declarations) {
    platform::assertMainThread("StoreDamageAssessment.assess");
    std::vector<StoreDamage> reports;
    for (const auto& declaration : declarations) {
        for (auto& report : assess(declaration)) {
            reports.push_back(std::move(report));
        }
    }
    return reports;
}

std::filesystem::path StoreDamageAssessment::asideURL(const std::filesystem::path& file) {
    for (unsigned n = 1;; ++n) {
        std::filesystem::path candidate = asideCandidate(file, n);
        if (!somethingAt(candidate)) {
            return candidate;
        }
    }
}

StoreDamage StoreDamageAssessment::preserve(const StoreDamage& damage) {
    if (damage.storeKey == BarStateStore::storeKey &&
        platform::plantedFault("damaged-state-overwritten")) {
        // Planted: the damaged state file counts as kept where it lies, so the next save writes
        // over its bytes.
        StoreDamage kept = damage;
        kept.wasPreserved = true;
        return kept;
    }
    // Another writer may take the free name between the look and the move; the move refuses
    // to replace it, and the next free name is tried.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::filesystem::path aside = asideURL(damage.fileURL);
        try {
            platform::moveFileNoReplace(damage.fileURL, aside);
        } catch (const std::system_error& error) {
            if (error.code() == std::errc::file_exists) {
                continue;
            }
            return damage;
        }
        StoreDamage moved = damage;
        moved.fileURL = aside;
        moved.wasPreserved = true;
        return moved;
    }
    return damage;
}

} // namespace vorlane
