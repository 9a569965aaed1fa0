// One typed field of an archive entry header, keyed by three characters ("PAT", "TYP",
// "DAT"...): a flag, an unsigned integer, a string, a hash digest, a time or a blob. A blob
// field holds only the size (and the offset among the entry's blobs) of data that follows the
// header.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vorlane::platform {

class ArchiveField {
public:
    struct Flag {
        bool operator==(const Flag&) const = default;
    };
    struct UnsignedInteger {
        std::uint64_t value;
        bool operator==(const UnsignedInteger&) const = default;
    };
    struct String {
        std::string value;
        bool operator==(const String&) const = default;
    };
    // A digest of 4 (CRC-32), 20 (SHA-1), 32 (SHA-256), 48 (SHA-384) or 64 (SHA-512) bytes.
    struct Hash {
        std::vector<std::uint8_t> digest;
        bool operator==(const Hash&) const = default;
    };
    // Seconds, with or without nanoseconds.
    struct Timespec {
        std::int64_t seconds;
        std::optional<std::uint32_t> nanoseconds;
        bool operator==(const Timespec&) const = default;
    };
    // `offset` is where the blob starts among the data that follows the header; a writer
    // places blobs in field order and ignores it.
    struct Blob {
        std::uint64_t size;
        std::uint64_t offset;
        bool operator==(const Blob&) const = default;
    };
    using Value = std::variant<Flag, UnsignedInteger, String, Hash, Timespec, Blob>;

    static ArchiveField flag(std::string key) { return {std::move(key), Flag{}}; }
    static ArchiveField unsignedInteger(std::string key, std::uint64_t value) {
        return {std::move(key), UnsignedInteger{value}};
    }
    static ArchiveField string(std::string key, std::string value) {
        return {std::move(key), String{std::move(value)}};
    }
    static ArchiveField hash(std::string key, std::vector<std::uint8_t> digest) {
        return {std::move(key), Hash{std::move(digest)}};
    }
    static ArchiveField timespec(std::string key, std::int64_t seconds,
                                 std::optional<std::uint32_t> nanoseconds = std::nullopt) {
        return {std::move(key), Timespec{seconds, nanoseconds}};
    }
    static ArchiveField blob(std::string key, std::uint64_t size, std::uint64_t offset = 0) {
        return {std::move(key), Blob{size, offset}};
    }

    const std::string& key() const { return key_; }
    const Value& value() const { return value_; }
    template <class C> const C* as() const { return std::get_if<C>(&value_); }

    bool operator==(const ArchiveField&) const = default;

private:
    ArchiveField(std::string key, Value value) : key_(std::move(key)), value_(std::move(value)) {}

    std::string key_;
    Value value_;
};

} // namespace vorlane::platform
