// Writer of command-script source files (.kws): 8-bit text, CR LF line ends.
#pragma once
#include <string>
#include <vector>

// Writes the lines to path (folders are created). False and *error on failure.
bool WriteVadaScript(const std::string& path, const std::vector<std::string>& lines,
                     std::string* error);

// The scripts of the first mission, under root/data/SBMS/LEVEL00.
bool WriteSampleVadaScripts(const std::string& root, std::string* error);
