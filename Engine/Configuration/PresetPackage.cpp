// Reading packages under their bounds, and writing them.
#include "Engine/Configuration/PresetPackage.h"

#include "Engine/Configuration/PresetRefusal.h"
#include "Platform/Archive/ArchiveError.h"
#include "Platform/Archive/ArchiveHeader.h"
#include "Platform/Archive/ArchiveReader.h"
#include "Platform/Archive/ArchiveWriter.h"
#include "Platform/Archive/CompressedStream.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Text/UnicodeText.h"

#include <limits>
#include <optional>
#include <utility>

namespace vorlane {

namespace {

using platform::ArchiveError;
using platform::ArchiveField;
using platform::ArchiveHeader;
using platform::ArchiveReader;

// Entry types as the archive format spells them.
constexpr std::uint64_t regularFileType = 'F';
constexpr std::uint64_t directoryType = 'D';
constexpr std::uint64_t linkType = 'L';
constexpr std::uint64_t characterSpecialType = 'C';
constexpr std::uint64_t writtenPermissions = 0644;

using Limits = PresetPackage::Limits;

// All the decompressor may ever produce for a walk: the data that the entries may declare in
// all, plus the largest header each entry up to and including the refused one may have. A
// package that claims more is refused before the excess is decoded.
constexpr std::uint64_t decodedStreamLimit =
    static_cast<std::uint64_t>(Limits::expandedByteCount) +
    static_cast<std::uint64_t>(Limits::entryCount + 1) * ArchiveHeader::maximumSize;

PresetRefusal malformed(std::string reason) {
    return PresetRefusal::malformedPackage(std::move(reason));
}

// What an entry declares it will expand to: every blob that follows its header, "DAT" and any
// other, since passing over any of them means decompressing it. Capped at the largest signed
// 64-bit value.
std::int64_t declaredSize(const ArchiveHeader& header) {
    std::uint64_t total = 0;
    for (const ArchiveField& field : header.fields()) {
        if (const auto* blob = field.as<ArchiveField::Blob>()) {
            total += blob->size; // the header reader has refused sums past 64 bits
        }
    }
    constexpr auto cap = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return static_cast<std::int64_t>(total > cap ? cap : total);
}

std::optional<ArchiveHeader> nextHeader(ArchiveReader& reader) {
    try {
        return reader.readHeader();
    } catch (const ArchiveError& error) {
        throw malformed(error.description());
    }
}

// The walk both readers share: bounds on the package and on every header, in a fixed order,
// each refusal ending it. `step` sees every entry that passed.
template <class Step> void walk(std::span<const std::uint8_t> package, Step&& step) {
    const auto packageSize = static_cast<std::int64_t>(package.size());
    if (packageSize > Limits::archiveByteCount) {
        throw PresetRefusal::packageTooLarge(packageSize);
    }
    std::optional<platform::CompressedStream> stream;
    try {
        stream.emplace(package, decodedStreamLimit);
    } catch (const ArchiveError&) {
        throw malformed("the archive could not be decompressed");
    }
    std::optional<ArchiveReader> reader;
    try {
        reader.emplace(*stream);
    } catch (const ArchiveError&) {
        throw malformed("the archive could not be decoded");
    }

    std::int64_t budget = Limits::entryCount + 1;
    std::int64_t sum = 0;
    for (auto header = nextHeader(*reader); header; header = nextHeader(*reader)) {
        if (--budget == 0 && !platform::plantedFault("reader-skips-entry-count")) {
            throw PresetRefusal::packageCarriesTooManyEntries(Limits::entryCount + 1);
        }
        const ArchiveField* path = header->field("PAT");
        const auto* name = path ? path->as<ArchiveField::String>() : nullptr;
        if (name == nullptr) {
            throw malformed("an entry names nothing");
        }
        const ArchiveField* typeField = header->field("TYP");
        const auto* type = typeField ? typeField->as<ArchiveField::UnsignedInteger>() : nullptr;
        if (type == nullptr || type->value != regularFileType) {
            throw PresetRefusal::irregularPackageEntry(name->value);
        }
        if (header->field("HLC") != nullptr || header->field("LNK") != nullptr) {
            throw PresetRefusal::irregularPackageEntry(name->value);
        }
        const std::int64_t declared = declaredSize(*header);
        if (declared > Limits::entryExpansionRatio * packageSize) {
            throw PresetRefusal::packageEntryExpandsTooFar(name->value);
        }
        // Both terms are bounded here (the sum by the previous test, the size by the ratio), so
        // the addition cannot overflow.
        sum += declared;
        if (sum > Limits::expandedByteCount) {
            throw PresetRefusal::packageExpandsTooFar(sum);
        }
        step(*header, name->value, *reader);
    }
}

std::uint64_t typeFor(PresetPackage::EntryKind kind) {
    switch (kind) {
    case PresetPackage::EntryKind::regularFile:
    case PresetPackage::EntryKind::hardLink:
        return regularFileType;
    case PresetPackage::EntryKind::directory:
        return directoryType;
    case PresetPackage::EntryKind::symbolicLink:
        return linkType;
    case PresetPackage::EntryKind::characterDevice:
        return characterSpecialType;
    }
    return regularFileType;
}

} // namespace

std::vector<std::uint8_t> PresetPackage::configBytes(std::span<const std::uint8_t> package) {
    std::optional<std::vector<std::uint8_t>> config;
    walk(package,
         [&config](const ArchiveHeader& header, const std::string& name, ArchiveReader& reader) {
             if (config || name != configEntryName) {
                 return;
             }
             const ArchiveField* data = header.field("DAT");
             const auto* blob = data ? data->as<ArchiveField::Blob>() : nullptr;
             if (blob == nullptr) {
                 config.emplace();
                 return;
             }
             // The walk has bounded this size by both limits before the buffer is made.
             std::vector<std::uint8_t> bytes(static_cast<std::size_t>(blob->size), 0);
             try {
                 reader.readBlob("DAT", bytes);
             } catch (const ArchiveError& error) {
                 throw malformed(error.description());
             }
             config = std::move(bytes);
         });
    if (!config) {
        throw PresetRefusal::packageCarriesNoConfiguration();
    }
    return std::move(*config);
}

std::vector<std::string> PresetPackage::entryNames(std::span<const std::uint8_t> package) {
    std::vector<std::string> names;
    walk(package, [&names](const ArchiveHeader&, const std::string& name, ArchiveReader&) {
        names.push_back(name);
    });
    return names;
}

std::vector<std::uint8_t> PresetPackage::write(std::span<const std::uint8_t> configBytes) {
    return write(std::vector<Entry>{Entry{std::string(configEntryName),
                                          {configBytes.begin(), configBytes.end()},
                                          EntryKind::regularFile}});
}

std::vector<std::uint8_t> PresetPackage::write(const std::vector<Entry>& entries) {
    platform::ArchiveWriter writer;
    for (const Entry& entry : entries) {
        ArchiveHeader header;
        header.append(ArchiveField::string("PAT", entry.name));
        header.append(ArchiveField::unsignedInteger("TYP", typeFor(entry.kind)));
        header.append(ArchiveField::unsignedInteger("MOD", writtenPermissions));
        switch (entry.kind) {
        case EntryKind::regularFile:
            header.append(ArchiveField::blob("DAT", entry.bytes.size()));
            break;
        case EntryKind::symbolicLink:
            // The target is written as text, each maximal ill-formed subsequence as U+FFFD.
            header.append(ArchiveField::string(
                "LNK",
                platform::repairUtf8(std::string_view(
                    reinterpret_cast<const char*>(entry.bytes.data()), entry.bytes.size()))));
            break;
        case EntryKind::hardLink:
            header.append(ArchiveField::unsignedInteger("HLC", 1));
            break;
        case EntryKind::directory:
        case EntryKind::characterDevice:
            break;
        }
        writer.writeHeader(header);
        if (entry.kind == EntryKind::regularFile) {
            writer.writeBlob("DAT", entry.bytes);
        }
    }
    return platform::CompressedStream::compress(writer.finish(),
                                                platform::CompressedStream::defaultBlockSize);
}

} // namespace vorlane
