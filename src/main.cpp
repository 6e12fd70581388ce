// The program's entry: the command line, the platform, the game, the exit.
#include "net/net_services.h"
#include "platform/command_line.h"
#include "platform/platform_start.h"
#include "platform/program_exit.h"
#include "shell/main_flow.h"

int main(int argc, char** argv) {
  char line[COMMAND_LINE_BUFFER * 2];
  BuildWindowsCommandLine(argc, argv, line, sizeof line);
  CommandLineOptions options;
  ParseCommandLine(line, &options);
  ApplyCommandLine(options);
  StartNetworkServices(options.netHost);
  if (!StartPlatform()) return 0;
  RunGame();
  QuitProgram();
}
