// A realizer of either kind that answers for a fixed set of keys; a preview realizer among them
// answers every child with an empty result.
#pragma once

#include "Hosting/Materials/BarMaterialRealizer.h"
#include "Hosting/Previews/WindowPreviewRealizer.h"

#include <memory>
#include <set>
#include <string>
#include <utility>

namespace vorlane::test_support {

template <class Interface> class KeyedRealizerBase : public Interface {};

template <> class KeyedRealizerBase<WindowPreviewRealizer> : public WindowPreviewRealizer {
public:
    platform::Task<PreviewResult> realize(PreviewContext context) override {
        return nothing(std::move(context));
    }

private:
    static platform::Task<PreviewResult> nothing(PreviewContext) { co_return PreviewResult{}; }
};

template <> class KeyedRealizerBase<BarMaterialRealizer> : public BarMaterialRealizer {
public:
    std::shared_ptr<BarSurface> makeSurface(const std::string&) override {
        return std::make_shared<BarSurface>();
    }
    void updateSurface(BarSurface&, const std::string&, const BarSurfaceContext&) override {}
};

template <class Interface> class KeyedRealizer final : public KeyedRealizerBase<Interface> {
public:
    explicit KeyedRealizer(std::set<std::string> keys) : keys_(std::move(keys)) {}
    std::set<std::string> keys() const override { return keys_; }

private:
    std::set<std::string> keys_;
};

} // namespace vorlane::test_support
