// Every test process runs without a display or a sound card and on the
// virtual clock, whether ctest starts it one test at a time or a person runs
// the whole binary; a variable already set is left as it is.
#include <cstdlib>

namespace {

const bool kHeadless = [] {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("DOVRAK_CLOCK", "virtual", 0);
  return true;
}();

}  // namespace
