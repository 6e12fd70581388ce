// The two records of every object slot: PlacementRecord (where and how it is
// drawn) and ObjectRecord (everything it does). Both are laid out byte for
// byte: the placement record is also the lodgment record of the map files and
// is saved whole, and the object record is saved whole, so neither may change
// size or move a field. Words not named are kept as reserved space: zero at
// creation and saved as they stand.
#pragma once
#include <cstddef>
#include <cstdint>

// Handler id: the behaviour-handler table slot + 1, 0 = none. Handlers outside
// the table are numbered from 257; duplicates map to their first slot.
using BehaviourHandlerId = uint32_t;
constexpr BehaviourHandlerId HANDLER_NONE = 0;
constexpr BehaviourHandlerId FIRST_EXTRA_HANDLER_ID = 257;
// Image handle: names an image record inside the object's resource, 0 = none.
// Process-local; re-derived from the resource when a record is read back.
using ImageRef = uint32_t;
constexpr ImageRef IMAGE_REF_NONE = 0;

constexpr uint32_t GRAPHIC_FREE = 0xFFFFFFFFu;
// A lodgment's graphic word is an overlay index, so it has no bit above 15.
constexpr uint32_t LODGMENT_GRAPHIC_LIMIT = 0x10000u;

enum ObjectSide : uint8_t {
  SIDE_NONE = 0,
  SIDE_LOCAL = 1,
  SIDE_OTHER = 2,
  SIDE_NEUTRAL = 3,
};

// Values of PlacementRecord.state named by the world model.
enum PlacementState : uint8_t {
  STATE_ORDINARY = 0,
  STATE_PROJECTILE = 1,
  STATE_EFFECT = 2,
  STATE_CRATER = 10,
  STATE_GROUND_MARK = 11,
  STATE_UNDER_CONSTRUCTION = 13,
};

// Bits of ObjectRecord.flags.
enum ObjectFlag : uint32_t {
  OBJ_FLAG_SPOTTED = 0x1,
  OBJ_FLAG_RADAR_SCAN = 0x2,        // satellites: scan with radar, never a target
  OBJ_FLAG_BALLISTIC_ARC = 0x4,     // projectiles: ballistic arc
  OBJ_FLAG_RANDOM_CHOSEN = 0x8,     // lodgments chosen by the random selection
  OBJ_FLAG_IMPACT_MARK = 0x20,      // ground mark left by an impact effect
  OBJ_FLAG_ARMOR_CLASS_3 = 0x40,
  OBJ_FLAG_STEALTHY = 0x80,         // seen by others only while smokeCounter is nonzero
  OBJ_FLAG_PARKED = 0x200,          // a waiting plane has finished taxiing
  OBJ_FLAG_NO_SUPPLY_OR_FOG = 0x800,  // supply vehicles: no fog reveal, no supply income, no reference clearing
  OBJ_FLAG_AIR_DROPPED = 0x1000,    // projectile released from the air
  OBJ_FLAG_VERTICAL_LAUNCH = 0x2000,
  OBJ_FLAG_FALLING_MUNITION = 0x4000,
  OBJ_FLAG_IN_ORDER_LIST = 0x10000,
  OBJ_FLAG_JUST_UNLOADED = 0x40000,
  OBJ_FLAG_DRAWN_THIS_PASS = 0x80000,
  OBJ_FLAG_TICK_MARK_A = 0x100000,  // per-tick marks, cleared at each object's first-pass work
  OBJ_FLAG_TICK_MARK_B = 0x200000,  // also the attack-group mark shown in the resource list
  OBJ_FLAG_SEA_OUTSIDE_MAP = 0x400000,
};

// Bits of ObjectRecord.controlFlags.
enum ControlFlag : uint32_t {
  CONTROL_SPECIAL_ACTION = 0x1,     // carry out the special action at the target
  CONTROL_RECON_TRIP = 0x2,         // target point follows the target; no automatic engagement
  CONTROL_VERTICAL_MANOEUVRE = 0x4, // cleared with velocityZ when a behaviour levels the unit
  CONTROL_NO_ENGAGEMENT = 0x8,
};

