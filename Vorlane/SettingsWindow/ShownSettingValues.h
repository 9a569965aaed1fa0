// What the page shown holds of each setting it shows: the value its controls read when they were
// made, or last wrote themselves, and the writes of its own the store has yet to take. Each
// change the store reports is then told apart from the page's own: the program stores a write a
// turn or more after the control made it, in the order they were made, so a stored value that
// is the oldest of the page's writes still on the way is that write landing; anything else came
// from elsewhere (an undo, a retained version, a loaded file, another window) and leaves the
// page behind when it differs from what the page shows.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace vorlane {

class ShownSettingValues {
public:
    using Reader = std::function<std::optional<std::string>(const std::string& extensionID,
                                                            const std::string& key)>;

    // A control showed what it read. While writes of its own are on the way a control shows the
    // newest of them, whatever a read of the store still answers.
    void noteRead(const std::string& extensionID, const std::string& key,
                  const std::optional<std::string>& value);
    // A control wrote `value`, which it shows from now on.
    void noteWrite(const std::string& extensionID, const std::string& key,
                   const std::string& value);

    // The store now holds `stored` for that setting (none: it holds nothing).
    void noteStored(const std::string& extensionID, const std::string& key,
                    const std::optional<std::string>& stored);
    // The extension's settings changed as a whole: each of its settings shown, as `read` answers
    // it now.
    void noteStoredAll(const std::string& extensionID, const Reader& read);

    // Whether some setting shown differs from what the store was last seen to hold. Showing the
    // page again, with a record of its own, brings it up to date.
    bool isBehind() const { return behind_; }

    bool shows(const std::string& extensionID, const std::string& key) const {
        return shown_.contains({extensionID, key});
    }

private:
    struct Shown {
        std::optional<std::string> value;
        // The page's own writes, oldest first, the store has not been seen to take.
        std::deque<std::string> onTheWay;
    };
    std::map<std::pair<std::string, std::string>, Shown> shown_;
    bool behind_ = false;
};

} // namespace vorlane
