// Windows of other applications as a scripted element tree, for the tests of resizing kept
// windows.
#pragma once

#include "Platform/Desktop/Accessibility.h"
#include "Platform/Desktop/KeyboardFocus.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::test_support {

using platform::AccessibilityElement;
using platform::AccessibilityValue;
using platform::Point;
using platform::Rect;
using platform::Size;

// Windows by handle; each application's element lists its windows and its focused one. A window
// may refuse widths beyond a limit, as windows with a maximum size of their own do.
class ScriptedWindows final : public platform::Accessibility,
                              public platform::KeyboardFocusReading {
public:
    AccessibilityElement applicationElement(std::int32_t pid) override {
        return AccessibilityElement{std::uint64_t(100000 + pid)};
    }
    std::optional<AccessibilityValue> attribute(const AccessibilityElement& element,
                                                std::string_view name) const override {
        const auto found = elements.find(element.handle);
        if (found == elements.end()) {
            return std::nullopt;
        }
        const auto value = found->second.find(std::string(name));
        if (value == found->second.end()) {
            return std::nullopt;
        }
        return value->second;
    }
    std::vector<std::string> actionNames(const AccessibilityElement&) const override { return {}; }
    bool performAction(const AccessibilityElement&, std::string_view) override { return false; }
    bool setAttribute(const AccessibilityElement& element, std::string_view name,
                      const AccessibilityValue& value) override {
        auto stored = value;
        if (name == "AXSize" && maxWidth.count(element.handle)) {
            auto size = std::get<Size>(value);
            size.width = std::min(size.width, maxWidth.at(element.handle));
            stored = AccessibilityValue{size};
        }
        if (name == "AXSize" && minWidth.count(element.handle)) {
            auto size = std::get<Size>(stored);
            size.width = std::max(size.width, minWidth.at(element.handle));
            stored = AccessibilityValue{size};
        }
        writes.push_back(std::to_string(element.handle) + " " + std::string(name));
        elements[element.handle][std::string(name)] = stored;
        return true;
    }
    std::optional<std::uint32_t> windowNumber(const AccessibilityElement&) const override {
        return std::nullopt;
    }
    void setMessagingTimeout(platform::Duration timeout) override { timeouts.push_back(timeout); }
    // Unset: a desktop that cannot tell which window holds the keyboard focus, or who owns an
    // element.
    std::optional<AccessibilityElement> keyboardFocusedWindow() const override { return keyFocus; }
    std::optional<std::int32_t> elementOwner(const AccessibilityElement& element) const override {
        const auto found = owners.find(element.handle);
        return found == owners.end() ? std::nullopt : std::optional<std::int32_t>(found->second);
    }

    AccessibilityElement addWindow(std::int32_t pid, std::uint64_t handle,
                                   std::string subrole = "AXStandardWindow") {
        elements[handle] = {{"AXSubrole", AccessibilityValue{std::move(subrole)}},
                            {"AXPosition", AccessibilityValue{Point{5, 5}}},
                            {"AXSize", AccessibilityValue{Size{300, 200}}}};
        auto& application = elements[applicationElement(pid).handle];
        auto& listed = application["AXWindows"];
        if (!std::holds_alternative<std::vector<AccessibilityElement>>(listed)) {
            listed = std::vector<AccessibilityElement>{};
        }
        std::get<std::vector<AccessibilityElement>>(listed).push_back(AccessibilityElement{handle});
        application.emplace("AXFocusedWindow", AccessibilityElement{handle});
        return AccessibilityElement{handle};
    }
    Rect frameOf(std::uint64_t handle) const {
        const auto& attributes = elements.at(handle);
        return Rect{std::get<Point>(attributes.at("AXPosition")),
                    std::get<Size>(attributes.at("AXSize"))};
    }

    std::map<std::uint64_t, std::map<std::string, AccessibilityValue>> elements;
    std::map<std::uint64_t, double> maxWidth;
    // A window that never goes narrower, as a window manager keeps it at its minimum size.
    std::map<std::uint64_t, double> minWidth;
    std::optional<AccessibilityElement> keyFocus;
    std::map<std::uint64_t, std::int32_t> owners;
    std::vector<std::string> writes;
    std::vector<platform::Duration> timeouts;
};

} // namespace vorlane::test_support
