// png_facts FILE...: prints "WIDTHxHEIGHT COLOURS" for each PNG file (the
// colours counted up to 256), or "unreadable", so that the chain's test can
// judge its pictures.

#include <cstdio>

#include "platform/cairo/file_canvas.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::optional<platform::cairo::Image> image = platform::cairo::ReadPng(argv[i]);
    if (!image) std::printf("%s unreadable\n", argv[i]);
    else std::printf("%s %dx%d %d\n", argv[i], image->width, image->height, image->DistinctColours());
  }
  return 0;
}
