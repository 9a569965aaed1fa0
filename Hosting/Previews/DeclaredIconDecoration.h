// The icons extensions declare for applications: an item naming an application (a trait "app:"
// followed by its bundle identifier) shows the icon that an active extension's manifest declares
// for that identifier.
#pragma once

#include "Engine/Contributions/ItemDecoration.h"
#include "Engine/Extensions/ExtensionManifest.h"
#include "Engine/Loading/ExtensionLoader.h"

#include <map>
#include <memory>
#include <string>

namespace vorlane {

// Where the manifests and their activity come from. Main thread only.
class DeclaredIconSource {
public:
    virtual ~DeclaredIconSource() = default;
    // The manifests of the known extensions, by extension identifier.
    virtual const std::map<std::string, ExtensionManifest>& manifests() const = 0;
    // Whether that extension is active now.
    virtual bool hasLiveContributions(const std::string& id) const = 0;
};

// The extension loader as a source, held weakly (the loader's registries hold the decorations):
// once it is gone there are no manifests.
class LoaderDeclaredIconSource final : public DeclaredIconSource {
public:
    explicit LoaderDeclaredIconSource(std::weak_ptr<const ExtensionLoader> loader)
        : loader_(std::move(loader)) {}

    const std::map<std::string, ExtensionManifest>& manifests() const override;
    bool hasLiveContributions(const std::string& id) const override;

private:
    std::weak_ptr<const ExtensionLoader> loader_;
};

// Offered every item; adds no traits. Main thread only.
class DeclaredIconDecoration final : public ItemDecoration {
public:
    // Throws std::invalid_argument for a null source.
    DeclaredIconDecoration(std::string id, std::shared_ptr<const DeclaredIconSource> source);

    std::string id() const override { return id_; }
    ItemFilter filter() const override { return ItemFilter{}; }
    // The image replaced by the icon the first active extension, by ascending identifier,
    // declares for the item's application; anything else unchanged.
    RenderAttributes decorate(const RenderAttributes& attributes, const ItemFacts& facts) override;

private:
    std::string id_;
    std::shared_ptr<const DeclaredIconSource> source_;
};

} // namespace vorlane
