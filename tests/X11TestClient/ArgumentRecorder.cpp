// Records the arguments it was started with, for the tests of how a desktop entry's Exec line
// becomes a command: `ArgumentRecorder <folder> <arguments>...` writes the arguments after the
// folder into "<folder>/<pid>.args", each followed by a NUL byte, and moves the file into place
// only once it is whole.
#include <cstdio>
#include <string>

#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        return 2;
    }
    const std::string folder = argv[1];
    const std::string name = folder + "/" + std::to_string(::getpid());
    const std::string partial = name + ".partial";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr) {
        return 1;
    }
    for (int index = 2; index < argc; ++index) {
        const std::string argument = argv[index];
        std::fwrite(argument.data(), 1, argument.size() + 1, file);
    }
    if (std::fclose(file) != 0) {
        return 1;
    }
    return std::rename(partial.c_str(), (name + ".args").c_str()) == 0 ? 0 : 1;
}
