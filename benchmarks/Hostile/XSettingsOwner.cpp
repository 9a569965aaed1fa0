// An XSETTINGS manager that publishes a valid property of the size asked, made of small integer
// settings, and holds it until it is ended: the large settings property of the hostile-input
// benchmark. Prints "owner <bytes>" once the property is on the server.
#include "tests/PlatformX11/XSettingsManager.h"

#include <unistd.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    const std::size_t target = argc > 1 ? std::stoul(argv[1]) : std::size_t{20} << 20;
    // The header (little-endian mark, serial, count), then "S/<n>" integers to the size.
    std::vector<std::uint8_t> bytes = {0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0};
    std::uint32_t count = 0;
    const auto number = [&](std::uint32_t value, int width) {
        for (int i = 0; i < width; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    };
    while (bytes.size() < target) {
        const std::string name = "S/" + std::to_string(count);
        bytes.push_back(0);
        bytes.push_back(0);
        number(static_cast<std::uint32_t>(name.size()), 2);
        bytes.insert(bytes.end(), name.begin(), name.end());
        bytes.resize(bytes.size() + (4 - name.size() % 4) % 4, 0);
        number(1, 4);
        number(count, 4);
        ++count;
    }
    for (int i = 0; i < 4; ++i) {
        bytes[8 + i] = static_cast<std::uint8_t>(count >> (8 * i));
    }
    const vorlane::test_support::XSettingsManager manager(nullptr, bytes);
    std::printf("owner %zu\n", bytes.size());
    std::fflush(stdout);
    pause();
}
