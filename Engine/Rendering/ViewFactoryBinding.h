// Which live-view factories exist where a look is resolved for drawing.
#pragma once

#include <string>

namespace vorlane {

class ViewFactoryBinding {
public:
    virtual ~ViewFactoryBinding() = default;

    virtual bool hasFactory(const std::string& key) const = 0;
};

// Binds no factory, so every live view is drawn as its fallback attributes.
class NoViewFactories final : public ViewFactoryBinding {
public:
    bool hasFactory(const std::string&) const override { return false; }
};

} // namespace vorlane
