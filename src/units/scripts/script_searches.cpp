// The script searches that fill the registers: FINDARESOURCEID finds the
// nearest visible object that matches a name and a long list of tests,
// CLEARARESOURCEID empties a register, and PUSH_ID / POP_ID keep ids on the
// slot's ring of 16.
#include <cmath>
#include <cstring>

#include "mission/blocks/mission_packages.h"
#include "mission/scripts/vada_code.h"
#include "mission/scripts/vada_interpreter.h"
#include "mission/scripts/vada_slots.h"
#include "script_commands_internal.h"
#include "units/unit_services.h"
#include "world/behaviour_table.h"
#include "world/fog.h"
#include "world/map/map_bounds.h"
#include "world/objects/objects.h"
#include "world/orders/order_lists.h"
#include "world/orders/queued_commands.h"
#include "world/objects/resource_record.h"
#include "world/map/terrain_query.h"
#include "world/unit_queries.h"

namespace {

// Answers a script's request for an object by filling register A or B of its slot. FindResourceId
// turns the operands into a Search, FindNearest scans the object table with it, and IsCandidate
// and PassesLateTests reject what does not fit. Registers and the id ring hold unique ids, not
// table indexes, so a later use must look the object up again. A register B result also sets the
// slot's found point, from which a following search can start.
constexpr int32_t SEARCH_RANGE_ALL = 4000000;
constexpr int32_t RANGE_NO_SECOND_HANDLER = -1;
constexpr int32_t REFERENCE_FOUND_POINT = -1;
constexpr int32_t REFERENCE_SELF = -2;
constexpr int32_t REFERENCE_REGISTER_A = -3;
constexpr int32_t REFERENCE_ATTACKERS = -4;
constexpr int32_t REGISTER_A_ONLY = 0;   // register A, and the candidate must be free of orders
constexpr int32_t REGISTER_PUSHED = 2;   // ids on the stack are skipped; the result is pushed
constexpr int32_t REGISTER_BY_NAME = 3;  // the name is part of a building name, all slots
constexpr int32_t REGISTER_SATELLITES = 6;
constexpr int32_t ARMOR_SUPPLY_STATION = 21;
constexpr int32_t ARMOR_CREWED_LAUNCHER = 28;
constexpr int32_t TRANSPORT_STATE_RIDING = 3;
// Lower package indexes count as no package, both when a name is looked up and when a candidate's
// package role is tested.
constexpr int32_t PACKAGE_FIRST = 3;
constexpr int32_t PATROL_LOW_ALTITUDE = 10;

enum MatchMode : int32_t {
  MATCH_NONE = 0,
  MATCH_PACKAGE = -1,
  MATCH_RESOURCE = 1,
  MATCH_ALL = 2,
  MATCH_GROUND = 3,
  MATCH_ORDNANCE = 4,
  MATCH_BUILDING_NAME = 5,
  MATCH_AIR = 6,
  MATCH_SEA = 7,
};

// One prepared search. The range is exclusive and shrinks to the best distance inside FindNearest;
// resource and package mean something only in the mode that matches them. The name is borrowed,
// not copied.
struct Search {
  int32_t side, x, y, range, reg;
  bool noSecondHandler;
  int32_t attackersOf;  // reference -4: register B's object, else -1
  int32_t mode, resource, package;
  const char* name;
  int32_t seenBy;  // the running object's side
};

// Answers -1 for an object without a valid resource, which then equals none of the type tests.
int32_t TypeOf(int32_t o) {
  int32_t r = gObjects[o].resourceIndex;
  return r >= 0 && r < gResourceCount ? gResources[r].type : -1;
}

// The order decides which meaning wins: the group words first, then the building name search of
// register 3, then resources, then packages. A resource named like a group word could not be found
// this way.
int32_t MatchModeOf(const char* name, int32_t reg, int32_t* resource, int32_t* package) {
  static const struct {
    const char* word;
    int32_t mode;
  } kWords[] = {{"ALL", MATCH_ALL},     {"ALLGROUND", MATCH_GROUND}, {"ALLAIR", MATCH_AIR},
                {"ALLSEA", MATCH_SEA}, {"ALLORDINANCE", MATCH_ORDNANCE}};
  for (const auto& w : kWords)
    if (std::strcmp(name, w.word) == 0) return w.mode;
  if (reg == REGISTER_BY_NAME) return MATCH_BUILDING_NAME;
  int32_t r = FindResourceByName(name);
  // Index 0 and resources with frameMode 0 are not accepted, but the name still gets its chance as
  // a package.
  if (r > 0 && r < gResourceCount && gResources[r].frameMode != 0) {
    *resource = r;
    return MATCH_RESOURCE;
  }
  int32_t p = FindPackageByName(name);
  if (p >= PACKAGE_FIRST) {
    *package = p;
    return MATCH_PACKAGE;
  }
  return MATCH_NONE;
}

// Only the two playing sides are held back by fog, each through its own lookup. A script run by an
// object of another side sees the whole map.
bool IsRevealed(int32_t seenBy, int32_t x, int32_t y) {
  if (seenBy == SIDE_OTHER) return GetFogValueSide2(x, y) >= 1;
  if (seenBy == SIDE_LOCAL) return GetShownFogValue(x, y) > 0;
  return true;
}

bool MatchesMode(const Search& s, int32_t o) {
  const PlacementRecord& p = gPlacements[o];
  int32_t type = TypeOf(o);
  switch (s.mode) {
    // Resource and package matches do not look at the placement state, unlike the group words
    // below.
    case MATCH_RESOURCE: return gObjects[o].resourceIndex == s.resource;
    case MATCH_PACKAGE: return gObjects[o].packageIndex == s.package;
    case MATCH_ALL: return p.state == STATE_ORDINARY;
    case MATCH_GROUND:
      return p.state == STATE_ORDINARY && p.altitude == 0 && type != RESOURCE_AIR && type != RESOURCE_SEA &&
             IsCombatUnit(o);
    case MATCH_ORDNANCE: return p.state == STATE_PROJECTILE;
    case MATCH_BUILDING_NAME: {
      // One byte longer than the field, so that a name filling it completely still gets an end
      // mark before strstr reads it.
      char name[sizeof gObjects[o].name + 1];
      std::memcpy(name, gObjects[o].name, sizeof gObjects[o].name);
      name[sizeof gObjects[o].name] = '\0';  // a lodgment name may fill the field
      return std::strstr(name, s.name) != nullptr;
    }
    case MATCH_AIR: return p.state == STATE_ORDINARY && type == RESOURCE_AIR;
    case MATCH_SEA: return p.state == STATE_ORDINARY && type == RESOURCE_SEA;
    default: return false;
  }
}

// The tests that need no distance, cheapest first.
bool IsCandidate(const Search& s, int32_t self, int32_t o) {
  const ObjectRecord& w = gObjects[o];
  const PlacementRecord& p = gPlacements[o];
  // The resource index is checked here because the record is read by that index further down.
  if (o == self || w.resourceIndex < 0 || w.resourceIndex >= gResourceCount) return false;
  if (p.side != s.side || (w.controlFlags & CONTROL_NO_ENGAGEMENT) != 0) return false;
  if (s.noSecondHandler && w.secondHandler != HANDLER_NONE) return false;
  const ResourceRecord& r = gResources[w.resourceIndex];
  if (r.armor == ARMOR_SUPPLY_STATION) return false;
  // Satellites are found only through register 6, and even then not while they are over pavement.
  if (r.type == RESOURCE_SATELLITE &&
      (s.reg != REGISTER_SATELLITES || GetTerrainTypeAt(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)) == TERRAIN_PAVEMENT))
    return false;
  if (!MatchesMode(s, o)) return false;
  // Of the objects that belong to a package, only those with role 1 can be found, so one package
  // does not answer with several of its members.
  if (w.packageIndex >= PACKAGE_FIRST && w.packageRole != 1) return false;
  // Anything in the air is turned away unless its home behaviour is 1 or 2.
  if (!(w.homeBehaviour == 1 || w.homeBehaviour == 2 || p.altitude < 1)) return false;
  if (RunsBehaviour(o, MOVE_FROM_PARENT)) return false;
  // Register A is meant to receive an object that can take an order now, so riders, low patrols
  // and objects with an order state of 1 or more are dropped.
  if (s.reg == REGISTER_A_ONLY) {
    if (w.transportState == TRANSPORT_STATE_RIDING) return false;
    if (RunsBehaviour(o, PATROL_AROUND) && p.altitude <= PATROL_LOW_ALTITUDE) return false;
    if (w.orderState >= 1) return false;
  }
  // Zero means not carried. Carried objects can go only into register A, and not even there when
  // the carrier has armor class 28.
  if (w.carrier != 0) {
    int32_t carrier = SlotFromIndexPlusOne(w.carrier);
    if (s.reg != REGISTER_A_ONLY) return false;
    if (IsValidSlot(carrier)) {
      int32_t cr = gObjects[carrier].resourceIndex;
      if (cr >= 0 && cr < gResourceCount && gResources[cr].armor == ARMOR_CREWED_LAUNCHER) return false;
    }
  }
  // For reference -4 the candidate must have some attack range against register B's object.
  if (s.attackersOf >= 0 && GetAttackRange(o, s.attackersOf) == 0) return false;
  return IsRevealed(s.seenBy, static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
}

bool IsOnIdStack(int32_t slot, uint32_t id) {
  // All entries are compared, not just those below the top. Popping does not erase an id, so it
  // stays excluded until a later push overwrites it.
  for (int32_t v : gVadaSlots.idStack[slot])
    if (static_cast<uint32_t>(v) == id) return true;
  return false;
}

// The tests that come after the distance: the order and stack lookups.
bool PassesLateTests(const Search& s, int32_t slot, int32_t o) {
  // The two register kinds need different checks: register A wants an object without listed,
  // boarding or queued orders, the others want one inside the map and, for register 2, not on the
  // ring.
  if (s.reg != REGISTER_A_ONLY) {
    if (!IsPointInsideMap(ObjectX(o), ObjectY(o))) return false;
    if (s.reg == REGISTER_PUSHED && IsOnIdStack(slot, gObjects[o].uniqueId)) return false;
    return true;
  }
  return !IsInOrderList(o) && !IsBoardingHomeBase(o) && !HasQueuedCommand(o);
}

void PushId(int32_t slot, int32_t value) {
  int32_t& top = gVadaSlots.idStackTop[slot];
  if (top < 0 || top >= VADA_ID_STACK_SIZE) top = 0;  // the top comes from save games
  // The top is the next place to write. At 15 the id goes into the last place and the top returns
  // to 0, so the seventeenth push replaces the oldest id.
  gVadaSlots.idStack[slot][top] = value;
  top = (top + 1) % VADA_ID_STACK_SIZE;
}

int32_t FindNearest(const Search& s, int32_t slot, int32_t self) {
  int32_t best = -1;
  int32_t bestDistance = s.range;
  // Building names are searched from slot 0; other searches skip the slots below the dynamic ones.
  int32_t first = s.mode == MATCH_BUILDING_NAME ? 0 : FirstDynamicSlot();
  int32_t end = ObjectLoopEnd();
  for (int32_t o = first; o < end; ++o) {
    // The side and the distance first: they turn away most objects. The
    // truncated distance is below the best exactly when the squared distance
    // is below the best's square, so the root is taken only for a new best.
    if (gPlacements[o].side != s.side || !IsLiveObject(o)) continue;
    double dx = static_cast<double>(gPlacements[o].x) - s.x;
    double dy = static_cast<double>(gPlacements[o].y) - s.y;
    double squared = dx * dx + dy * dy;
    // Doubles are needed because 4000000 squared does not fit 32 bits. The limit itself is
    // excluded: with a range of 500, an object exactly 500 away is not found.
    if (squared >= static_cast<double>(bestDistance) * bestDistance) continue;
    if (!IsCandidate(s, self, o) || !PassesLateTests(s, slot, o)) continue;
    best = o;
    // Cutting the root to a whole number favours the lower slot: after a best of 100.7, stored as
    // 100, an object at 100.3 has a square above 10000 and is passed over.
    bestDistance = static_cast<int32_t>(std::sqrt(squared));
  }
  return best;
}

void FindResourceId(const ScriptCommand* c) {
  Search s{};
  s.side = c->Op(1);
  s.x = c->Op(2);
  s.y = c->Op(3);
  s.range = c->Op(4);
  s.reg = c->Op(6);
  s.attackersOf = -1;
  // Must be noted before the next line, which overwrites the -1 with the full range.
  s.noSecondHandler = s.range == RANGE_NO_SECOND_HANDLER;
  if (s.range == 0 || s.range == RANGE_NO_SECOND_HANDLER) s.range = SEARCH_RANGE_ALL;
  s.seenBy = gPlacements[c->object].side;
  const char* name = GetVadaString(c->Op(5));
  s.name = name ? name : "";
  s.mode = MatchModeOf(s.name, s.reg, &s.resource, &s.package);
  bool searchable = s.mode != MATCH_NONE;
  // The x operand doubles as a code for the reference point. With -1 the search starts where the
  // last register B result stood, so searches can be chained.
  if (s.x == REFERENCE_FOUND_POINT) {
    s.x = gVadaSlots.foundX[c->slot];
    s.y = gVadaSlots.foundY[c->slot];
  } else if (s.x == REFERENCE_SELF) {
    s.x = ObjectX(c->object);
    s.y = ObjectY(c->object);
  } else if (s.x == REFERENCE_REGISTER_A) {
    int32_t a = ScriptRegisterA(c->slot);
    // Without register A's object there is no point to measure from: nothing is found.
    if (a < 0) searchable = false;
    else {
      s.x = ObjectX(a);
      s.y = ObjectY(a);
    }
  } else if (s.x == REFERENCE_ATTACKERS) {
    s.attackersOf = ScriptRegisterB(c->slot);
    if (s.attackersOf < 0) searchable = false;
  }
  int32_t found = searchable ? FindNearest(s, c->slot, c->object) : -1;
  int32_t slot = c->slot;
  if (s.reg == REGISTER_A_ONLY) {
    // Register A is cleared when nothing is found, so a script can test it for 0. Its stored side
    // is left as it was.
    gVadaSlots.registerA[slot] = found >= 0 ? static_cast<int32_t>(gObjects[found].uniqueId) : 0;
    if (found >= 0) gVadaSlots.registerASide[slot] = gPlacements[found].side;
    return;
  }
  if (found < 0) return;  // register B keeps what it held
  gVadaSlots.registerB[slot] = static_cast<int32_t>(gObjects[found].uniqueId);
  gVadaSlots.registerBSide[slot] = gPlacements[found].side;
  gVadaSlots.foundX[slot] = ObjectX(found);
  gVadaSlots.foundY[slot] = ObjectY(found);
  // Since ids on the ring are skipped, repeating the same register 2 search gives the nearest
  // object, then the next nearest, and so on.
  if (s.reg == REGISTER_PUSHED) PushId(slot, gVadaSlots.registerB[slot]);
}

void PopId(const ScriptCommand* c) {
  int32_t slot = c->slot;
  int32_t& top = gVadaSlots.idStackTop[slot];
  if (top < 0 || top >= VADA_ID_STACK_SIZE) top = 0;
  // Steps back to the last written place: a top of 0 goes to 15, a top of 5 to 4. No count of
  // entries is kept.
  top = top == 0 ? VADA_ID_STACK_SIZE - 1 : top - 1;
  int32_t value = gVadaSlots.idStack[slot][top];
  int32_t o = FindVadaObject(value);
  int32_t where = c->Op(1);
  if (where == 1 || where == 2) {
    gVadaSlots.registerB[slot] = value;
    // The id goes into the register even if its object is gone; the side and the found point then
    // keep their earlier values.
    if (o >= 0) {
      gVadaSlots.registerBSide[slot] = gPlacements[o].side;
      gVadaSlots.foundX[slot] = ObjectX(o);
      gVadaSlots.foundY[slot] = ObjectY(o);
    }
  } else {
    gVadaSlots.registerA[slot] = value;
    if (o >= 0) gVadaSlots.registerASide[slot] = gPlacements[o].side;
  }
}

}  // namespace

