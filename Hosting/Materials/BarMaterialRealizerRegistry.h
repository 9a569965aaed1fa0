// What any registry of bar material realizers offers: registering, and finding the realizer of
// a key.
#pragma once

#include "Engine/Rendering/BarMaterialResolver.h"
#include "Hosting/Materials/BarMaterialRealizer.h"
#include "Platform/Lifetime/Disposable.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace vorlane {

// Main thread only. The bar material resolver asks it whether a key can be realized.
class BarMaterialRealizerRegistry : public BarMaterialRealizing {
public:
    using Realizer = BarMaterialRealizer;

    ~BarMaterialRealizerRegistry() override;

    // Adds the realizer until the token is disposed.
    virtual std::shared_ptr<platform::Disposable>
    registerRealizer(std::shared_ptr<BarMaterialRealizer> realizer) = 0;
    // The realizer that answers for the key, or null.
    virtual std::shared_ptr<BarMaterialRealizer> realizer(const std::string& key) const = 0;
    bool isRealizable(const std::string& key) const override = 0;
    // Every key some registered realizer answers for.
    virtual std::set<std::string> realizableKeys() const = 0;
    // Changes whenever the set of registrations changes.
    virtual std::int64_t generation() const = 0;
};

} // namespace vorlane
