// The data pack and the file layer: every data file is read through here,
// from the pack first and then the data folder.
#pragma once
#include <cstdint>
#include <cstdio>

void OpenPackFile(const char* name);
int32_t FindPackEntry(const char* name);
uint32_t GetDataFileSize(const char* name);
uint32_t ReadWholeFile(const char* name, void* destination);
FILE* OpenDataFile(const char* name, const char* mode);
char* ReadTextLine(char* buffer, int32_t n, FILE* file);
void CloseDataFile(FILE* file);
uint32_t WriteWholeFile(const char* name, const void* data, uint32_t n);
