// Folder settings: the installation, data and video folders.
#pragma once

void LoadFolderSettings();
void WriteRegistryPath(const char* valueName, const char* path);
