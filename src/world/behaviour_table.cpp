#include "world/behaviour_table.h"

#include "world/objects/object_remove.h"
#include "world/objects/objects.h"
#include "world/paths/path_following.h"

namespace {

using NameTable = std::array<std::array<char, BEHAVIOUR_NAME_SIZE>, BEHAVIOUR_SLOTS>;

// Copies at most 16 characters: the names that fill the field keep no NUL.
constexpr std::array<char, BEHAVIOUR_NAME_SIZE> Name16(const char* text) {
  std::array<char, BEHAVIOUR_NAME_SIZE> out{};
  for (int32_t i = 0; i < BEHAVIOUR_NAME_SIZE && text[i] != 0; ++i) out[i] = text[i];
  return out;
}

constexpr const char* kNames[64] = {
    "Wait For Orders", "Plane Waiting", "Heli Waiting", "Patrol Around",
    "Wait With Radar", "Patrol Around", "Plane Patrol", "Heli Patrol",
    "Plane Take Off", "Heli Take Off", "Move To Target", "Continue Motion",
    "Fire Ordinance", "Go To Location", "Wait And Defend", "Heli Patrol",
    "Protect&Defend", "Run C&C", "Radar Plane", "Open Silo/Fire",
    "Delay Trigger", "Wait Trigger", "Init Fire", "Wait For Death",
    "Drone Spawner", "Animate Always", "Travel Trans", "Wait To Pickup",
    "Backup first", "roll and fire", "loop and foll", "looping",
    "to base", "to base 2", "Reset to prnt", "wait for orders",
    "move prnt", "lay barriers", "close patrol", "travel to stage",
    "set old base", "pickup target", "travel to pickup", "land sply",
    "air sply", "follow to loc", "move frm prnt", "stage to loc",
    "wait next cmd", "Build Building", "Do No Proc", "Travel to Supply",
    "Run Away", "Plane Vere Lt", "Plane Vere Rt", "Spawn Particles",
    "Move Away", "Land at base", "Sea supply", "Large Air Sply",
    "Travel at target", "none", "none", "END",
};

constexpr NameTable BuildNames() {
  NameTable t{};
  for (int32_t i = 0; i < 64; ++i) t[i] = Name16(kNames[i]);
  return t;
}

constexpr std::array<uint8_t, BEHAVIOUR_SLOTS> kCanonical = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 7,
    16, 17, 18, 19, 20, 21, 22, 0, 24, 25, 26, 27, 28, 29, 30, 31,
    32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
    48, 49, 45, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63,
    64, 65, 18, 67, 6, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79,
    80, 81, 82, 83, 41, 0, 0, 26, 57, 89, 42, 27, 92, 93, 36, 34,
    48, 97, 98, 99, 100, 101, 22, 103, 104, 105, 106, 107, 0, 0, 0, 0,
    112, 0, 0, 0, 116, 117, 53, 54, 52, 56, 29, 123, 124, 125, 126, 127,
    128, 60, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 78, 141,
};

constexpr std::array<int32_t, BEHAVIOUR_SLOTS> BuildFollowUps() {
  std::array<int32_t, BEHAVIOUR_SLOTS> t{};
  t[PLANE_WAITING] = PLANE_TAKE_OFF;
  t[HELI_WAITING] = HELI_TAKE_OFF;
  return t;
}

constexpr std::array<int32_t, BEHAVIOUR_SLOTS> BuildOneShot() {
  std::array<int32_t, BEHAVIOUR_SLOTS> t{};
  t[PLANE_TAKE_OFF] = 1;
  t[HELI_TAKE_OFF] = 1;
  return t;
}

}  // namespace

