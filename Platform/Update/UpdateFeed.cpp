#include "Platform/Update/UpdateFeed.h"

#include "Platform/Crypto/Base64.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Text/AsciiText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <string_view>
#include <tuple>

namespace vorlane::platform::update {

namespace {

// A member the reader accepted by type but whose value no feed may carry.
[[noreturn]] void refuse(const JsonReader& at, const std::string& why) {
    throw at.dataCorruptedError(why);
}

std::string digestMember(const JsonReader& object, std::string_view key) {
    std::string text = object.string(key);
    if (!isDigestHex(text))
        refuse(object.member(key), "a SHA-256 digest is 64 lower-case hexadecimal digits");
    return text;
}

std::string nonEmptyString(const JsonReader& object, std::string_view key) {
    std::string text = object.string(key);
    if (text.empty())
        refuse(object.member(key), "must not be empty");
    return text;
}

UpdateArchiveRef readArchiveRef(const JsonReader& object) {
    object.asObject();
    UpdateArchiveRef archive;
    archive.url = nonEmptyString(object, "url");
    archive.length = object.uint64("length");
    archive.sha256 = digestMember(object, "sha256");
    archive.signature = nonEmptyString(object, "signature");
    return archive;
}

UpdateItem readItem(const JsonReader& object) {
    object.asObject();
    UpdateItem item;
    item.version = nonEmptyString(object, "version");
    // The version names the folder it is installed in.
    if (item.version.find('/') != std::string::npos || item.version == "." || item.version == "..")
        refuse(object.member("version"), "not a version folder's name");
    item.build = object.int64("build");
    item.channel = object.optionalString("channel");
    item.archive = readArchiveRef(object.object("archive"));
    if (const auto deltas = object.optionalArray("deltas")) {
        for (const JsonReader& delta : *deltas) {
            UpdateDeltaRef ref;
            ref.fromBuild = delta.int64("fromBuild");
            ref.archive = readArchiveRef(delta);
            item.deltas.push_back(std::move(ref));
        }
    }
    item.manifestSha256 = digestMember(object, "manifestSha256");
    return item;
}

UpdateFeed readFeed(const JsonReader& reader) {
    reader.asObject();
    UpdateFeed feed;
    feed.formatVersion = static_cast<int>(reader.int64("formatVersion"));
    if (reader.int64("formatVersion") != 1)
        refuse(reader.member("formatVersion"), "only format 1 is known");
    feed.sequence = reader.int64("sequence");
    for (const JsonReader& item : reader.array("items"))
        feed.items.push_back(readItem(item));
    feed.signedBy = reader.optionalString("signedBy");
    return feed;
}

nlohmann::json archiveJson(const UpdateArchiveRef& archive) {
    return {{"url", archive.url},
            {"length", archive.length},
            {"sha256", archive.sha256},
            {"signature", archive.signature}};
}

} // namespace

FeedReadResult readVerifiedFeed(std::span<const std::uint8_t> feedBytes,
                                std::string_view signatureText,
                                std::span<const Ed25519PublicKey> trustedKeys) {
    const auto signature = base64Decode(trimmedAsciiSpace(signatureText));
    if (!signature || signature->size() != std::tuple_size_v<Ed25519Signature>)
        return UpdateError::make(UpdateErrorCode::feedNotVerified,
                                 "feed.json.sig is damaged: it holds no signature");
    const auto verifying =
        std::find_if(trustedKeys.begin(), trustedKeys.end(),
                     [&](const auto& key) { return ed25519Verify(key, feedBytes, *signature); });
    if (verifying == trustedKeys.end()) {
        // The bytes are searched, not read, for the key they name.
        const std::string_view text(reinterpret_cast<const char*>(feedBytes.data()),
                                    feedBytes.size());
        const bool namesTrustedKey =
            std::any_of(trustedKeys.begin(), trustedKeys.end(), [&](const auto& key) {
                return text.find("\"signedBy\": \"" + base64Encode(key) + "\"") !=
                       std::string_view::npos;
            });
        return UpdateError::make(
            UpdateErrorCode::feedNotVerified,
            namesTrustedKey
                ? "feed.json names a key this copy trusts, but feed.json.sig does not match it: "
                  "the list or its signature was damaged or changed after it was signed"
                : "feed.json.sig was made with a key this copy does not trust");
    }
    // Only signed bytes are parsed.
    try {
        VerifiedFeed verified;
        JsonReader::read(feedBytes,
                         [&](const JsonReader& reader) { verified.feed = readFeed(reader); });
        verified.verifiedBy = *verifying;
        return verified;
    } catch (const DecodingError& error) {
        return UpdateError::make(UpdateErrorCode::feedMalformed, error.what());
    }
}

std::optional<UpdateItem> selectUpdate(const UpdateFeed& feed, std::int64_t runningBuild,
                                       const std::set<std::string>& allowedChannels) {
    const UpdateItem* best = nullptr;
    for (const UpdateItem& item : feed.items) {
        if (item.build < runningBuild ||
            (item.build == runningBuild && !plantedFault("update-offers-the-running-build")))
            continue;
        if (item.channel && !allowedChannels.contains(*item.channel))
            continue;
        if (best == nullptr || item.build > best->build)
            best = &item;
    }
    if (best == nullptr)
        return std::nullopt;
    return *best;
}

std::string writeFeed(const UpdateFeed& feed) {
    nlohmann::json items = nlohmann::json::array();
    for (const UpdateItem& item : feed.items) {
        nlohmann::json object = {{"version", item.version},
                                 {"build", item.build},
                                 {"archive", archiveJson(item.archive)},
                                 {"manifestSha256", item.manifestSha256}};
        if (item.channel)
            object["channel"] = *item.channel;
        if (!item.deltas.empty()) {
            nlohmann::json deltas = nlohmann::json::array();
            for (const UpdateDeltaRef& delta : item.deltas) {
                nlohmann::json entry = archiveJson(delta.archive);
                entry["fromBuild"] = delta.fromBuild;
                deltas.push_back(std::move(entry));
            }
            object["deltas"] = std::move(deltas);
        }
        items.push_back(std::move(object));
    }
    nlohmann::json document = {
        {"formatVersion", feed.formatVersion}, {"sequence", feed.sequence}, {"items", items}};
    if (feed.signedBy)
        document["signedBy"] = *feed.signedBy;
    return document.dump(2) + "\n";
}

} // namespace vorlane::platform::update
