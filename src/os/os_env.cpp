/*
 * Wraps getenv so that both readers treat an empty value as unset.
 */
#include "os/os_env.h"

#include <cstdlib>

const char* OsGetEnv(const char* name) {
  const char* v = std::getenv(name);
  return (v && *v) ? v : nullptr;
}

int64_t OsGetEnvInt(const char* name, int64_t fallback) {
  const char* v = OsGetEnv(name);
  if (!v) return fallback;
  char* end = nullptr;
  long long n = std::strtoll(v, &end, 10);
  // No digits were read; trailing text passes, so 12ab gives 12.
  if (end == v) return fallback;
  return n;
}
