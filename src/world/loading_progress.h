// What the map and mission loaders show while they read: one loading-screen
// frame with a message. Declared here for the loaders below the shell; the
// shell's loading screen implements it (shell/screens/loading_screen.cpp).
#pragma once

// Draws and presents one loading-screen frame; a message of fewer than two
// characters shows the previous one again.
void ShowLoadingScreen(const char* message);