// A slot holding BehaviourPlaceholder gets its body at start-up from its
// owner (units/unit_behaviours.cpp); the world's own bodies sit here. Once
// registration ran, no slot keeps the placeholder (a test checks it).
BehaviourHandler gBehaviourHandlers[BEHAVIOUR_SLOTS] = {
    /*   0 WaitForOrders */ BehaviourPlaceholder,
    /*   1 PlaneWaiting */ BehaviourPlaceholder,
    /*   2 HeliWaiting */ BehaviourPlaceholder,
    /*   3 PatrolAround */ BehaviourPlaceholder,
    /*   4 WaitWithRadar */ BehaviourPlaceholder,
    /*   5 DropMunition */ BehaviourPlaceholder,
    /*   6 PlanePatrol */ BehaviourPlaceholder,
    /*   7 HeliPatrol */ BehaviourPlaceholder,
    /*   8 PlaneTakeOff */ BehaviourPlaceholder,
    /*   9 HeliTakeOff */ BehaviourPlaceholder,
    /*  10 MoveToTarget */ BehaviourPlaceholder,
    /*  11 ContinueMotion */ BehaviourPlaceholder,
    /*  12 FireOrdinance */ BehaviourPlaceholder,
    /*  13 GoToLocation */ BehaviourPlaceholder,
    /*  14 WaitAndDefend */ BehaviourPlaceholder,
    /*  15 HeliPatrol */ BehaviourPlaceholder,
    /*  16 ProtectAndDefend */ BehaviourPlaceholder,
    /*  17 RunC2 */ BehaviourPlaceholder,
    /*  18 RadarPlane */ BehaviourPlaceholder,
    /*  19 OpenSiloAndFire */ BehaviourPlaceholder,
    /*  20 DelayTrigger */ BehaviourPlaceholder,
    /*  21 WaitTrigger */ BehaviourPlaceholder,
    /*  22 FireWeapon */ BehaviourPlaceholder,
    /*  23 WaitForOrders */ BehaviourPlaceholder,
    /*  24 DroneSpawner */ BehaviourPlaceholder,
    /*  25 AnimateAlways */ BehaviourPlaceholder,
    /*  26 TravelTrans */ BehaviourPlaceholder,
    /*  27 WaitToPickup */ BehaviourPlaceholder,
    /*  28 BackupFirst */ BehaviourPlaceholder,
    /*  29 RollAndFire */ BehaviourPlaceholder,
    /*  30 LoopAndFollow */ BehaviourPlaceholder,
    /*  31 Looping */ BehaviourPlaceholder,
    /*  32 ToBase */ BehaviourPlaceholder,
    /*  33 ToBase2 */ BehaviourPlaceholder,
    /*  34 ResetToParent */ BehaviourPlaceholder,
    /*  35 WaitForOrdersAndScan */ BehaviourPlaceholder,
    /*  36 MoveWithParent */ BehaviourPlaceholder,
    /*  37 LayBarriers */ BehaviourPlaceholder,
    /*  38 ClosePatrol */ BehaviourPlaceholder,
    /*  39 TravelToStage */ BehaviourPlaceholder,
    /*  40 SetOldBase */ BehaviourPlaceholder,
    /*  41 PickupTarget */ BehaviourPlaceholder,
    /*  42 TravelToPickup */ BehaviourPlaceholder,
    /*  43 LandSupply */ BehaviourPlaceholder,
    /*  44 AirSupply */ BehaviourPlaceholder,
    /*  45 DoNoProc */ BehaviourPlaceholder,
    /*  46 MoveFromParent */ BehaviourPlaceholder,
    /*  47 StageToLocation */ BehaviourPlaceholder,
    /*  48 WaitNextCommand */ BehaviourPlaceholder,
    /*  49 BuildBuilding */ BehaviourPlaceholder,
    /*  50 DoNoProc */ BehaviourPlaceholder,
    /*  51 TravelToSupply */ BehaviourPlaceholder,
    /*  52 RunAway */ BehaviourPlaceholder,
    /*  53 PlaneVeerLeft */ BehaviourPlaceholder,
    /*  54 PlaneVeerRight */ BehaviourPlaceholder,
    /*  55 SpawnParticles */ BehaviourPlaceholder,
    /*  56 MoveAway */ BehaviourPlaceholder,
    /*  57 LandAtBase */ BehaviourPlaceholder,
    /*  58 SeaSupply */ BehaviourPlaceholder,
    /*  59 LargeAirSupply */ BehaviourPlaceholder,
    /*  60 TravelAtTarget */ BehaviourPlaceholder,
    /*  61 BoardHomeBase */ BehaviourPlaceholder,
    /*  62 AirDropPassengers */ BehaviourPlaceholder,
    /*  63 DestroyObjectAndLinks */ DestroyObjectAndLinks,
    /*  64 PlayEffectOnce */ BehaviourPlaceholder,
    /*  65 FollowPathBehaviour */ FollowPathBehaviour,
    /*  66 RadarPlane */ BehaviourPlaceholder,
    /*  67 PlayLongEffect */ BehaviourPlaceholder,
    /*  68 PlanePatrol */ BehaviourPlaceholder,
    /*  69 SpawnGroundBombs */ BehaviourPlaceholder,
    /*  70 PlayAnimationEachTick */ BehaviourPlaceholder,
    /*  71 PlayAnimationEvery2Ticks */ BehaviourPlaceholder,
    /*  72 PlayAnimationEvery4Ticks */ BehaviourPlaceholder,
    /*  73 ReleaseParticleCloud */ BehaviourPlaceholder,
    /*  74 PlayAnimationFast */ BehaviourPlaceholder,
    /*  75 DetonateNuke */ BehaviourPlaceholder,
    /*  76 RiseAndDrift */ BehaviourPlaceholder,
    /*  77 AdvanceAnimationFrame */ BehaviourPlaceholder,
    /*  78 LoopAnimation */ BehaviourPlaceholder,
    /*  79 AdvanceAttackAnimation */ BehaviourPlaceholder,
    /*  80 PlayToLastFrame */ BehaviourPlaceholder,
    /*  81 FadeOut */ BehaviourPlaceholder,
    /*  82 FlyShell */ BehaviourPlaceholder,
    /*  83 FlyMissile */ BehaviourPlaceholder,
    /*  84 PickupTarget */ BehaviourPlaceholder,
    /*  85 WaitForOrders */ BehaviourPlaceholder,
    /*  86 WaitForOrders */ BehaviourPlaceholder,
    /*  87 TravelTrans */ BehaviourPlaceholder,
    /*  88 LandAtBase */ BehaviourPlaceholder,
    /*  89 TravelToDestination */ BehaviourPlaceholder,
    /*  90 TravelToPickup */ BehaviourPlaceholder,
    /*  91 WaitToPickup */ BehaviourPlaceholder,
    /*  92 ApproachAndFire */ BehaviourPlaceholder,
    /*  93 TravelToBuildSite */ BehaviourPlaceholder,
    /*  94 MoveWithParent */ BehaviourPlaceholder,
    /*  95 ResetToParent */ BehaviourPlaceholder,
    /*  96 WaitNextCommand */ BehaviourPlaceholder,
    /*  97 FadeAfterDelay */ BehaviourPlaceholder,
    /*  98 LoadNextBehaviourStep */ BehaviourPlaceholder,
    /*  99 CoastToStop */ BehaviourPlaceholder,
    /* 100 FireAfterDelay */ BehaviourPlaceholder,
    /* 101 SpawnFireEffect */ BehaviourPlaceholder,
    /* 102 FireWeapon */ BehaviourPlaceholder,
    /* 103 SpawnImpactEffect */ BehaviourPlaceholder,
    /* 104 BurnThenExplode */ BehaviourPlaceholder,
    /* 105 BurnWreck */ BehaviourPlaceholder,
    /* 106 ExplodeOnDeath */ BehaviourPlaceholder,
    /* 107 AnimateScudLaunch */ BehaviourPlaceholder,
    /* 108 WaitForOrders */ BehaviourPlaceholder,
    /* 109 WaitForOrders */ BehaviourPlaceholder,
    /* 110 WaitForOrders */ BehaviourPlaceholder,
    /* 111 WaitForOrders */ BehaviourPlaceholder,
    /* 112 FlyBullet */ BehaviourPlaceholder,
    /* 113 WaitForOrders */ BehaviourPlaceholder,
    /* 114 WaitForOrders */ BehaviourPlaceholder,
    /* 115 WaitForOrders */ BehaviourPlaceholder,
    /* 116 EngageNearbyEnemies */ BehaviourPlaceholder,
    /* 117 ChooseDogfightManoeuvre */ BehaviourPlaceholder,
    /* 118 PlaneVeerLeft */ BehaviourPlaceholder,
    /* 119 PlaneVeerRight */ BehaviourPlaceholder,
    /* 120 RunAway */ BehaviourPlaceholder,
    /* 121 MoveAway */ BehaviourPlaceholder,
    /* 122 RollAndFire */ BehaviourPlaceholder,
    /* 123 FindObjectNear */ BehaviourPlaceholder,
    /* 124 ReturnZero */ BehaviourPlaceholder,
    /* 125 CaptureSupplyStation */ BehaviourPlaceholder,
    /* 126 GlideToRestPoint */ BehaviourPlaceholder,
    /* 127 AnimateDestroyedWreck */ BehaviourPlaceholder,
    /* 128 LaunchSupplyRun */ BehaviourPlaceholder,
    /* 129 TravelAtTarget */ BehaviourPlaceholder,
    /* 130 OrderAttackOnNearbyEnemies */ BehaviourPlaceholder,
    /* 131 RunParticleScript */ BehaviourPlaceholder,
    /* 132 PlayAnimationFastGrowing */ BehaviourPlaceholder,
    /* 133 PlayEffectGrowing */ BehaviourPlaceholder,
    /* 134 DescendByParachute */ BehaviourPlaceholder,
    /* 135 WaitForGroupThenAttack */ BehaviourPlaceholder,
    /* 136 ConvergeOnTarget */ BehaviourPlaceholder,
    /* 137 CoastAlongHeading */ BehaviourPlaceholder,
    /* 138 CountDownThenKill */ CountDownThenKill,
    /* 139 StopAndKillWhenOutOfView */ StopAndKillWhenOutOfView,
    /* 140 LoopAnimation */ BehaviourPlaceholder,
    /* 141 PlayAnimationThenRemove */ BehaviourPlaceholder,
};

