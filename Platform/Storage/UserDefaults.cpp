// Typed preference suites: the shared checks and reads, the in-memory store, and the JSON file
// store that keeps each value's kind and never loses a file it cannot read.
#include "Platform/Storage/UserDefaults.h"

#include "Platform/Crypto/Base64.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/SupportDirectory.h"
#include "Platform/Text/UnicodeText.h"

#include <cerrno>
#include <cmath>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

namespace vorlane::platform {

namespace {

using ValueMap = std::map<std::string, DefaultsValue, std::less<>>;
using Json = nlohmann::json;

[[noreturn]] void refuse(std::string_view key, const std::string& why) {
    throw std::invalid_argument("user defaults: " + why + " for key \"" + std::string(key) + "\"");
}

// The JSON writer refuses text that is not well-formed UTF-8, so such text is refused before it
// is stored.
void checkKey(std::string_view key) {
    if (!isWellFormedUtf8(key)) {
        throw std::invalid_argument("user defaults: key is not well-formed UTF-8");
    }
}

// A value that got past this could not be saved and read back: JSON has no form for NaN or
// infinity, and the writer throws on malformed text, which would fail the save of the whole suite
// and not just of this key.
void checkValue(std::string_view key, const DefaultsValue& value) {
    if (const auto* number = std::get_if<double>(&value); number && !std::isfinite(*number)) {
        refuse(key, "non-finite number");
    }
    if (const auto* text = std::get_if<std::string>(&value); text && !isWellFormedUtf8(*text)) {
        refuse(key, "text that is not well-formed UTF-8");
    }
    if (const auto* texts = std::get_if<DefaultsStringArray>(&value)) {
        for (const auto& text : *texts) {
            if (!isWellFormedUtf8(text)) {
                refuse(key, "text that is not well-formed UTF-8");
            }
        }
    }
}

// Matches the stored kind exactly and converts nothing: an int64 asked for as a double is absent,
// just like a missing key. The value is taken by copy or move, so its content can be moved out.
template <class T> std::optional<T> typed(std::optional<DefaultsValue> value) {
    if (value) {
        if (auto* found = std::get_if<T>(&*value)) {
            return std::move(*found);
        }
    }
    return std::nullopt;
}

// Returns a copy, so the result stays good after the caller lets go of its mutex. The map's
// transparent comparison finds a string_view without building a string.
std::optional<DefaultsValue> lookUp(const ValueMap& values, std::string_view key) {
    if (auto it = values.find(key); it != values.end()) {
        return it->second;
    }
    return std::nullopt;
}

// The keys come out in the map's order, sorted by their bytes.
std::vector<std::string> keysOf(const ValueMap& values) {
    std::vector<std::string> keys;
    keys.reserve(values.size());
    for (const auto& entry : values) {
        keys.push_back(entry.first);
    }
    return keys;
}

// --- the file format ---

Json encode(const DefaultsValue& value) {
    // The member's name carries the kind, so the integer 3 becomes {"int": 3} and the double 3
    // becomes {"double": 3.0}, and decode can tell them apart. A new kind needs a branch in both
    // places.
    struct Encoder {
        Json operator()(bool v) const { return {{"bool", v}}; }
        Json operator()(std::int64_t v) const { return {{"int", v}}; }
        Json operator()(double v) const { return {{"double", v}}; }
        Json operator()(const std::string& v) const { return {{"string", v}}; }
        Json operator()(const DefaultsData& v) const { return {{"data", base64Encode(v)}}; }
        Json operator()(const DefaultsStringArray& v) const { return {{"strings", v}}; }
    };
    return std::visit(Encoder{}, value);
}

// Absent when the entry is not exactly one member of a known kind holding a value of it.
std::optional<DefaultsValue> decode(const Json& entry) {
    if (!entry.is_object() || entry.size() != 1) {
        return std::nullopt;
    }
    const auto member = entry.begin();
    const std::string& kind = member.key();
    const Json& payload = member.value();
    if (kind == "bool" && payload.is_boolean()) {
        return payload.get<bool>();
    }
    if (kind == "int" && payload.is_number_integer()) {
        // The parser holds non-negative integers as unsigned, and one above the int64 maximum
        // would change its value in the conversion: 9223372036854775807 is read,
        // 9223372036854775808 is refused.
        if (payload.is_number_unsigned() &&
            payload.get<std::uint64_t>() >
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return payload.get<std::int64_t>();
    }
    // is_number also accepts an integer, so {"double": 3} reads as 3.0.
    if (kind == "double" && payload.is_number()) {
        const double number = payload.get<double>();
        return std::isfinite(number) ? std::optional<DefaultsValue>(number) : std::nullopt;
    }
    if (kind == "string" && payload.is_string()) {
        return payload.get<std::string>();
    }
    if (kind == "data" && payload.is_string()) {
        if (auto bytes = base64Decode(payload.get_ref<const std::string&>())) {
            return std::move(*bytes);
        }
        return std::nullopt;
    }
    if (kind == "strings" && payload.is_array()) {
        DefaultsStringArray texts;
        for (const auto& element : payload) {
            // One element of another type refuses the whole array; no shortened list is returned.
            if (!element.is_string()) {
                return std::nullopt;
            }
            texts.push_back(element.get<std::string>());
        }
        return texts;
    }
    return std::nullopt;
}

// The values of a file's bytes, or the reason they cannot be read.
std::variant<ValueMap, std::string> parseSuiteFile(const std::vector<std::uint8_t>& bytes) {
    Json document;
    try {
        // An empty file is not valid JSON either, so it throws here and counts as unreadable.
        document = Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::exception& error) {
        return std::string("not JSON: ") + error.what();
    }
    if (!document.is_object()) {
        return std::string("not a JSON object");
    }
    ValueMap values;
    for (const auto& [key, entry] : document.items()) {
        auto value = decode(entry);
        // One bad entry refuses the whole file. Skipping it would let the next save, which writes
        // only what is in memory, drop it from the disk for good.
        if (!value) {
            return "unreadable value for key \"" + key + "\"";
        }
        values.emplace(key, std::move(*value));
    }
    return values;
}

} // namespace

// --- UserDefaults ---

UserDefaults::~UserDefaults() = default;

// The typed readers all go through the virtual value(), so a store supplies one lookup and gets
// every kind.
std::optional<bool> UserDefaults::boolean(std::string_view key) const {
    return typed<bool>(value(key));
}

std::optional<std::int64_t> UserDefaults::int64(std::string_view key) const {
    return typed<std::int64_t>(value(key));
}

std::optional<double> UserDefaults::double_(std::string_view key) const {
    return typed<double>(value(key));
}

std::optional<std::string> UserDefaults::string(std::string_view key) const {
    return typed<std::string>(value(key));
}

std::optional<DefaultsData> UserDefaults::data(std::string_view key) const {
    return typed<DefaultsData>(value(key));
}

std::optional<DefaultsStringArray> UserDefaults::stringArray(std::string_view key) const {
    return typed<DefaultsStringArray>(value(key));
}

void UserDefaults::set(std::string_view key, bool value) {
    setValue(key, value);
}

void UserDefaults::set(std::string_view key, std::int64_t value) {
    setValue(key, value);
}

void UserDefaults::set(std::string_view key, double value) {
    setValue(key, value);
}

void UserDefaults::set(std::string_view key, std::string_view value) {
    // The variant holds a std::string, so the text is copied and the caller's view need not
    // outlive the call.
    setValue(key, std::string(value));
}

void UserDefaults::set(std::string_view key, DefaultsData value) {
    setValue(key, std::move(value));
}

void UserDefaults::set(std::string_view key, DefaultsStringArray value) {
    setValue(key, std::move(value));
}

// Every set overload ends here. Both checks come before store, so a refused key or value throws
// with the suite unchanged.
void UserDefaults::setValue(std::string_view key, DefaultsValue value) {
    checkKey(key);
    checkValue(key, value);
    store(key, std::move(value));
}

// The default for a store that has no write to fail; JsonFileUserDefaults replaces this and
// retryPendingWrite.
std::optional<DefaultsWriteFailure> UserDefaults::pendingWriteFailure() const {
    return std::nullopt;
}

void UserDefaults::retryPendingWrite() {}

// --- InMemoryUserDefaults ---

std::optional<DefaultsValue> InMemoryUserDefaults::value(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return lookUp(values_, key);
}

void InMemoryUserDefaults::remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
    }
}

