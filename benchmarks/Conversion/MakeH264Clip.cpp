// Writes an H.264 clip in MP4 to the file its first argument names, WIDTH HEIGHT FRAMES after it
// (640 360 48 unless given): the conversion benchmark's clip, made in a process of its own so
// that the benchmark's never maps the libraries that encode it.
#include "tests/Platform/Media/Support/H264Clip.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 5) {
        std::cerr << "usage: MakeH264Clip FILE [WIDTH HEIGHT FRAMES]\n";
        return 2;
    }
    vorlane::testing::H264ClipRecipe recipe;
    recipe.width = argc == 5 ? std::atoi(argv[2]) : 640;
    recipe.height = argc == 5 ? std::atoi(argv[3]) : 360;
    recipe.frameCount = argc == 5 ? std::atoi(argv[4]) : 48;
    const auto clip = vorlane::testing::makeH264Clip(recipe);
    if (!clip) {
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(clip->data()), std::streamsize(clip->size()));
    return out.good() ? 0 : 1;
}