const std::array<uint8_t, BEHAVIOUR_SLOTS> gBehaviourCanonical = kCanonical;
const NameTable gBehaviourNames = BuildNames();
const std::array<int32_t, BEHAVIOUR_SLOTS> gBehaviourFollowUps = BuildFollowUps();
const std::array<int32_t, BEHAVIOUR_SLOTS> gBehaviourOneShot = BuildOneShot();

const BehaviourHandlerId gLodgmentBehaviourHandlers[LODGMENT_BEHAVIOURS] = {
    HandlerIdOf(WAIT_FOR_ORDERS), HandlerIdOf(RUN_C2),          HandlerIdOf(WAIT_FOR_ORDERS),
    HandlerIdOf(WAIT_FOR_ORDERS), HandlerIdOf(WAIT_FOR_ORDERS), HandlerIdOf(WAIT_FOR_ORDERS),
    HandlerIdOf(WAIT_FOR_ORDERS), HandlerIdOf(WAIT_FOR_ORDERS), HandlerIdOf(WAIT_FOR_ORDERS),
};
const std::array<std::array<char, BEHAVIOUR_NAME_SIZE>, LODGMENT_BEHAVIOURS> gLodgmentBehaviourNames = {
    Name16("Do Nothing"), Name16("Run C2"),     Name16("Do Nothing"),
    Name16("Do Nothing"), Name16("Do Nothing"), Name16("Do Nothing"),
    Name16("Do Nothing"), Name16("Do Nothing"), Name16("Do Nothing"),
};