struct PlacementRecord {
  uint32_t graphicWord;                 // +0 GraphicWord; lodgments: lodgment overlay index (below 0x10000); -1 = free slot
  float x;                              // +4 world x (1 unit = 1 tile pixel; a tile is 32 units, a map cell 320)
  float y;                              // +8 world y
  int16_t pitch;                        // +12 first tilt angle (nose up or down), angle units; levelled to 0 for aircraft in straight flight
  int16_t heading;                      // +14 heading, angle units
  int16_t bank;                         // +16 second tilt angle (roll of aircraft while turning), angle units
  int16_t altitude;                     // +18 height above ground; below 1 = on the ground
  uint8_t side;                         // +20 ObjectSide
  int8_t triggerKind;                   // +21 lodgments: kind of the VADA script trigger (copied to the object's script fields)
  int8_t scriptNumber;                  // +22 lodgments: VADA script number
  uint8_t state;                        // +23 object state byte: 0 ordinary object; 1 projectile or lying munition; 2 effect or particle; 10 crater
  uint32_t lodgmentData;                // +24 lodgments: byte 0 building-name index, byte 1 random-selection group, byte 2 random-selection mode
  int32_t defaultBehaviour;             // +28 lodgments: index into gLodgmentBehaviourHandlers (0 none)
  uint32_t selectable;                  // +32 lodgments: nonzero = may take part in random selection
  uint32_t uniqueId;                    // +36 UniqueId (0 = none)
  int32_t desiredHeading;               // +40 the heading the object turns toward; set to the heading at creation
};