std::vector<std::string> InMemoryUserDefaults::keys() const {
    std::lock_guard lock(mutex_);
    return keysOf(values_);
}

void InMemoryUserDefaults::removeAll() {
    std::lock_guard lock(mutex_);
    values_.clear();
}

void InMemoryUserDefaults::store(std::string_view key, DefaultsValue value) {
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), std::move(value));
}

// --- JsonFileUserDefaults ---

JsonFileUserDefaults::JsonFileUserDefaults(std::filesystem::path folder, std::string_view suiteName)
    : suiteName_((validateSuiteName(suiteName), suiteName)), folder_(std::move(folder)),
      file_(folder_ / (suiteName_ + ".json")) {
    // Needs no lock, as no other thread can know the object yet. The name has passed
    // validateSuiteName by now, so the file lies directly in the folder.
    load();
}

// Ends with the file's values or with an empty suite. A file that cannot be read, for its content
// or for a system error, is reported to the debug log and not to the caller.
void JsonFileUserDefaults::load() {
    std::string problem;
    try {
        auto bytes = readFile(file_);
        if (!bytes) {
            // No file yet is the ordinary first start, so nothing is logged or moved.
            return;
        }
        auto parsed = parseSuiteFile(*bytes);
        if (auto* values = std::get_if<ValueMap>(&parsed)) {
            values_ = std::move(*values);
            return;
        }
        problem = std::get<std::string>(parsed);
    } catch (const std::system_error& error) {
        problem = error.what();
    }

    // Keep the file for whoever wants to look at it, under the first free name.
    const std::string base = file_.string() + ".corrupt";
    // For the suite "a" the names tried are "a.json.corrupt", "a.json.corrupt.1" and so on up to
    // "a.json.corrupt.999".
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::filesystem::path aside =
            attempt == 0 ? base : base + "." + std::to_string(attempt);
        try {
            // The move itself tests whether the name is free, so no earlier file can be replaced
            // between a check and the move.
            moveFileNoReplace(file_, aside);
            debugLog([&] {
                return "user defaults suite \"" + suiteName_ + "\" could not be read (" + problem +
                       "); moved it to " + aside.string() + " and started empty";
            });
            return;
        } catch (const std::system_error& error) {
            // Only a taken name is worth another attempt; another error, such as a folder without
            // write permission, ends the search.
            if (error.code() != std::errc::file_exists) {
                debugLog([&] {
                    return "user defaults suite \"" + suiteName_ + "\" could not be read (" +
                           problem + ") nor moved aside (" + error.what() + "); started empty";
                });
                return;
            }
        }
    }
    debugLog([&] {
        return "user defaults suite \"" + suiteName_ + "\" could not be read (" + problem +
               ") and every moved-aside name is taken; started empty";
    });
}

