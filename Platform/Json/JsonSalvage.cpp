// Salvaging what a damaged JSON document still holds.
#include "Platform/Json/JsonSalvage.h"

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::platform {

namespace {

// Builds the document as the parser reads it and stops at the first error, keeping what it built.
class SalvagingBuilder {
public:
    using json = nlohmann::json;

    std::optional<json> result(bool whole, bool endsInNumber, std::optional<JsonCutPath>* cutPath) {
        if (cutPath != nullptr) {
            cutPath->reset();
        }
        if (!started_) {
            return std::nullopt;
        }
        if (!whole) {
            // A number the input ends in may have been cut short ("72" read as "7"): a wrong
            // value is worse than none.
            if (endsInNumber && lastNumber_) {
                lastNumber_->erase();
            }
            JsonCutPath cut;
            for (std::size_t depth = 0; depth < open_.size(); ++depth) {
                // The outermost array element still open goes with everything inside it.
                if (open_[depth].inArray && depth > 0) {
                    open_[depth - 1].value->erase(open_[depth - 1].value->size() - 1);
                    break;
                }
                if (depth > 0) {
                    cut.push_back(open_[depth].name);
                }
            }
            // With nothing open the document itself was whole, whatever followed it.
            if (cutPath != nullptr && !open_.empty()) {
                *cutPath = std::move(cut);
            }
        }
        return std::move(root_);
    }

    bool null() { return add(json(nullptr)); }
    bool boolean(bool value) { return add(json(value)); }
    bool number_integer(json::number_integer_t value) { return addNumber(json(value)); }
    bool number_unsigned(json::number_unsigned_t value) { return addNumber(json(value)); }
    bool number_float(json::number_float_t value, const std::string&) {
        return addNumber(json(value));
    }
    bool string(std::string& value) { return add(json(std::move(value))); }
    bool binary(json::binary_t&) { return false; }
    bool start_object(std::size_t) { return open(json::object()); }
    bool key(std::string& name) {
        lastNumber_.reset();
        key_ = std::move(name);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
        errorAt_ = position;
        return false;
    }
    std::size_t errorAt() const { return errorAt_; }

private:
    struct Open {
        json* value = nullptr;
        bool inArray = false;
        // The member name or element index it stands under.
        std::string name;
    };

    // The last value read, where it can be taken out again.
    struct Placed {
        json* container = nullptr;
        std::string key;
        void erase() const {
            if (container->is_array()) {
                container->erase(container->size() - 1);
            } else if (container->is_object()) {
                container->erase(key);
            }
        }
    };

    // Where the next value goes, and its name there; null when the document is already whole.
    json* place(bool& inArray, std::string& name) {
        inArray = false;
        lastNumber_.reset();
        if (open_.empty()) {
            if (started_) {
                return nullptr;
            }
            started_ = true;
            return &root_;
        }
        json& container = *open_.back().value;
        if (container.is_array()) {
            inArray = true;
            name = std::to_string(container.size());
            container.push_back(nullptr);
            return &container.back();
        }
        name = key_;
        return &container[key_];
    }
    bool add(json value) {
        bool inArray = false;
        std::string name;
        json* at = place(inArray, name);
        if (at == nullptr) {
            return false;
        }
        *at = std::move(value);
        return true;
    }
    bool addNumber(json value) {
        if (!add(std::move(value))) {
            return false;
        }
        if (!open_.empty()) {
            lastNumber_ = Placed{open_.back().value, key_};
        }
        return true;
    }
    bool open(json container) {
        if (open_.size() >= JsonReader::maximumNesting) {
            return false;
        }
        bool inArray = false;
        std::string name;
        json* at = place(inArray, name);
        if (at == nullptr) {
            return false;
        }
        *at = std::move(container);
        open_.push_back(Open{at, inArray, std::move(name)});
        return true;
    }
    bool close() {
        lastNumber_.reset();
        open_.pop_back();
        return true;
    }

    json root_;
    bool started_ = false;
    std::string key_;
    std::vector<Open> open_;
    std::optional<Placed> lastNumber_;
    std::size_t errorAt_ = 0;
};

} // namespace

std::optional<nlohmann::json> salvageJsonPrefix(std::span<const std::uint8_t> bytes,
                                                std::optional<JsonCutPath>* cut) {
    SalvagingBuilder builder;
    const bool whole = nlohmann::json::sax_parse(bytes.begin(), bytes.end(), &builder,
                                                 nlohmann::json::input_format_t::json, true);
    const auto numberCharacter = [](std::uint8_t c) {
        return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
    };
    // Only a number the damage met at the very end of the input can have lost digits.
    const bool cutInNumber = !whole && !bytes.empty() && numberCharacter(bytes.back()) &&
                             builder.errorAt() >= bytes.size();
    return builder.result(whole, cutInNumber, cut);
}

} // namespace vorlane::platform
