// The input file's "order" events: move orders given through IssueOrder, as a
// click will once selection is built. The mission loop calls this after its pump.
#pragma once

void IssueInputFileOrders();