struct ObjectRecord {
  int32_t resourceIndex;                // +0 index of the object's ResourceRecord; -1 = free slot or link sub-object
  int32_t ownerPlayer;                  // +4 network games: player slot + 1 of the machine that created the object; 0 in single player
  int32_t animationResource;            // +8 resource whose ACTION rows animate this sprite object (0 or less = its own resource)
  int32_t cellX;                        // +12 integer world x of the object (whole units), kept by the motion step; -1 until first placed
  int32_t cellY;                        // +16 integer world y of the object (whole units)
  int32_t drawHeading;                  // +20 heading used for drawing (copied from the placement heading at creation)
  int32_t drawPitch;                    // +24 pitch used for drawing (placement pitch at creation)
  int32_t drawBank;                     // +28 bank used for drawing (placement bank at creation)
  int32_t drawAltitude;                 // +32 altitude used for drawing
  float velocityX;                      // +36 velocity x, world units per tick
  float velocityY;                      // +40 velocity y, world units per tick
  float velocityZ;                      // +44 vertical velocity, world units per tick
  float speed;                          // +48 current speed (world units per tick)
  float maxSpeed;                       // +52 full speed of the unit
  float lastSpeed;                      // +56 speed of the previous motion step (0 after terrain-slope moves)
  float baseSpeed;                      // +60 speed given at creation (as speed and maxSpeed)
  float length;                         // +64 footprint length along the heading (world units)
  float width;                          // +68 footprint width across the heading (world units)
  float muzzleOffsetX;                  // +72 weapon muzzle offset along the unit (VECTORS third value), object-local
  float muzzleOffsetY;                  // +76 weapon muzzle offset across the unit (VECTORS fourth value); negated when used
  int32_t phaseCounter;                 // +80 behaviour phase counter (meaning per behaviour)
  int32_t phaseCounter2;                // +84 second behaviour phase counter
  int32_t engageTicks;                  // +88 ticks since an automatic engagement was started (set to 10; the attack begins at 20 in EngageNearbyEnemies
  int32_t pathAllowance;                // +92 path plans a travel behaviour may still start (decremented per plan); negative = ticks to wait
  int32_t pathWait;                     // +96 ticks a unit has waited for its deferred path request (FollowPathBehaviour gives up at 250)
  int32_t cruiseAltitude;               // +100 altitude an aircraft flies at, set by the take-off behaviours
  int32_t frame;                        // +104 current frame of the object's sprite animation
  float scale;                          // +108 drawing scale (resource OBJZOOM)
  int32_t objAlias;                     // +112 resource OBJALIAS (1 for ARMOR class 16)
  int32_t animDone;                     // +116 1 once an effect's animation has played out (the effect is then removed)
  int32_t linkCount;                    // +120 number of link sub-objects (graphic links of the resource, at most 4)
  int32_t holderSide;                   // +124 side that owns or held the object: copied from the creator for effects and projectiles
  int32_t links[4];                     // +128 slots of the link sub-objects
  int32_t patrolPath;                   // +144 patrol path number (16 points of 8 bytes each per path), 0 = patrol around the anchor point
  int32_t patrolPoint;                  // +148 index of the current point of the patrol path (0 at the order)
  int32_t counted;                      // +152 1 once the object is counted in the unit statistics (IncrementUnitCount)
  int32_t linkNumber;                   // +156 link sub-objects: 1-based number of the graphic link
  int32_t linkParentResource;           // +160 link sub-objects: resource index of the parent
  BehaviourHandlerId behaviourHandler;  // +164 behaviour handler called each tick; END marks an object to be freed
  BehaviourHandlerId savedHandler;      // +168 handler interrupted by a detour or path move, restored afterwards
  BehaviourHandlerId secondHandler;     // +172 second handler called each tick after the first
  BehaviourHandlerId resumeHandler;     // +176 handler to resume when an attack-mode handler ends (kept by EngageTargetByMode)
  ImageRef imageRef;                    // +180 reference to the object's image record in its resource (for a link sub-object: the link's animation record)
  ImageRef companionRef;                // +184 reference to the resource's companion image (the c.TGA layer, elsewhere); re-derived like imageRef
  int32_t buildType;                    // +188 resource index that the terrain query uses instead of the object's own in its build-site mode
  int32_t lodgeValue;                   // +192 LODGE line first number (also copied to lodgeValue2)
  int32_t engageCooldown;               // +196 counts down to 0 each tick; +120 (while below 360) for each order step dispatched to a side-1 unit or in
  int32_t lodgeValue2;                  // +200 copy of lodgeValue set by the LODGE line
  int32_t pathState;                    // +204 path cache index + 1, or minus the number of a pending path request
  char name[32];                        // +208 lodgments: building name from the map project
  uint8_t transportState;               // +240 state of the transport relation
  uint8_t reserved241[3];
  int32_t stateSentTime;                // +244 system time in milliseconds when the unit's state was last queued for the network
  int32_t strengthSetting;              // +248 COGS third value; when above 1, pointsPerStage = value + 10
  int32_t primaryCommand;               // +252 OrderCode of the unit's role: the resource's PRIMARY_COMMAND, 1 when that is 0
  int32_t taskForceId;                  // +256 task force id (0 none); COGS fifth value is discarded in play (set to 0)
  int32_t packageIndex;                 // +260 package (mission package record) this object stands for, when 3 or above
  int32_t standingBehaviour;            // +264 behaviour index + 1 that the unit returns to when idle and in no order list (0 = none)
  uint32_t lodgeFlags;                  // +268 COGS eighth value, also set into flags
  int32_t packageRole;                  // +272 1 for an object created from a package (ExpandPackageObject); other values set by task-force code
  uint32_t reserved276;
  int32_t taskForceLeader;              // +280 task force leader
  int32_t taskForceNext;                // +284 next member in the task force chain
  uint32_t carrierId;                   // +288 unique id of the carrier holding this passenger
  int32_t assignedTransport;            // +292 assigned transport, index + 1 (0 none)
  int32_t carrier;                      // +296 carrier while riding in it, index + 1 (0 none)
  int32_t homeBase;                     // +300 home base or carrier, index + 1 (copied from the carrier while carried)
  int32_t onDeck;                       // +304 1 while an aircraft is parked on a carrier deck
  int32_t busy;                         // +308 nonzero while the unit is leaving its carrier (new orders are queued, elsewhere)
  int32_t launcher;                     // +312 object that fired this projectile, effect or munition (shooter slot index)
  int32_t screenCellX;                  // +316 screen cell x, -200 until drawn, -1 off screen
  int32_t screenCellY;                  // +320 screen cell y
  int32_t drawnAltitude;                // +324 drawAltitude at the last drawing of the object (written by the world-object drawing, elsewhere)
  int32_t drawnWidth;                   // +328 horizontal screen extent at the last drawing; the interface picks the object within half of it
  int32_t drawnHeight;                  // +332 vertical screen extent at the last drawing, used like drawnWidth; 1 at creation
  int32_t nearestAirContact;            // +336 object index of the nearest airborne contact of a long-range detector
  int32_t lastHitStrength;              // +340 strength class of the last hit: 12 (damage up to 12), 40 (up to 24), 60 (more
  int32_t behaviourProgram[10];         // +344 behaviour program: up to 10 behaviour indexes run in sequence; 0 ends it, -1 restarts it
  int32_t passengers[8];                // +384 passenger slots
  int32_t creationTag;                  // +416 creation tag copied at creation (gCreateTag, elsewhere); for dependents: the UniqueId of the owner object
  uint32_t remoteId;                    // +420 UniqueId of the object on the creating machine (network)
  int32_t targetX;                      // +424 target point x
  int32_t targetY;                      // +428 target point y
  int32_t savedTargetX;                 // +432 target point x saved when an attack mode takes over; restored when it ends
  int32_t savedTargetY;                 // +436 target point y saved when an attack mode takes over
  int32_t touchdownX;                   // +440 landing: touchdown point x (the last approach leg ends here)
  int32_t touchdownY;                   // +444 landing: touchdown point y
  int32_t targetAltitude;               // +448 altitude of the target point; projectiles: altitude to reach at impact
  int32_t destinationX;                 // +452 destination x
  int32_t destinationY;                 // +456 destination y
  int32_t runwayPointX;                 // +460 a point along the runway: the line-up point at take-off, the point to taxi to after landing
  int32_t runwayPointY;                 // +464 y of runwayPointX
  uint32_t reserved468[2];
  int32_t homeX;                        // +476 home point x
  int32_t homeY;                        // +480 home point y
  int32_t target;                       // +484 target object index, -1 none
  int32_t replacedBy;                   // +488 -1 at creation; the building being built in this object's place (replace build mode)
  float targetDistance;                 // +492 distance from the object to its target point, refreshed every tick (UpdateTargetDistance)
  int16_t previousAltitude;             // +496 altitude at the start of the tick
  uint16_t reserved498;
  int32_t previousTarget;               // +500 target held before an attack mode took over; restored when it ends
  int32_t detonationTicks;              // +504 countdown; at 0 the object deals area damage 1000 in radius 32
  int32_t blockedTicks;                 // +508 ticks in a row the motion step found terrain of speed factor <= 0 ahead; 0 otherwise
  int32_t attackRepeatTicks;            // +512 set to 48 by the interface when it orders an attack
  int32_t lastTarget;                   // +516 target object at the last shot (copied by FireWeapon)
  int32_t engagedTarget;                // +520 index of the target the unit picked by itself (guard, patrol and staging behaviours); -1 at creation
  int16_t gridNext;                     // +524 next object in the same object-grid cell, -1 none
  int16_t targetPitch;                  // +526 pitch the placement pitch moves toward by 30 per tick (released bombs 740)
  uint8_t programCursor;                // +528 cursor into behaviourProgram; 0 when no program runs
  uint8_t passengerCount;               // +529 number of passengers
  uint8_t stopRequested;                // +530 set by a behaviour that stops on the ground: the motion step zeroes the velocity
  uint8_t turnSlowdown;                 // +531 set when a move starts; while set, a ground unit that is still turning moves slower (MoveObject)
  uint8_t homeBehaviour;                // +532 home behaviour kind: 1 plane, 2 helicopter, 19 silo
  uint8_t medium;                       // +533 movement medium: 2 = sea
  uint16_t reserved534;
  int32_t frameTicks;                   // +536 ticks spent on the current sprite frame
  int32_t morale;                       // +540 8-step morale gauge (8 at creation, -2 per MORALE munition); below 1 the unit is neutralised and reset to 4
  int32_t salvoCount;                   // +544 shots left in the current salvo (slot SHOTCOUNT); projectiles carry the remainder; negative = single-use firer
  int32_t jamTicks;                     // +548 ticks of jamming left (detection range quartered)
  int32_t weaponRange;                  // +552 range of the current weapon; for projectiles and charges the blast radius
  int32_t weaponType;                   // +556 current weapon = projectile resource index, -1 none; bit 15 = fired by an ARMOR-12 passenger
  uint32_t weaponFlags;                 // +560 capability bits of the current weapon (1 ground, 2 air, 4 fire along desired heading, 0x80 air drop
  int16_t weaponSound;                  // +564 sound cue of the current weapon (0 none)
  int16_t weaponDamage;                 // +566 damage of the current weapon; for projectiles the damage they deliver
  uint16_t headingHold;                 // +568 while nonzero and airborne, SetDesiredHeading keeps the desired heading
  uint16_t reserved570;
  int32_t weaponCost;                   // +572 supply cost of one shot of the current weapon
  uint32_t weaponPassenger;             // +576 passenger whose weapon is in use, with bit 31 set
  int32_t altDelta;                     // +580 resource ALTDELTA; a negative value becomes the altitude of a grounded object
  float bounds[4];                      // +584 bounding rectangle min x, min y, max x, max y
  int32_t groundHeight;                 // +600 terrain height under a ground 3D model, eased toward the map height by 2 per update while flying low
  int32_t slotFlags[5];                 // +604 capability bits per weapon slot (0 air-air, 1 air-ground, 2 ground-air, 3 ground-ground, 4 against infantry)
  int32_t slotRange[5];                 // +624 range per weapon slot
  int32_t slotWeapon[5];                // +644 projectile resource per weapon slot (-1 or 0 none)
  int16_t slotSound[5];                 // +664 sound cue per weapon slot
  int16_t slotDamage[5];                // +674 damage per weapon slot
  int16_t slotCost[5];                  // +684 supply cost per weapon slot
  int16_t slotShots[5];                 // +694 shots per salvo per weapon slot (SHOTCOUNT)
  int32_t damageStage;                  // +704 damage stages completed
  int32_t totalHitPoints;               // +708 points per stage x stage count
  int32_t buildMenuItem;                // +712 place in the build list of the item the build panel shows
  int32_t rallyOffsetX;                 // +716 copy of the resource DEPLOYMENT second value (rally offset x); shoreside buildings
  int32_t rallyOffsetY;                 // +720 shoreside buildings at mission load: rally offset y, -256 or 256 by heading quadrant
  int32_t rallyX;                       // +724 rally point x for produced units
  int32_t rallyY;                       // +728 rally point y
  int32_t animationTicks;               // +732 animation tick counter of the unit model (the silo door: frame = animationTicks / (ACTION fifth value + 1))
  int32_t drawnAnimationTicks;          // +736 animationTicks at the last drawing (the world-object drawing compares the two, elsewhere); 1 at creation
  uint32_t uniqueId;                    // +740 UniqueId (equal to PlacementRecord.uniqueId)
  int32_t lightIndex;                   // +744 light slot (1..255), 0 none
  uint32_t reserved748;
  int32_t drawBucketLink;               // +752 word of the world-object drawing
  int32_t wakeCounter;                  // +756 counts terrain-animation updates; a wake object is spawned every 8th (or 32nd) while swimming
  int32_t nextWaypointX;                // +760 next path waypoint x
  int32_t nextWaypointY;                // +764 next path waypoint y
  int32_t anchorX;                      // +768 point a behaviour works around: patrol centre (order 2 with path 0: the unit position), build point (order 7)
  int32_t anchorY;                      // +772 y of anchorX
  int32_t pathCell;                     // +776 cell index + 1 (cell y x pass-grid width + cell x) of the path cell the unit is heading for
  float waypointDistance;               // +780 distance from the unit to its next waypoint, refreshed by FollowPathBehaviour
  int32_t stageDistance;                // +784 distance from its target at which an attack-group member ends TravelToStage
  int32_t selectionMark;                // +788 selection mark of the interface: 1 selected, -64 drag target, +1024 task-force member
  int32_t orderState;                   // +792 target object of orders 6, 28 and 31 and of flag-0x800 moves, else 0
  int32_t pointsPerStage;               // +796 hit points per damage stage
  int32_t shield;                       // +800 SHIELD second value of the type: damage points absorbed per tick
  int32_t damagePoints;                 // +804 damage taken in the current stage
  int32_t damageThisTick;               // +808 damage received in the current tick (cleared each tick by the world tick)
  uint32_t reserved812[4];
  int32_t vadaTriggerKind;              // +828 VadaTriggerKind given by TURN_MISSION_ON (0 IN_AREA .. 5 RUN_GENC2); set by mission EXTRA lines too
  int32_t vadaSlot;                     // +832 script slot (0..255) holding the compiled VADA script
  int32_t vadaPc;                       // +836 program counter: word index of the next instruction in the slot's VadaCode
  int32_t vadaScript;                   // +840 script number: n of VADA%04d.kws
  uint32_t vadaFlags;                   // +844 script flags: 1 active, 2 compiled, 4 skirmish set folder, 8 SKIRMISH\\MAIN folder
  uint32_t reserved848;
  int32_t detectionRange;               // +852 radar/sight range in world units (>= 1000 = long-range detector)
  int32_t visibility;                   // +856 percentage of a detector range at which this object is seen
  uint32_t controlFlags;                // +860 behaviour control bits: bit 1 (2) no automatic engagement and called-in strikes by spotters, bit 3
  uint32_t flags;                       // +864 flag bits (table below)
  int32_t threatState;                  // +868 set on a target when it is fired at: 3 shot fired, 1 shot pending (FireAfterDelay)
  int32_t buildingNameIndex;            // +872 lodgments: index into the map project building names
  int32_t lodgmentGroup;                // +876 lodgments: random-selection group
  int32_t liveDependents;               // +880 number of live dependent objects (SUPPLYLINE owners); lowered by ReleaseFromOwner
  uint32_t attackerId;                  // +884 UniqueId of the launcher whose blast last hit this object (0 = none or same side); set by area damage
  int32_t detourTicks;                  // +888 side-step detour counter of the motion step (counts down while the unit faces its desired heading)
  int32_t detourState;                  // +892 side-step detour state of the motion step; cleared with detourTicks
  int32_t contactObject;                // +896 index + 1 of the object the motion step last bumped into (0 none)
  uint32_t reserved900[4];
  int32_t parkedAircraft;               // +916 air-park markers (ARMOR 16): positive while an aircraft is assigned to the marker
  int32_t animationRow;                 // +920 ACTION row (animation state) the object currently plays
  uint32_t reserved924;
  int32_t drawStartFrame;               // +928 word of the world-object drawing
  int32_t rowBlendTicks;                // +932 ticks of a blend between two animation rows for the model renderer (0 = none)
  int32_t blendRow;                     // +936 animation row the renderer blends toward (set with rowBlendTicks 0 when a row is settled)
  int32_t drawSwitchFrame;              // +940 word of the world-object drawing
  int32_t airAmmo;                      // +944 shots for air use, refilled from AIR_AMMO on the ground
  int32_t animationTimer;               // +948 timed animation: >0 firing sequence, <0 return to idle
  int32_t terrainType;                  // +952 terrain type under the object (3 for effects)
  int32_t handlerHold;                  // +956 while nonzero the behaviour handler is not called
  int16_t kills;                        // +960 kills scored by this unit (every kill of a land, sea or air unit)
  int16_t vehicleKills;                 // +962 kills of non-infantry units; (kills + vehicleKills) / 8 is the unit's veteran level
  int32_t waterEffect;                  // +964 particle WATER_EFFECT: resource made when the particle falls into water (0 = "Splash")
  int32_t trailEffect;                  // +968 particle SMOKEEFFECT: resource laid along the particle's path (0 none)
  float trailScale;                     // +972 particle SMOKEEFFECT: drawing scale of the trail effects
  float trailSpacing;                   // +976 particle SMOKEEFFECT: distance between trail effects (at least 2)
  int32_t particleWait;                 // +980 ticks the particle script still waits before its next instruction
  int32_t particleScript;               // +984 particle script index (gParticleScripts) the object runs
  int32_t particlePc;                   // +988 program counter (word slot) in the object's particle script
  int32_t moveMode;                     // +992 particle YAWMOVEONLY value (>0 move along the heading even while rolling); -1 after MOVEBACKWARDS
  int32_t trailX;                       // +996 particle: x of the last trail point
  int32_t trailY;                       // +1000 particle: y of the last trail point
  float turnBoost;                      // +1004 grows while the heading differs from the desired heading (+2 per tick on the ground, +1 airborne)
  float yawDelta;                       // +1008 particle YAW_DELTA: heading change per tick
  float rollDelta;                      // +1012 particle ROLL_DELTA: roll change per tick (its sign also turns the direction of motion by 1024)
  float pitchDelta;                     // +1016 particle PITCH_DELTA: pitch change per tick
  float verticalSpeed;                  // +1020 vertical speed of a projectile, bomb or particle (units per tick, up positive)
  float speedDelta;                     // +1024 particle SPEED_DELTA: speed change per tick
  float zoomDelta;                      // +1028 particle ZOOM_DELTA: scale change per tick
  float zoomRate;                       // +1032 particle ZOOM_RATE: change of zoomDelta per tick
  float yawRate;                        // +1036 particle YAW_RATE: change of yawDelta per tick
  float rollRate;                       // +1040 particle ROLL_RATE: change of rollDelta per tick
  float pitchRate;                      // +1044 particle PITCH_RATE: change of pitchDelta per tick
  float verticalAccel;                  // +1048 vertical acceleration added to verticalSpeed each tick (gravity, negative)
  float speedRate;                      // +1052 particle SPEED_RATE: change of speedDelta per tick
  int32_t animateDelta;                 // +1056 particle ANIMATE_DELTA: frames advanced per animation step (at most 8)
  int32_t animateRate;                  // +1060 particle ANIMATE_RATE: ticks between animation steps
  int16_t supplyCounter;                // +1064 supply transfer under way: amount still to move
  int16_t supplyStepCount;              // +1066 steps taken by the supply transfer under way
  int32_t threatSource;                 // +1068 the object that last fired at this one
  int32_t targetLock;                   // +1072 ticks the current target stays locked (220 when an automatic attack starts)
  int32_t smokeCounter;                 // +1076 damage-smoke sequence counter and the cycle counter of flag-0x80 objects
  int32_t spottedTimer;                 // +1080 ticks the spotted flag stays set (100 when seen)
  uint32_t lodgmentGraphic;             // +1084 lodgments: copy of the placement graphic word
  int32_t orderActivity;                 // +1088 positive while the unit carries out an order: its command lines are drawn
  int32_t taskForce;                    // +1092 the interface's task-force number 1..8 of the unit, 0 none; unrelated to taskForceId
  uint32_t reserved1096;
  int32_t currentOrder;                 // +1100 current order code
  int32_t landingHeading;               // +1104 heading a transport ship turns to when it reaches the shore
  int32_t constructionLink;             // +1108 builder and building under construction name each other's slot (0 none)
  int32_t reloadTicks;                  // +1112 reload countdown
  int32_t attackGroupKey;               // +1116 attack group key, -1 none
  int32_t moveGroup;                    // +1120 id shared by units moved together; a unit whose destination is taken by a member of its group counts its move
  int32_t formationId;                  // +1124 formation the unit belongs to (0 none)
  int32_t formationKind;                // +1128 formation kind (Formation: 0 None, 1 Follow, 2 Group, 3 Column, 4 3 Abreast, 5 5 Abreast, 6 Wing
  int32_t formationRank;                // +1132 rank in the formation: 1 leader, 2.. members in slot order, 0 joined but not yet laid out
  int32_t formationX;                   // +1136 x of the unit's formation slot point (world units), set by LayOutFormations
  int32_t formationY;                   // +1140 y of the unit's formation slot point
  int32_t formationLeader;              // +1144 object index of the formation leader (set on members by LayOutFormations)
};

static_assert(sizeof(PlacementRecord) == 44);
static_assert(sizeof(ObjectRecord) == 1148);
