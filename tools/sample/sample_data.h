// The sample data set: every file the game reads, written by our own writers.
#pragma once
#include <string>

// Writes the sample data folder tree under root (root/data/..., root/vids/).
// Returns false and fills *error when something cannot be written.
bool WriteSampleData(const std::string& root, std::string* error);
