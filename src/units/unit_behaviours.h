// The unit layer's behaviour handler bodies, registered into the world's
// behaviour table (world/behaviour_table.h) at start-up.
#pragma once

// Registers every handler body units/ owns. Called once by the start-up
// (and by tests and tools that tick the world); registering again is harmless.
void RegisterUnitBehaviours();
