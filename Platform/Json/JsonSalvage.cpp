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

    std::optional<json> result() {
        if (!started_) {
            return std::nullopt;
        }
        // The outermost array element still open goes with everything inside it.
        for (std::size_t depth = 0; depth < open_.size(); ++depth) {
            if (open_[depth].inArray && depth > 0) {
                open_[depth - 1].value->erase(open_[depth - 1].value->size() - 1);
                break;
            }
        }
        return std::move(root_);
    }

    bool null() { return add(json(nullptr)); }
    bool boolean(bool value) { return add(json(value)); }
    bool number_integer(json::number_integer_t value) { return add(json(value)); }
    bool number_unsigned(json::number_unsigned_t value) { return add(json(value)); }
    bool number_float(json::number_float_t value, const std::string&) { return add(json(value)); }
    bool string(std::string& value) { return add(json(std::move(value))); }
    bool binary(json::binary_t&) { return false; }
    bool start_object(std::size_t) { return open(json::object()); }
    bool key(std::string& name) {
        key_ = std::move(name);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }

private:
    struct Open {
        json* value = nullptr;
        bool inArray = false;
    };

    // Where the next value goes; null when the document is already whole.
    json* place(bool& inArray) {
        inArray = false;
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
            container.push_back(nullptr);
            return &container.back();
        }
        return &container[key_];
    }
    bool add(json value) {
        bool inArray = false;
        json* at = place(inArray);
        if (at == nullptr) {
            return false;
        }
        *at = std::move(value);
        return true;
    }
    bool open(json container) {
        if (open_.size() >= JsonReader::maximumNesting) {
            return false;
        }
        bool inArray = false;
        json* at = place(inArray);
        if (at == nullptr) {
            return false;
        }
        *at = std::move(container);
        open_.push_back(Open{at, inArray});
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    json root_;
    bool started_ = false;
    std::string key_;
    std::vector<Open> open_;
};

} // namespace

std::optional<nlohmann::json> salvageJsonPrefix(std::span<const std::uint8_t> bytes) {
    SalvagingBuilder builder;
    (void)nlohmann::json::sax_parse(bytes.begin(), bytes.end(), &builder,
                                    nlohmann::json::input_format_t::json, true);
    return builder.result();
}

} // namespace vorlane::platform
