// The bar state file: its damage declaration, load and atomic persist.
#include "Hosting/Stores/BarStateStore.h"

#include "Hosting/Stores/StoreFileBound.h"
#include "Hosting/Stores/StoreWriteFailure.h"
#include "Hosting/Stores/SupportDirectory.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Json/JsonWriter.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/SupportDirectory.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace vorlane {

namespace {

std::optional<std::filesystem::path>& overrideURL() {
    static std::optional<std::filesystem::path> value;
    return value;
}

} // namespace

std::optional<BarState> BarStateStore::decode(std::span<const std::uint8_t> bytes) {
    try {
        const nlohmann::json document = platform::JsonReader::parse(bytes);
        BarState state;
        fromJson(platform::JsonReader(document), state);
        return state;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

BarStateStore::BarStateStore(std::shared_ptr<StoreDamageLedger> damageLedger,
                             platform::AtomicWriteHooks writeHooks)
    : damageLedger_(std::move(damageLedger)), writeHooks_(std::move(writeHooks)) {
    if (!damageLedger_) {
        throw std::invalid_argument("BarStateStore: null damage ledger");
    }
}

std::optional<std::filesystem::path> BarStateStore::testOverrideURL() {
    return overrideURL();
}

void BarStateStore::setTestOverrideURL(std::optional<std::filesystem::path> url) {
    platform::assertMainThread("BarStateStore.setTestOverrideURL");
    overrideURL() = std::move(url);
}

std::filesystem::path BarStateStore::url() {
    if (const auto& override = overrideURL()) {
        return *override;
    }
    return SupportDirectory::url() / fileName;
}

StoreDamageDeclaration BarStateStore::declaration(const std::filesystem::path& url) {
    return declaration(url, nullptr);
}

StoreDamageDeclaration BarStateStore::declaration(const std::filesystem::path& url,
                                                  std::shared_ptr<Accepted> accepted) {
    StoreDamageDeclaration declaration;
    declaration.storeKey = std::string(storeKey);
    declaration.consequence = std::string(consequence);
    declaration.remedy = std::string(remedy);
    declaration.files = [url] {
        return std::vector<StoreFile>{StoreFile{url, std::string(subject)}};
    };
    declaration.refusal =
        [accepted](std::span<const std::uint8_t> bytes) -> std::optional<std::string> {
        auto state = decode(bytes);
        if (!state) {
            return std::string(shapeRefusal);
        }
        if (!BarState::isSupportedFormatVersion(state->formatVersion)) {
            return std::string(versionRefusal);
        }
        if (accepted) {
            accepted->bytes.assign(bytes.begin(), bytes.end());
            accepted->state = std::move(*state);
        }
        return std::nullopt;
    };
    declaration.writtenByNewerBuild = [](std::span<const std::uint8_t> bytes) {
        const auto state = decode(bytes);
        return state && state->formatVersion > BarState::currentFormatVersion;
    };
    return StoreFileBound::bounded(std::move(declaration), std::string(sizeRefusal));
}

BarState BarStateStore::load(const std::filesystem::path& url) {
    platform::assertMainThread("BarStateStore.load");
    // The assessment decodes the file already; what it accepted is used rather than read and
    // decoded a second time. A store moved aside earlier is not assessed again: then the file
    // is read here.
    auto accepted = std::make_shared<Accepted>();
    const std::string key(storeKey);
    const auto* latest = damageLedger_->latestReport(key);
    const std::optional<StoreDamage> earlier =
        latest ? std::optional<StoreDamage>(*latest) : std::nullopt;
    damageLedger_->assessAndRecord(declaration(url, accepted));
    if (auto salvaged = salvageMovedAside(earlier, url)) {
        return std::move(*salvaged);
    }
    if (!accepted->state) {
        auto bytes = StoreFileBound::read(url);
        if (!bytes) {
            return BarState::empty();
        }
        auto state = decode(*bytes);
        if (!state || !BarState::isSupportedFormatVersion(state->formatVersion)) {
            return BarState::empty();
        }
        accepted->bytes = std::move(*bytes);
        accepted->state = std::move(state);
    }
    lastAccepted_ = LastAccepted{url, std::move(accepted->bytes)};
    return std::move(*accepted->state);
}

std::optional<BarState> BarStateStore::salvageMovedAside(const std::optional<StoreDamage>& earlier,
                                                         const std::filesystem::path& url) {
    const std::string key(storeKey);
    const auto* latest = damageLedger_->latestReport(key);
    if (latest == nullptr || !latest->wasPreserved || (earlier && *earlier == *latest)) {
        return std::nullopt;
    }
    // A file moved aside for its size is not read again to salvage it.
    const auto bytes = StoreFileBound::read(latest->fileURL, platform::SymbolicLinks::refuse);
    auto salvage = bytes ? salvageBarState(*bytes) : std::nullopt;
    if (!salvage || salvage->keptText().empty()) {
        return std::nullopt;
    }
    const std::string lost = salvage->lostText();
    damageLedger_->noteKept(key, salvage->keptText(),
                            lost.empty() ? std::string(renamedSentence)
                                         : lost + " " + std::string(renamedSentence));
    // Written at once, so what was kept is on disk again however this run ends.
    (void)persist(salvage->state, url);
    return std::move(salvage->state);
}

bool BarStateStore::holdsLastAccepted(const std::filesystem::path& url) const {
    if (!lastAccepted_ || lastAccepted_->url != url) {
        return false;
    }
    try {
        const auto bytes = platform::readRegularFile(url, lastAccepted_->bytes.size(),
                                                     platform::SymbolicLinks::follow);
        return bytes && *bytes == lastAccepted_->bytes;
    } catch (const std::exception&) {
        return false;
    }
}

bool BarStateStore::persist(const BarState& state, const std::filesystem::path& url) {
    platform::assertMainThread("BarStateStore.persist");
    lastWriteFailure_.reset();
    if (isPersistLatched()) {
        return false;
    }
    // The ledger skips a store it already moved aside, yet a refused file can have come back
    // under the name since (another build, the user): it is moved aside before this write, or,
    // when that fails, nothing is written. A file holding exactly the bytes this store last
    // wrote or loaded is known to be acceptable and is not decoded again.
    if (!holdsLastAccepted(url) && !damageLedger_->assessBeforeWrite(declaration(url))) {
        return false;
    }
    std::string text;
    try {
        text = platform::dumpCompact(toJson(storedForm(state)));
    } catch (const std::exception&) {
        return false;
    }
    try {
        if (url.has_parent_path()) {
            platform::ensureDirectory(url.parent_path());
        }
        platform::writeFileAtomically(url, text, writeHooks_);
    } catch (const std::exception& error) {
        lastAccepted_.reset();
        lastWriteFailure_ = writeFailureReason(error);
        return false;
    }
    lastAccepted_ = LastAccepted{url, std::vector<std::uint8_t>(text.begin(), text.end())};
    return true;
}

bool BarStateStore::isPersistLatched() const {
    return damageLedger_->isLatched(std::string(storeKey));
}

} // namespace vorlane
