/*
 * Finds the running program's folder through /proc and runs another program to its end with fork,
 * execve and waitpid. The child's argument and environment arrays are built in the parent, so
 * after the fork the child only changes folder and executes.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/baselines/baselines.h"

std::string BaselineProgramFolder() {
  char path[PATH_MAX];
  // readlink writes no terminating zero, so the string is built from the returned length.
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string p(path, static_cast<size_t>(n));
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? "." : p.substr(0, slash);
}

int32_t BaselineRunProgram(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& env, const std::string& folder) {
  // The environment: this process's, less the names env sets, plus env.
  std::vector<std::string> merged;
  for (char** e = environ; *e; ++e) {
    const char* eq = std::strchr(*e, '=');
    size_t name = eq ? static_cast<size_t>(eq - *e) : std::strlen(*e);
    bool replaced = false;
    // The comparison takes in the '=', so setting PATH does not drop PATHS.
    for (const std::string& s : env) replaced = replaced || (s.size() > name && s.compare(0, name + 1, *e, name + 1) == 0);
    if (!replaced) merged.push_back(*e);
  }
  merged.insert(merged.end(), env.begin(), env.end());
  // These arrays point into the strings, so merged must be complete first: growing it would move
  // them.
  std::vector<char*> argv, envp;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : merged) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t child = fork();
  if (child < 0) return -1;
  // The folder changes before execve, so a relative program path is looked up there. _exit skips
  // the parent's exit handlers and buffered output.
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