// Writes the whole suite, not the one change. The callers hold mutex_ throughout, so saves of one
// object cannot overlap and failure_ matches the last of them.
void JsonFileUserDefaults::save() {
    try {
        // Starts as an object because a default Json is null: an empty suite must be written as
        // "{}", which parseSuiteFile accepts, and not as "null", which it refuses.
        Json document = Json::object();
        for (const auto& [key, value] : values_) {
            document[key] = encode(value);
        }
        ensureDirectory(folder_);
        writeFileAtomically(file_, document.dump(2) + "\n");
        // Read before the reset below, so the recovery is logged once, by the first save that
        // succeeds after a failure.
        if (failure_) {
            debugLog([&] { return "user defaults suite \"" + suiteName_ + "\" written again"; });
        }
        failure_.reset();
    } catch (const std::exception& error) {
        // What the user chose stays chosen: the values are kept, and every later save writes
        // them all.
        failure_ = DefaultsWriteFailure{file_, writeFailureReason(error)};
        // Nothing is thrown on, so set and remove return normally when the disk refuses; the
        // caller learns of it through pendingWriteFailure.
        debugLog([&] {
            return "user defaults suite \"" + suiteName_ + "\" could not be written (" +
                   error.what() + "); its values are kept until it can be";
        });
    }
}

std::optional<DefaultsValue> JsonFileUserDefaults::value(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return lookUp(values_, key);
}

std::vector<std::string> JsonFileUserDefaults::keys() const {
    std::lock_guard lock(mutex_);
    return keysOf(values_);
}

void JsonFileUserDefaults::store(std::string_view key, DefaultsValue value) {
    std::lock_guard lock(mutex_);
    // Memory changes before the disk, so the new value reads back even when the save fails.
    values_.insert_or_assign(std::string(key), std::move(value));
    save();
}

void JsonFileUserDefaults::remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) {
        // Removing a key that is not there writes nothing, and so does not create the file either.
        return;
    }
    values_.erase(it);
    save();
}

