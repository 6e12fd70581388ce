// dovrak-mkdata OUT: writes the sample data set into the folder OUT.
#include <cstdio>
#include <string>

#include "sample_data.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dovrak-mkdata OUT\n");
    return 2;
  }
  std::string error;
  if (!WriteSampleData(argv[1], &error)) {
    std::fprintf(stderr, "dovrak-mkdata: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
