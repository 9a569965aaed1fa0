// Reading and writing "state.json", the bar's hand-made arrangement, and what a damaged one is.
#pragma once

#include "Hosting/Stores/BarState.h"
#include "Hosting/Stores/StoreDamage.h"
#include "Hosting/Stores/StoreDamageLedger.h"
#include "Platform/Storage/AtomicFile.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// Everything is read on load and written on persist; beside its ledger the store only keeps the
// bytes it last wrote or loaded, to know a file it need not decode again. Main thread only, as
// the ledger is; reads and writes are synchronous.
class BarStateStore final {
public:
    static constexpr std::string_view storeKey = "bar-state";
    static constexpr std::string_view subject = "The bar's current arrangement";
    static constexpr std::string_view fileName = "state.json";

    static constexpr std::string_view consequence =
        "The group roster, placement pins, membership edits, and look edits are gone. Vorlane "
        "renamed the file and is saving new changes to a fresh one.";
    // The consequence's second sentence: where records were kept, it follows only what is gone.
    static constexpr std::string_view renamedSentence =
        "Vorlane renamed the file and is saving new changes to a fresh one.";
    static constexpr std::string_view remedy =
        "The renamed file is yours. Open it if you want to look at it, or throw it away.";
    static constexpr std::string_view shapeRefusal =
        "The file is not in a shape this build of Vorlane can read.";
    static constexpr std::string_view versionRefusal =
        "The file was written by a different build of Vorlane than this one.";
    static constexpr std::string_view sizeRefusal =
        "The file is larger than an arrangement file is allowed to be.";

    // Throws std::invalid_argument for a null ledger. `writeHooks` are a test seam of the
    // atomic write.
    explicit BarStateStore(std::shared_ptr<StoreDamageLedger> damageLedger,
                           platform::AtomicWriteHooks writeHooks = {});

    // When set, the whole file path `url()` answers instead of the support folder's file, for
    // isolated launches; process-wide until set back to nothing.
    static std::optional<std::filesystem::path> testOverrideURL();
    static void setTestOverrideURL(std::optional<std::filesystem::path> url);
    // The override when set, else "state.json" in the support folder.
    static std::filesystem::path url();

    // The state the bytes of a state file hold, of whatever format version they give; nothing
    // when they do not decode. Any thread.
    static std::optional<BarState> decode(std::span<const std::uint8_t> bytes);

    // What a damaged state file at `url` is: unreadable, larger than StoreFileBound reads (the
    // size sentence, judged from its size alone), not a state this build can decode (the shape
    // sentence), or of a version outside 1 to 7 (the different-build sentence).
    static StoreDamageDeclaration declaration(const std::filesystem::path& url);

    // The stored state, or BarState::empty() when there is none usable; never fails. A damaged
    // file is moved aside first (or, when it cannot be, the store is latched); a file a newer
    // build wrote stays where it is and latches the store. From a file moved aside, every
    // record that can still be read is kept (salvageBarState), written at once to a fresh file
    // and told to the ledger, which names what was kept beside the damage report.
    BarState load(const std::filesystem::path& url);

    // Writes the state's stored form (storedForm) compactly and atomically, creating missing
    // folders; true when written. The caller's state, which undo keeps, stays as it is.
    // False without touching the disk while the store is latched; false too when the file in
    // place is one this build refuses and cannot be moved aside first, so such a file is never
    // overwritten however it got there.
    bool persist(const BarState& state, const std::filesystem::path& url);
    // Why the last persist's write failed ("Permission denied"); none once one landed, and
    // none for a persist that skipped the disk.
    const std::optional<std::string>& lastWriteFailure() const { return lastWriteFailure_; }

    // The ledger has latched this store: persist will skip.
    bool isPersistLatched() const;

    const std::shared_ptr<StoreDamageLedger>& damageLedger() const { return damageLedger_; }

private:
    // What an assessment found acceptable, kept so that it is not decoded twice.
    struct Accepted {
        std::vector<std::uint8_t> bytes;
        std::optional<BarState> state;
    };
    // The bytes this store last wrote or loaded, and where.
    struct LastAccepted {
        std::filesystem::path url;
        std::vector<std::uint8_t> bytes;
    };

    static StoreDamageDeclaration declaration(const std::filesystem::path& url,
                                              std::shared_ptr<Accepted> accepted);
    // What a damaged file moved aside by this load still holds, kept and written to `url`;
    // nothing when this load moved nothing aside or nothing could be read.
    std::optional<BarState> salvageMovedAside(const std::optional<StoreDamage>& earlier,
                                              const std::filesystem::path& url);
    // Whether the file at `url` holds exactly the bytes last written or loaded there.
    bool holdsLastAccepted(const std::filesystem::path& url) const;

    std::shared_ptr<StoreDamageLedger> damageLedger_;
    platform::AtomicWriteHooks writeHooks_;
    std::optional<LastAccepted> lastAccepted_;
    std::optional<std::string> lastWriteFailure_;
};

} // namespace vorlane
