// Narrowing a list of texts to those a second list also holds, for probes that work through a
// caller's texts in order but only the ones they know.
#pragma once

#include <string>
#include <vector>

namespace vorlane::probes {

// The elements of `texts`, in their order and each occurrence on its own, that equal some
// element of `reference`; the kept text is the one of `texts`. Equality is exact (case and blanks
// count) up to Unicode canonical equivalence, so a precomposed letter matches its base letter
// with the combining mark. Each element is looked up by a linear scan of `reference` from its
// start, which suits the few keys its callers pass.
std::vector<std::string> textsFoundIn(const std::vector<std::string>& texts,
                                      const std::vector<std::string>& reference);

} // namespace vorlane::probes
