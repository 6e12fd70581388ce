// dovrak-mkdata OUT: writes the sample data set into the folder OUT.
#include <cstdio>
#include <cstring>
#include <string>

#include "sample/sample_data.h"

int main(int argc, char** argv) {
  const bool help = argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
  // A first argument that starts with "-" is an option this tool does not
  // know, never a folder to write into.
  if (argc != 2 || argv[1][0] == '-' || argv[1][0] == 0) {
    std::fprintf(help ? stdout : stderr, "usage: dovrak-mkdata OUT (writes the sample data set into the folder OUT)\n");
    return help ? 0 : 2;
  }
  std::string error;
  if (!WriteSampleData(argv[1], &error)) {
    std::fprintf(stderr, "dovrak-mkdata: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