// Indexed by id - FIRST_EXTRA_HANDLER_ID; registered like the table's slots.
BehaviourHandler gExtraBehaviourHandlers[EXTRA_HANDLERS] = {};

int32_t BehaviourPlaceholder(int32_t) { return 1; }

bool IsPlaceholderSlot(int32_t slot) {
  return slot >= 0 && slot < BEHAVIOUR_FILLED_SLOTS && gBehaviourHandlers[slot] == BehaviourPlaceholder;
}

bool RegisterBehaviourHandler(int32_t canonicalSlot, BehaviourHandler body) {
  if (body == nullptr || canonicalSlot < 0 || canonicalSlot >= BEHAVIOUR_FILLED_SLOTS) return false;
  // A duplicate slot always runs its first slot's body; it is not registered alone.
  if (gBehaviourCanonical[canonicalSlot] != canonicalSlot) return false;
  for (int32_t s = 0; s < BEHAVIOUR_FILLED_SLOTS; ++s) {
    if (gBehaviourCanonical[s] == canonicalSlot) gBehaviourHandlers[s] = body;
  }
  return true;
}

bool RegisterExtraBehaviourHandler(BehaviourHandlerId id, BehaviourHandler body) {
  if (body == nullptr || id < FIRST_EXTRA_HANDLER_ID || id >= FIRST_EXTRA_HANDLER_ID + EXTRA_HANDLERS) return false;
  gExtraBehaviourHandlers[id - FIRST_EXTRA_HANDLER_ID] = body;
  return true;
}

