// Small typed preferences kept by suite: the UserDefaults interface, an in-memory store for
// tests, a store backed by one JSON file per suite, and the suite collections that open them.
#pragma once

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vorlane::platform {

// One stored value. Its kind is kept as stored: a typed read of another kind finds nothing.
using DefaultsData = std::vector<std::uint8_t>;
using DefaultsStringArray = std::vector<std::string>;
using DefaultsValue =
    std::variant<bool, std::int64_t, double, std::string, DefaultsData, DefaultsStringArray>;

// A save of a suite's file that failed and has not landed since: the file, and why as the
// system put it ("Permission denied").
struct DefaultsWriteFailure {
    std::filesystem::path file;
    std::string reason;

    bool operator==(const DefaultsWriteFailure&) const = default;
};

// A suite of typed values under text keys. Reads never convert between kinds (an integer read
// as text is absent). Writes refuse what could not be saved later: a non-finite double, or a
// key or text that is not well-formed UTF-8 (std::invalid_argument, nothing stored). Nothing
// else a write meets throws: a store that persists and cannot save keeps the change all the
// same (it reads back), tells the failure (pendingWriteFailure), and saves everything it holds
// with its next change or retryPendingWrite, once the file can be written.
class UserDefaults {
public:
    virtual ~UserDefaults();

    std::optional<bool> boolean(std::string_view key) const;
    std::optional<std::int64_t> int64(std::string_view key) const;
    std::optional<double> double_(std::string_view key) const;
    std::optional<std::string> string(std::string_view key) const;
    std::optional<DefaultsData> data(std::string_view key) const;
    std::optional<DefaultsStringArray> stringArray(std::string_view key) const;

    void set(std::string_view key, bool value);
    void set(std::string_view key, std::int64_t value);
    void set(std::string_view key, double value);
    void set(std::string_view key, std::string_view value);
    // Without this a string literal would pick the bool overload.
    void set(std::string_view key, const char* value) { set(key, std::string_view(value)); }
    void set(std::string_view key, DefaultsData value);
    void set(std::string_view key, DefaultsStringArray value);
    // Any other integer type is stored as int64; an unsigned value above its range is refused.
    template <std::integral T>
    requires(!std::same_as<T, bool> &&
             !std::same_as<T, std::int64_t>) void set(std::string_view key, T value) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
            if (value > static_cast<T>(std::numeric_limits<std::int64_t>::max())) {
                throw std::invalid_argument("user defaults: integer out of range for key \"" +
                                            std::string(key) + "\"");
            }
        }
        set(key, static_cast<std::int64_t>(value));
    }
    // Stores a value of whichever kind, with the same checks as the typed setters.
    void setValue(std::string_view key, DefaultsValue value);

    // The stored value of whichever kind, or absent.
    virtual std::optional<DefaultsValue> value(std::string_view key) const = 0;
    // Removing a key that is not there does nothing.
    virtual void remove(std::string_view key) = 0;
    // Every key, sorted by bytes.
    virtual std::vector<std::string> keys() const = 0;
    bool contains(std::string_view key) const { return value(key).has_value(); }

    // The save that failed and has not landed since; none from a store that does not persist.
    virtual std::optional<DefaultsWriteFailure> pendingWriteFailure() const;
    // Tries a failed save again; nothing when none is pending.
    virtual void retryPendingWrite();

protected:
    // Stores a value that already passed the checks.
    virtual void store(std::string_view key, DefaultsValue value) = 0;
};

// Values in memory only, for tests and probes.
class InMemoryUserDefaults final : public UserDefaults {
public:
    std::optional<DefaultsValue> value(std::string_view key) const override;
    void remove(std::string_view key) override;
    std::vector<std::string> keys() const override;
    void removeAll();

protected:
    void store(std::string_view key, DefaultsValue value) override;

private:
    mutable std::mutex mutex_;
    std::map<std::string, DefaultsValue, std::less<>> values_;
};

// Values of one suite in the file "<suite>.json" of a folder, each with its kind, for example
// {"count": {"int": 3}, "name": {"string": "x"}}. Kinds: "bool", "int", "double", "string",
// "data" (Base64) and "strings". Every change rewrites the file atomically, creating the folder
// (mode 0700) when needed; a change whose save fails is kept, and the next change or a retry
// writes all the suite holds (after removeAll, an empty suite). A file that cannot be read or
// understood is moved aside to
// "<suite>.json.corrupt" (".corrupt.1", ".corrupt.2"... when that is taken) and the suite starts
// empty, with a debug log line: nothing is deleted.
class JsonFileUserDefaults final : public UserDefaults {
public:
    // Throws std::invalid_argument for a suite name that cannot name a file (see
    // validateSuiteName).
    JsonFileUserDefaults(std::filesystem::path folder, std::string_view suiteName);

    const std::string& suiteName() const { return suiteName_; }
    const std::filesystem::path& filePath() const { return file_; }

    std::optional<DefaultsValue> value(std::string_view key) const override;
    void remove(std::string_view key) override;
    std::vector<std::string> keys() const override;
    // Forgets every value and deletes the suite's file (a moved-aside file stays).
    void removeAll();
    std::optional<DefaultsWriteFailure> pendingWriteFailure() const override;
    void retryPendingWrite() override;

protected:
    void store(std::string_view key, DefaultsValue value) override;

private:
    void load();
    // Writes the values held now; a failure is kept in failure_ until a save lands. Under the
    // lock.
    void save();

    std::string suiteName_;
    std::filesystem::path folder_;
    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::map<std::string, DefaultsValue, std::less<>> values_;
    std::optional<DefaultsWriteFailure> failure_;
};

// Throws std::invalid_argument unless the name can name a suite file: not empty, at most 200
// bytes, well-formed UTF-8, and without "/", "..", or control characters.
void validateSuiteName(std::string_view name);

// Opens suites by name. Opening the same name again gives the same object, so every holder of a
// suite sees the others' changes.
class UserDefaultsSuites {
public:
    static constexpr std::string_view standardSuiteName = "app.vorlane";

    virtual ~UserDefaultsSuites();

    // The program's own suite.
    std::shared_ptr<UserDefaults> standard() { return suite(standardSuiteName); }
    // Throws std::invalid_argument for a bad name (validateSuiteName).
    virtual std::shared_ptr<UserDefaults> suite(std::string_view name) = 0;
    // Removes every value of the suite; open holders see it empty. Bad names throw as above.
    virtual void removeSuite(std::string_view name) = 0;
};

class InMemoryUserDefaultsSuites final : public UserDefaultsSuites {
public:
    std::shared_ptr<UserDefaults> suite(std::string_view name) override;
    void removeSuite(std::string_view name) override;

private:
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<InMemoryUserDefaults>, std::less<>> suites_;
};

// Suites as JSON files in one folder; the program uses configDirectory().
class JsonFileUserDefaultsSuites final : public UserDefaultsSuites {
public:
    explicit JsonFileUserDefaultsSuites(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return folder_; }
    std::shared_ptr<UserDefaults> suite(std::string_view name) override;
    // Deletes the suite's file even when the suite was never opened here.
    void removeSuite(std::string_view name) override;

private:
    std::filesystem::path folder_;
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<JsonFileUserDefaults>, std::less<>> suites_;
};

} // namespace vorlane::platform
