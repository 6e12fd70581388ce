/*
 * Empties the objective lines in place, blanking each before zeroing the count.
 */
#include "objective_lines.h"

#include "trigger_records.h"

void FreeObjectiveLines() {
  for (int32_t i = 0; i < OBJECTIVE_LINE_LIMIT; ++i) gObjectiveLines[i][0] = 0;
  gObjectiveLineCount = 0;
}