// Must name the same opcodes as the switch in RunScriptSearchCommand.
bool IsScriptSearchOpcode(int32_t op) {
  return op == VADA_FINDARESOURCEID || op == VADA_CLEARARESOURCEID || op == VADA_PUSH_ID || op == VADA_POP_ID;
}

int32_t RunScriptSearchCommand(ScriptCommand* c) {
  int32_t op = c->Op(0);
  int32_t slot = c->slot;
  switch (op) {
    case VADA_FINDARESOURCEID: FindResourceId(c); break;
    case VADA_CLEARARESOURCEID:
      // Only the id is cleared; the side and the found point remain.
      if (c->Op(1) == 0) gVadaSlots.registerA[slot] = 0;
      else gVadaSlots.registerB[slot] = 0;
      break;
    case VADA_PUSH_ID: {
      int32_t what = c->Op(1);
      // 1 pushes register B, other values up to 2 push register A, and from 3 on the operand
      // itself is the id: 57 pushes 57.
      int32_t value = what == 1 ? gVadaSlots.registerB[slot] : what <= 2 ? gVadaSlots.registerA[slot] : what;
      PushId(slot, value);
      break;
    }
    case VADA_POP_ID: PopId(c); break;
    default: break;
  }
  return c->pc + VadaInstructionWords(op);
}
