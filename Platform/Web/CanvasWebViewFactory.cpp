// The canvas web view, sealed as every canvas needs it.
#include "Platform/Web/CanvasWebViewFactory.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Web/WebBlockRules.h"

namespace vorlane::platform::CanvasWebViewFactory {

namespace {

// The last list compiled and what it compiled to: every canvas of the program carries one list.
const std::optional<WebBlockRules>& compiledOnce(std::string_view ruleList) {
    static std::optional<std::string> text;
    static std::optional<WebBlockRules> rules;
    if (!text || *text != ruleList) {
        text = std::string(ruleList);
        rules = WebBlockRules::compile(ruleList);
    }
    return rules;
}

} // namespace

CanvasWebView makeWebView(WebSchemeAnswer answer, std::string pageScript,
                          std::string_view ruleList) {
    assertMainThread("CanvasWebViewFactory.makeWebView");
    auto policy = std::make_shared<CanvasNavigationPolicy>();
    WebCanvasConfiguration configuration;
    configuration.scriptEnabled = scriptEnabled;
    configuration.scheme = assetURLScheme();
    configuration.answer = std::move(answer);
    configuration.userScripts.push_back(std::move(pageScript));
    configuration.blockRules = compiledOnce(ruleList);
    configuration.navigation = [policy](const WebNavigationAction& action) {
        return policy->decide(action);
    };
    // The planted fault of the canvas's request filter: requests of every scheme go out.
    if (plantedFault("canvas-requests-reach-the-network")) {
        configuration.letOtherSchemesThrough = true;
        configuration.blockRules.reset();
    }
    return CanvasWebView{WebCanvasView::make(std::move(configuration)), policy};
}

} // namespace vorlane::platform::CanvasWebViewFactory
