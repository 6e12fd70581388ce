// The input file's "order", "attack" and "build" events: move, attack and
// build orders given through IssueOrder, as clicks will once selection is
// built. The mission loop calls this after its pump.
#pragma once

void IssueInputFileOrders();
// The input file's "save" and "load" events: a save is written at once; a
// load ends the mission with the outcome that loads a saved game.
void HandleInputFileSaveGames();
