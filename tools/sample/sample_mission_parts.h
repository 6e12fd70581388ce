#pragma once

// Small pieces every sample mission writer builds its file from: art paths,
// model-drawn unit types, trail types and placed objects.

#include <cstdint>
#include <string>
#include <vector>

#include "formats/mission_lodgment_writer.h"
#include "formats/mission_writer.h"

namespace sample_parts {

// A file of the missions' shared art folder, as a mission line names it.
std::string Art(const char* name, const char* extension);
std::string Num(int32_t v);
// A trail type drawn with the art folder's animation of the same name.
MissionBlock Trail(const char* name);
// A type drawn with a sample model painted with its side's pattern (0 the
// player's, 1 the enemy's, 2 neutral); a tank gets its turret as a child,
// a building or base its ruin (RuinLines) unless the extra lines name its
// death themselves.
MissionBlock ModelType(const char* name, const char* type, const char* model, int32_t cammo,
                       std::vector<std::string> extra, const char* scale = "2.0");
// A rifleman type drawn as a walking figure in the player's colour: the
// sprite sets, frame count, walking row and icon, then TYPE and the extra lines.
MissionBlock SoldierType(const char* name, const char* type, std::vector<std::string> extra);
// The same figure's graphic lines, for writers that format their own blocks.
std::vector<std::string> SoldierLines();
// The ICON line of a type drawn with a sample model: its production button
// and portrait picture.
std::string ModelIconLine(const char* model);
// Writes the figure's sprite sets and icon, and every sample model's icon,
// into the art folder (ending in '/').
bool WriteSoldierArt(const std::string& art, std::string* error);
// The four camouflage patterns every sample mission's header names.
void AddCammoTextures(std::vector<std::string>* header);
// What a destroyed building leaves: the blast of its fall (FRAGFLAGS 1,
// unless the type gives its own flags, which then carry bit 1) and its
// rubble, the death object left where it stood.
extern const char* const RUBBLE;
std::vector<std::string> RuinLines();
// The first resource, a throwaway: index 0 also means none.
MissionBlock PlaceholderType();
// The trail types of a fight's effects: impacts, fragments, smoke, fire,
// craters, the tank wreck and a building's rubble.
void AddEffectTrails(MissionFile* m);
// An object of the given type placed at (x, y) for a side, with its id.
MissionLodgment Placed(const char* resource, int32_t x, int32_t y, int32_t side, uint32_t id);
// The object guards where it stands and where its orders leave it (COGS
// standing behaviour Wait And Defend, the seventh value being the behaviour
// + 1): it fires on what comes into sight instead of parking beside it.
MissionLodgment OnGuard(MissionLodgment o);
// The behaviour that runs the object's command script, one step a tick.
constexpr int32_t RUN_SCRIPT_BEHAVIOUR = 17;

}  // namespace sample_parts
