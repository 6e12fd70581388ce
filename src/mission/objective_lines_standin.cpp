/*
 * Does nothing when called, so the teardown frees no objective lines.
 */
#include "mission/objective_lines.h"

void FreeObjectiveLines() {}
