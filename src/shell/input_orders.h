// The input file's "order" and "attack" events: move and attack orders given
// through IssueOrder, as clicks will once selection is built. The mission
// loop calls this after its pump.
#pragma once

void IssueInputFileOrders();
