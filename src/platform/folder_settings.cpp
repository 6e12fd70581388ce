/*
 * Both functions have empty bodies: nothing is loaded, stored or reported.
 */
#include "platform/folder_settings.h"

void LoadFolderSettings() {}
void WriteRegistryPath(const char*, const char*) {}