BehaviourHandlerId GetHandler(int32_t index) {
  // Slots past the filled part are empty; WaitForOrders stands in for them so
  // that an index from a file or a peer never installs a null handler.
  if (index < 1 || index > 254 || index >= BEHAVIOUR_FILLED_SLOTS) return HandlerIdOf(WAIT_FOR_ORDERS);
  return HandlerIdOf(gBehaviourCanonical[index]);
}

int32_t FindHandlerIndex(BehaviourHandlerId id) {
  if (id >= 1 && id <= static_cast<BehaviourHandlerId>(BEHAVIOUR_FILLED_SLOTS)) {
    return gBehaviourCanonical[id - 1];
  }
  // Installed between steps, it loads the next step just as slot 98 does;
  // saving it as -1 would leave a unit saved mid-hand-over with no handler.
  if (id == HANDLER_ADVANCE_PROGRAM) return LOAD_NEXT_BEHAVIOUR_STEP;
  return -1;
}

int32_t GetHandlerIndex(BehaviourHandlerId id) {
  int32_t index = FindHandlerIndex(id);
  return index < 0 ? 0 : index;
}

BehaviourHandlerId HandlerFromSavedIndex(int32_t index) {
  if (index < 0 || index > 254) return HANDLER_NONE;
  return GetHandler(index);
}

BehaviourHandlerId GetLodgmentHandler(int32_t number) {
  if (number < 0 || number >= LODGMENT_BEHAVIOURS) return HandlerIdOf(WAIT_FOR_ORDERS);
  return gLodgmentBehaviourHandlers[number];
}

int32_t GetFollowUpBehaviour(int32_t index) {
  if (index < 0 || index >= BEHAVIOUR_SLOTS) return 0;
  return gBehaviourFollowUps[index];
}

bool IsOneShotBehaviour(int32_t index) {
  return index >= 0 && index < BEHAVIOUR_SLOTS && gBehaviourOneShot[index] != 0;
}

int32_t RunBehaviourHandler(BehaviourHandlerId id, int32_t obj) {
  BehaviourHandler fn = nullptr;
  if (id >= 1 && id <= static_cast<BehaviourHandlerId>(BEHAVIOUR_SLOTS)) {
    fn = gBehaviourHandlers[id - 1];
    if (fn == nullptr) fn = gBehaviourHandlers[WAIT_FOR_ORDERS];
  } else if (id >= FIRST_EXTRA_HANDLER_ID && id < FIRST_EXTRA_HANDLER_ID + EXTRA_HANDLERS) {
    fn = gExtraBehaviourHandlers[id - FIRST_EXTRA_HANDLER_ID];
  }
  return fn == nullptr ? 1 : fn(obj);
}

bool RunsBehaviour(int32_t obj, int32_t canonicalSlot) {
  return gObjects[obj].behaviourHandler == HandlerIdOf(canonicalSlot);
}

void InstallBehaviourHandler(int32_t obj, BehaviourHandlerId handler) {
  if (IsValidSlot(obj)) gObjects[obj].behaviourHandler = handler;
}

BehaviourHandlerId LodgmentHandlerId(int32_t number) {
  if (number < 0 || number >= LODGMENT_BEHAVIOURS) return HANDLER_NONE;
  return GetLodgmentHandler(number);
}
