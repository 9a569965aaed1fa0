// vorlane-release: the release tool's command line (see tools/Release/ReleaseTool.h).
#include "tools/Release/ReleaseTool.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return vorlane::release::runReleaseTool(arguments, std::cout, std::cerr);
}
