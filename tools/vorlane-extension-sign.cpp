// vorlane-extension-sign: the extension signing tool's command line (see
// tools/ExtensionSigning/ExtensionSigningTool.h).
#include "tools/ExtensionSigning/ExtensionSigningTool.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return vorlane::extension_signing::runExtensionSigningTool(arguments, std::cout, std::cerr);
}
