// What a transport or a byte link that carries no decorations answers.
#include "Hosting/RunnerLink/RunnerTransport.h"
#include "Hosting/RunnerLink/RunnerByteLink.h"

namespace vorlane {

platform::Task<std::vector<std::string>> RunnerTransport::decorationIDs() {
    co_return std::vector<std::string>{};
}

platform::Task<std::optional<WireDecorationResult>>
RunnerTransport::decorate(DecorationRequest request) {
    (void)request;
    co_return std::nullopt;
}

platform::Task<LinkBytes> RunnerByteLink::sendDecorationIDs() {
    co_return LinkBytes{};
}

platform::Task<LinkBytes> RunnerByteLink::sendDecorate(LinkBytes request) {
    (void)request;
    co_return LinkBytes{};
}

} // namespace vorlane
