// The program's entry: builds the Windows-style command line and runs WinMain.
#include "platform/startup.h"

int main(int argc, char** argv) {
  char line[COMMAND_LINE_BUFFER * 2];
  BuildWindowsCommandLine(argc, argv, line, sizeof line);
  return WinMain(line);
}
