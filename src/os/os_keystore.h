// The key store: the small key file that stands in for the system registry.
//
// The file is settings.ini in $DOVRAK_CONFIG_DIR, else $XDG_CONFIG_HOME/dovrak,
// else ~/.config/dovrak. Keys are sections named by their path
// ("[Software\Dovrak]"); each value is a line "name=type:bytes", the bytes
// written as they are except control bytes, "%" and DEL, which are written
// as %HH. Key paths and value names are matched without regard to letter case.
// Every change rewrites the whole file through a temporary file and a rename,
// so a crash never leaves half a file.
//
// State: up to OS_KEY_HANDLES open keys; every operation reads the file anew.
#pragma once
#include <cstdint>

constexpr int32_t OS_KEY_HANDLES = 8;
constexpr uint32_t OS_KEY_VALUE_MAX = 4096;  // longer values in the file are ignored

// Value types (the registry's numbers).
constexpr int32_t OS_KEY_NONE = 0;
constexpr int32_t OS_KEY_STRING = 1;
constexpr int32_t OS_KEY_BINARY = 3;
constexpr int32_t OS_KEY_DWORD = 4;

// Query results besides the value's type.
constexpr int32_t OS_KEY_MISSING = -1;   // no such value
constexpr int32_t OS_KEY_TOO_LONG = -2;  // the value holds more bytes than the buffer

// Opens the key, creating it (and the file) when missing. Returns a handle
// above 0, or 0 when the key file cannot be read or written; *createdNow
// tells whether the key had to be created by this call.
int32_t OsKeyOpenOrCreate(const char* keyPath, bool* createdNow);
// Copies a value's bytes into buffer. Returns its type (and *size), or
// OS_KEY_MISSING, or OS_KEY_TOO_LONG (buffer left alone, *size the length).
int32_t OsKeyQueryValue(int32_t key, const char* name, uint8_t* buffer, uint32_t capacity, uint32_t* size);
// Stores a value of any type, replacing one of the same name. False on failure.
bool OsKeySetValue(int32_t key, const char* name, int32_t type, const uint8_t* bytes, uint32_t size);
// Stores text with its terminating NUL as a string value.
bool OsKeySetString(int32_t key, const char* name, const char* text);
void OsKeyClose(int32_t key);
// Writes the key file's path (NUL-terminated, cut to size) into out, for
// messages that tell the player which file holds a value.
void OsKeyFilePath(char* out, uint32_t size);

