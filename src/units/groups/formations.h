// Formations: in single-player games a selection of like units can be given
// a formation. Units of one formation share a group number; whenever units of
// a group are not laid out, the first of them leads and the others get slot
// points around the leader by the formation's geometry, toward which they
// then steer by themselves in place of their handler while they are idle or
// moving. Nothing here acts in a network game.
//
// Tables: gFormationIcons for a mission (LoadFormationIcons with the
// mission's art, FreeFormationIcons); the menu state and the group counter
// for the program; gFormationMembers is scratch of LayOutFormations.
#pragma once
#include <cstdint>

#include "platform/graphics/image.h"
#include "world/objects/objects.h"
#include "world/unit_groups.h"  // LayOutFormations, FollowFormation, answered here
#include "units/interface_services.h"  // LoadFormationIcons, GetFormationCategory, answered here

enum Formation : int32_t {
  FORMATION_NONE = 0,
  FORMATION_FOLLOW = 1,
  FORMATION_GROUP = 2,
  FORMATION_COLUMN = 3,
  FORMATION_ABREAST_3 = 4,
  FORMATION_ABREAST_5 = 5,
  FORMATION_WING = 6,
  FORMATION_INVERTED_WING = 7,
};
constexpr int32_t FORMATION_KINDS = 8;
constexpr int32_t FORMATION_NAME_SIZE = 20;
constexpr int32_t FORMATION_MENU_ROWS = 3;
constexpr int32_t FORMATION_MENU_COLUMNS = 4;
constexpr uint32_t FORMATION_GROUP_MASK = 0x0FFFFFFFu;  // group numbers keep 28 bits
constexpr float FORMATION_AIRCRAFT_RADIUS = 64.0f;
constexpr float FORMATION_SPACING = 3.0f;  // x the largest footprint length

extern const char kFormationNames[FORMATION_KINDS][FORMATION_NAME_SIZE];
extern const char* const kFormationIconFiles[FORMATION_KINDS];
extern ImageRecord gFormationIcons[FORMATION_KINDS];
// Row 0 (no category, never shown), row 1 land, row 2 air.
extern const int32_t gFormationMenuRows[FORMATION_MENU_ROWS][FORMATION_MENU_COLUMNS];
extern int32_t gFormationCategory;  // found by the last DrawFormationMenu
extern int32_t gFormationMenuOpen;  // 1 while the menu is open (the shell opens it)
extern int32_t gCurrentFormation;   // the kind whose icon the menu leaves unshaded
extern uint32_t gFormationGroupCounter;  // the last group number given, never 0
extern int32_t gFormationMembers[OBJECT_SLOTS];

// Frees every loaded icon.
void FreeFormationIcons();
// Gives the selected units the kind: splits them into groups of one type and
// speed that can reach each other, lays them out, and for kinds from Group
// on sends the idle ground units to their slots.
void SetFormation(int32_t kind);
// 1 when a single-player unit of a laid-out formation is idle or on one of
// the move, attack and patrol behaviours (it keeps station), else 0.
int32_t IsFormationMember(int32_t unit);
// The offset of list entry i (0 the leader) from the leader's point for a
// leader heading h and spacing s; (0, 0) for the leader and unknown kinds.
void FormationSlotOffset(int32_t kind, int32_t i, float s, int32_t h, float* dx, float* dy);
