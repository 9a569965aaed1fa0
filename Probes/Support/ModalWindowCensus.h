// The modal windows the toolkit holds up at one moment, read without touching them.
#pragma once

#include <cstddef>

namespace vorlane {

struct ModalCensus {
    // The toolkit's active modal window, if one stands.
    bool applicationModal = false;
    // Visible top-level windows that block their parent window.
    std::size_t windowModal = 0;
};

// Main thread only; without a toolkit application nothing stands.
ModalCensus modalCensusNow();

} // namespace vorlane
