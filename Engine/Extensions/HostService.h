// The common root of everything published as a host service, so a service table can hold
// services of any type and a consumer can ask whether a service offers an interface.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace vorlane {

// A service class derives from HostService (besides its own interfaces); a value of any other
// type is published wrapped in a HostServiceBox.
class HostService {
public:
    virtual ~HostService();
};

template <class T> class HostServiceBox final : public HostService {
public:
    explicit HostServiceBox(std::shared_ptr<T> value) : value_(std::move(value)) {}
    const std::shared_ptr<T>& value() const { return value_; }

private:
    std::shared_ptr<T> value_;
};

// The value as a host service: itself when it is one, boxed otherwise; null stays null.
template <class T> std::shared_ptr<HostService> makeHostService(std::shared_ptr<T> value) {
    if (!value) {
        return nullptr;
    }
    if constexpr (std::is_base_of_v<HostService, T>) {
        return value;
    } else {
        return std::make_shared<HostServiceBox<T>>(std::move(value));
    }
}

// The service as a T: the service itself when it derives from T, the boxed value when it was
// published as a T, else null.
template <class T> std::shared_ptr<T> hostServiceAs(const std::shared_ptr<HostService>& service) {
    if (!service) {
        return nullptr;
    }
    if constexpr (std::is_class_v<T>) {
        if (auto direct = std::dynamic_pointer_cast<T>(service)) {
            return direct;
        }
    }
    if (auto box = std::dynamic_pointer_cast<HostServiceBox<T>>(service)) {
        return box->value();
    }
    return nullptr;
}

} // namespace vorlane
