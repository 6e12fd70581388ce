// dovrak-leak-probe [leak]: ends through the game's own exit path
// (QuitProgram), after losing a block when asked to. Built only with the
// sanitizers: e2e.leak_check shows that a lost block fails the run.
#include <cstdio>
#include <cstring>

#include "platform/memory.h"
#include "platform/program_exit.h"

namespace {

// Out of the optimiser's sight, so the lost block is really allocated.
void* volatile gLastBlock;

}  // namespace

int main(int argc, char** argv) {
  void* kept = AllocateMemory(64);  // freed by the exit path's FreeAllMemory
  (void)kept;
  if (argc > 1 && std::strcmp(argv[1], "leak") == 0) {
    gLastBlock = new char[4096];
    gLastBlock = nullptr;  // the only pointer is gone: a leak
  }
  QuitProgram();
}
