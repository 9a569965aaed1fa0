// JSON writing helpers: finiteness checks, case objects and compact output.
#include "Platform/Json/JsonWriter.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace vorlane::platform {

namespace {

std::string nonFiniteText(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    return value < 0 ? "-inf" : "inf";
}

EncodingError nonFinite(double value, CodingPath path) {
    return EncodingError::invalidValue(std::move(path), "Unable to encode the number " +
                                                            nonFiniteText(value) +
                                                            " in JSON: it is not finite.");
}

void walkFinite(const nlohmann::json& value, CodingPath& path) {
    switch (value.type()) {
    case nlohmann::json::value_t::number_float: {
        const double d = value.get<double>();
        if (!std::isfinite(d)) {
            throw nonFinite(d, path);
        }
        break;
    }
    case nlohmann::json::value_t::object:
        for (const auto& item : value.items()) {
            path.push_back(CodingPathComponent::key(item.key()));
            walkFinite(item.value(), path);
            path.pop_back();
        }
        break;
    case nlohmann::json::value_t::array: {
        std::size_t index = 0;
        for (const auto& element : value) {
            path.push_back(CodingPathComponent::index(index++));
            walkFinite(element, path);
            path.pop_back();
        }
        break;
    }
    default:
        break;
    }
}

bool validUtf8(const std::string& text) {
    try {
        (void)nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

// Only run once a dump has failed, to say where the bad text is.
bool locateInvalidText(const nlohmann::json& value, CodingPath& path) {
    switch (value.type()) {
    case nlohmann::json::value_t::string:
        return !validUtf8(value.get_ref<const std::string&>());
    case nlohmann::json::value_t::object:
        for (const auto& item : value.items()) {
            path.push_back(CodingPathComponent::key(item.key()));
            if (!validUtf8(item.key()) || locateInvalidText(item.value(), path)) {
                return true;
            }
            path.pop_back();
        }
        return false;
    case nlohmann::json::value_t::array: {
        std::size_t index = 0;
        for (const auto& element : value) {
            path.push_back(CodingPathComponent::index(index++));
            if (locateInvalidText(element, path)) {
                return true;
            }
            path.pop_back();
        }
        return false;
    }
    default:
        return false;
    }
}

} // namespace

nlohmann::json finiteDouble(double value, const CodingPath& path) {
    if (!std::isfinite(value)) {
        throw nonFinite(value, path);
    }
    return value;
}

nlohmann::json finiteMember(double value, std::string key) {
    return finiteDouble(value, {CodingPathComponent::key(std::move(key))});
}

void checkFinite(const nlohmann::json& document) {
    CodingPath path;
    walkFinite(document, path);
}

std::string dumpCompact(const nlohmann::json& document) {
    checkFinite(document);
    try {
        return document.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
    } catch (const nlohmann::json::type_error& error) {
        CodingPath path;
        locateInvalidText(document, path);
        throw EncodingError::invalidValue(
            std::move(path), std::string("Text is not valid UTF-8 (") + error.what() + ").");
    }
}

nlohmann::json caseObject(std::string_view name, nlohmann::json payload) {
    if (!payload.is_object()) {
        throw std::invalid_argument("the payload of a case object must be an object");
    }
    nlohmann::json result = nlohmann::json::object();
    result[std::string(name)] = std::move(payload);
    return result;
}

nlohmann::json caseObject0(std::string_view name, nlohmann::json value) {
    nlohmann::json payload = nlohmann::json::object();
    payload["_0"] = std::move(value);
    return caseObject(name, std::move(payload));
}

nlohmann::json emptyCase(std::string_view name) {
    return caseObject(name, nlohmann::json::object());
}

} // namespace vorlane::platform
