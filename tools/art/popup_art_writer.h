// The popup art: the box, its buttons (plain and lit) and the mission result
// pictures, with their words drawn in, as 16-bit Targa files under data\popups\.
#pragma once
#include <string>

// Writes root/data/popups/*.tga (the folder is made when missing).
bool WritePopupArt(const std::string& root, std::string* error);

// Sizes the game lays the art out by.
constexpr int POPUP_ART_WIDTH = 360;
constexpr int POPUP_ART_HEIGHT = 190;
constexpr int POPUP_ART_HEIGHT_FONT_LOOKUP = 254;
