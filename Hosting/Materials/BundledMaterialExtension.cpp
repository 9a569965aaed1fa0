// The bar's background settings and the material they describe.
#include "Hosting/Materials/BundledMaterialExtension.h"

#include "Engine/Configuration/ChromeConfig.h"
#include "Platform/Numbers/Clamp.h"
#include "Platform/Text/NumberText.h"

#include <cmath>

namespace vorlane {
namespace {

std::optional<double> storedNumber(const std::optional<std::string>& stored) {
    if (!stored) {
        return std::nullopt;
    }
    return platform::parseCFloatingPoint(*stored);
}

CodableColor storedColor(const std::optional<std::string>& stored, CodableColor fallback) {
    if (!stored) {
        return fallback;
    }
    return CodableColor::fromSettingsToken(*stored).value_or(fallback);
}

// Whole percents, halves away from zero.
std::string percentText(double fraction) {
    return std::to_string(static_cast<std::int64_t>(std::round(fraction * 100.0)));
}

} // namespace

BarMaterial BundledMaterialExtension::resolveMaterial(const std::optional<std::string>& choice,
                                                      const BarMaterialRealizing& host,
                                                      CodableColor solidColor) {
    const std::string picked = choice.value_or(std::string(osAdaptiveChoice));
    if (picked == osAdaptiveChoice) {
        for (const auto key : BundledMaterialKey::preference) {
            if (host.isRealizable(std::string(key))) {
                return BarMaterial::material(std::string(key), floorColor);
            }
        }
        return BarMaterial::solid(floorColor);
    }
    const CodableColor color = picked == solidFormChoice ? solidColor : floorColor;
    if (host.isRealizable(picked)) {
        return BarMaterial::material(picked, color);
    }
    return BarMaterial::solid(color);
}

BarMaterial BundledMaterialExtension::liveMaterial(const std::optional<BarMaterial>& pinned,
                                                   const std::optional<std::string>& choice,
                                                   const BarMaterialRealizing& host,
                                                   CodableColor solidColor) {
    if (!pinned) {
        return resolveMaterial(choice, host, solidColor);
    }
    if (const auto* solid = pinned->as<BarMaterial::Solid>()) {
        return BarMaterial::material(std::string(solidFormChoice), solid->color);
    }
    if (const auto* image = pinned->as<BarMaterial::Image>()) {
        if (image->ref.is<ImageRef::File>()) {
            return BarMaterial::material(std::string(mediaFormChoice), image->fallback);
        }
        return BarMaterial::solid(image->fallback);
    }
    return *pinned;
}

std::string BundledMaterialExtension::pickerToken(const BarMaterial& material) {
    if (const auto* image = material.as<BarMaterial::Image>()) {
        return std::string(image->ref.is<ImageRef::File>() ? mediaFormChoice : osAdaptiveChoice);
    }
    if (const auto* named = material.as<BarMaterial::Material>()) {
        return named->key;
    }
    return std::string(osAdaptiveChoice);
}

std::string BundledMaterialExtension::fillToken(const BarMaterial& material) {
    if (const auto* image = material.as<BarMaterial::Image>()) {
        return toString(image->fill);
    }
    return toString(MediaFill::fill);
}

std::string BundledMaterialExtension::solidColorToken(const BarMaterial& material) {
    if (const auto* solid = material.as<BarMaterial::Solid>()) {
        return solid->color.settingsToken();
    }
    if (const auto* named = material.as<BarMaterial::Material>();
        named && named->key == solidFormChoice) {
        return named->fallback.settingsToken();
    }
    return floorColor.settingsToken();
}

CodableColor BundledMaterialExtension::solidColor(const std::optional<std::string>& stored) {
    return storedColor(stored, floorColor);
}

CodableColor BundledMaterialExtension::tintColor(const std::optional<std::string>& stored) {
    return storedColor(stored, ChromeConfig::defaultSurfaceTintColor);
}

double BundledMaterialExtension::surfaceOpacity(const std::optional<std::string>& stored) {
    const auto value = storedNumber(stored);
    return value ? ChromeConfig::clampedSurfaceOpacity(*value / 100.0) : 1.0;
}

double BundledMaterialExtension::tintStrength(const std::optional<std::string>& stored) {
    const auto value = storedNumber(stored);
    return value ? platform::clampToBand(*value / 100.0, 0.0, 1.0) : 0.0;
}

double BundledMaterialExtension::watchdogBudgetFPS(const std::optional<std::string>& stored) {
    const auto value = storedNumber(stored);
    return value ? platform::clampToBand(*value, 1.0, 30.0) : 5.0;
}

std::string BundledMaterialExtension::opacityPercentString(double opacity) {
    return percentText(ChromeConfig::clampedSurfaceOpacity(opacity));
}

std::string BundledMaterialExtension::tintStrengthPercentString(double strength) {
    return percentText(platform::clampToBand(strength, 0.0, 1.0));
}

} // namespace vorlane