void JsonFileUserDefaults::removeAll() {
    std::lock_guard lock(mutex_);
    values_.clear();
    std::error_code error;
    // A file that is already missing is no error for this overload, so clearing a suite that was
    // never saved succeeds.
    std::filesystem::remove(file_, error);
    if (error) {
        // The file stays as it was; the next save writes the suite empty.
        failure_ = DefaultsWriteFailure{file_, error.message()};
    } else {
        // An earlier failed write has nothing left to deliver once the suite is empty and its file
        // gone.
        failure_.reset();
    }
}

std::optional<DefaultsWriteFailure> JsonFileUserDefaults::pendingWriteFailure() const {
    std::lock_guard lock(mutex_);
    return failure_;
}

void JsonFileUserDefaults::retryPendingWrite() {
    std::lock_guard lock(mutex_);
    // Without a failure the disk is not touched. Otherwise save clears failure_ or sets it anew,
    // so this can be called repeatedly.
    if (failure_) {
        save();
    }
}

// --- suites ---

void validateSuiteName(std::string_view name) {
    // Always throws, so each check below can rely on the ones before it having passed.
    auto refuseName = [&](const char* why) {
        throw std::invalid_argument("user defaults: bad suite name \"" + std::string(name) +
                                    "\": " + why);
    };
    if (name.empty()) {
        refuseName("empty");
    }
    // Counted in bytes, not characters. The longest name built from it in load, with
    // ".json.corrupt.999", is 217 bytes, below the 255 that common Linux file systems allow.
    if (name.size() > 200) {
        refuseName("longer than 200 bytes");
    }
    if (!isWellFormedUtf8(name)) {
        refuseName("not well-formed UTF-8");
    }
    if (name.find('/') != std::string_view::npos) {
        refuseName("contains \"/\"");
    }
    // Refused anywhere in the name, so "a..b" fails as well as "..".
    if (name.find("..") != std::string_view::npos) {
        refuseName("contains \"..\"");
    }
    for (const char c : name) {
        // Where char is signed, the bytes of non-ASCII text are negative; without the cast they
        // would count as below 0x20, and a name such as "é" would be refused.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            refuseName("contains a control character");
        }
    }
}

UserDefaultsSuites::~UserDefaultsSuites() = default;

std::shared_ptr<UserDefaults> InMemoryUserDefaultsSuites::suite(std::string_view name) {
    validateSuiteName(name);
    std::lock_guard lock(mutex_);
    // The first request makes an empty slot and fills it; later ones get the same object, so all
    // holders of a suite share its values.
    auto& slot = suites_[std::string(name)];
    if (!slot) {
        slot = std::make_shared<InMemoryUserDefaults>();
    }
    return slot;
}

void InMemoryUserDefaultsSuites::removeSuite(std::string_view name) {
    validateSuiteName(name);
    std::lock_guard lock(mutex_);
    if (auto it = suites_.find(name); it != suites_.end()) {
        // Empties the suite but keeps its slot, so those who already hold it see it cleared and
        // later callers still share it with them.
        it->second->removeAll();
    }
}

JsonFileUserDefaultsSuites::JsonFileUserDefaultsSuites(std::filesystem::path folder)
    : folder_(std::move(folder)) {}

std::shared_ptr<UserDefaults> JsonFileUserDefaultsSuites::suite(std::string_view name) {
    validateSuiteName(name);
    std::lock_guard lock(mutex_);
    auto& slot = suites_[std::string(name)];
    if (!slot) {
        // One object for each name matters here: two on the same file would each save only their
        // own values over the other's. The file is loaded under the lock, so a second caller waits
        // and gets the loaded suite. If construction throws, the slot stays null and the next call
        // tries again.
        slot = std::make_shared<JsonFileUserDefaults>(folder_, name);
    }
    return slot;
}

void JsonFileUserDefaultsSuites::removeSuite(std::string_view name) {
    validateSuiteName(name);
    std::lock_guard lock(mutex_);
    if (auto it = suites_.find(name); it != suites_.end()) {
        // An open suite must drop its values in memory too, or its next save would bring them
        // back. Its own mutex is taken while this one is held.
        it->second->removeAll();
    } else {
        // A suite not opened through this object has only its file to remove. A missing file is
        // fine, but another failure throws here, whereas removeAll records it in failure_.
        std::filesystem::remove(folder_ / (std::string(name) + ".json"));
    }
}

} // namespace vorlane::platform
