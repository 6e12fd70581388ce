// A small headless world for the targets whose input acts on objects (the
// COMD chunk, command scripts): cleared tables, slot 0 a lodgment, a 10 x 10
// cell map, and helpers that add resources and units by hand. Resource 0 is a
// throwaway, because index 0 doubles as "none" in every resource field.
#pragma once
#include <cstdint>

void SetUpFuzzWorld();
// A resource of the TYPE word given (nullptr: GENERIC); its index.
int32_t AddFuzzResource(const char* name, const char* typeWord);
// A live unit in the next slot with a fresh id; its slot.
int32_t AddFuzzUnit(int32_t resource, float x, float y, uint8_t side);
// Frees what the world holds (before EndFuzzRun).
void TearDownFuzzWorld();
