// A resource is one unit type of the current mission (tank, ship, aircraft,
// building, projectile, effect, trail puff, particle carrier). Every object
// names exactly one by index, and everything it inherits at creation comes
// from here. The record is never written to a file or sent on a wire, so its
// layout is ours; fields are declared in the order the mission keywords fill them.
#pragma once
#include <cstdint>

#include "platform/graphics/image.h"

constexpr int32_t RESOURCE_SLOTS = 759;
constexpr int32_t RESOURCE_NAME_SIZE = 32;
constexpr int32_t RESOURCE_LINKS = 4;
constexpr int32_t RESOURCE_DIRECTION_IMAGES = 16;
constexpr int32_t ORDNANCE_NAME_SLOTS = 24;
constexpr int32_t ORDNANCE_NAME_SIZE = 96;
constexpr int32_t ORDNANCE_SLOTS = 5;
constexpr int32_t DAMAGE_STAGES = 6;
constexpr int32_t BUILD_POSITIONS = 6;
constexpr int32_t TERRAIN_TYPES = 16;
constexpr int32_t MODEL_DETAIL_LEVELS = 3;
constexpr int32_t ANIMATION_SEQUENCES = 8;
// A passengerCapacity of 0 stands for this many.
constexpr int32_t DEFAULT_PASSENGER_CAPACITY = 7;
constexpr uint8_t RESOURCE_BLEND_FLAG = 0x80;

enum ResourceType : int32_t {
  RESOURCE_GENERIC = 0,
  RESOURCE_LAND = 1,
  RESOURCE_SEA = 2,
  RESOURCE_AIR = 3,
  RESOURCE_SPECOPS = 4,
  RESOURCE_BUILDING = 5,
  RESOURCE_SATELLITE = 6,
  RESOURCE_PROJECTILE = 7,
  RESOURCE_BRIDGE = 8,
  RESOURCE_LARGEMISSILE = 9,
  RESOURCE_GUIDEDMISSILE = 10,
  RESOURCE_TRANSPORT = 11,
  RESOURCE_LODGETRANSPORT = 12,
  RESOURCE_SUPPLY = 13,
  RESOURCE_BARRIER = 14,
  RESOURCE_ELECWAR = 15,
  RESOURCE_MORALE = 16,
  RESOURCE_SMALLBULLET = 17,
  RESOURCE_LANDBASE = 18,
  RESOURCE_LANDBARRIER = 24,
};

enum SpeechClass : int32_t {
  SPEECH_NONE = -1,
  SPEECH_ALL = 0,
  SPEECH_AIR = 1,
  SPEECH_SEA = 2,
  SPEECH_LAND = 3,
  SPEECH_ARMOR = 4,
  SPEECH_INFANTRY = 5,
  SPEECH_COMMANDOS = 6,
  SPEECH_FIGHTER = 7,
  SPEECH_BOMBER = 8,
  SPEECH_DROPPER = 9,
  SPEECH_SAMS = 10,
};

// Entry i applies to terrain type i of the map.
enum TerrainType : int32_t {
  TERRAIN_PASSABLE = 0,
  TERRAIN_NOPASS = 1,
  TERRAIN_AIRPASS = 2,
  TERRAIN_PAVEMENT = 3,
  TERRAIN_ICEPACK = 4,
  TERRAIN_ROCKS = 5,
  TERRAIN_HARD_DIRT = 6,
  TERRAIN_SOFT_DIRT = 7,
  TERRAIN_SOFT_SAND = 8,
  TERRAIN_OCEAN_BEACH = 9,
  TERRAIN_OCEAN = 10,
  TERRAIN_RIVER = 11,
  TERRAIN_STREAM = 12,
  TERRAIN_HARD_SNOW = 13,
  TERRAIN_SOFT_SNOW = 14,
  TERRAIN_CLIFF = 15,
};

extern const float kDefaultTerrainFactors[TERRAIN_TYPES];

// One animation sequence of an animated model.
struct AnimationSequence {
  int32_t firstFrame;
  int32_t frameCount;
  int32_t tweenSteps;
};

struct ResourceRecord {
  uint32_t graphicWord;             // how the main graphic is drawn
  int32_t graphicKind;              // 0..7, the graphic keyword's kind
  int32_t linkedFrom;               // 1 + index of the root this was copied from; 0 = own block
  int32_t linkCount;                // graphic links, 0..4
  uint32_t linkGraphics[RESOURCE_LINKS];
  char name[RESOURCE_NAME_SIZE];    // empty when the block's name did not fit
  char description[64];             // '_' already turned into blanks
  char counterUnit[32];
  int32_t counterValue;
  int32_t frameMode;                // 0 for a directional sprite set, 1 otherwise
  int32_t fuelBurn;                 // above 0 production, below 0 consumption
  int32_t fuelBurn2;
  int32_t airAmmo;                  // 0 = unlimited
  int32_t moveSound;
  int32_t centerX;
  int32_t centerY;
  // Graphics area, filled by the resource store and the graphic keywords.
  ImageRecord image;
  ImageRecord companionImage;     // the c-companion layer
  ImageRecord linkAnimations[RESOURCE_LINKS];
  int32_t darken;                   // main image drawn at brightness -4
  int32_t linkDarken[RESOURCE_LINKS];
  int32_t directionCount;
  // 0..7 direction images in file order; 8 + d the shadow of direction d.
  ImageRecord directionImages[RESOURCE_DIRECTION_IMAGES];
  int32_t linkDirectionCount[RESOURCE_LINKS];
  int32_t linkCenterX[RESOURCE_LINKS];  // entry 0 is never written
  int32_t linkCenterY[RESOURCE_LINKS];
  int32_t linkCenterZ[RESOURCE_LINKS];
  int32_t centerZ;
  // Declared B, C, A but filled from the line as A, B, C.
  int32_t deploymentB;
  int32_t deploymentC;
  int32_t deploymentA;
  ImageRecord linkDirectionImages[RESOURCE_LINKS][RESOURCE_DIRECTION_IMAGES];
  int32_t altDelta;                 // muzzle height above the unit
  int32_t damageStageCount;
  int32_t damageLink;               // resource index, or particle script with bit 31
  int16_t damageStageResource[DAMAGE_STAGES];   // negated for a negative stage number
  int16_t damageStageResource2[DAMAGE_STAGES];
  int32_t damageStageValuesA[DAMAGE_STAGES][2];
  int32_t damageStageValuesB[DAMAGE_STAGES][2];
  int32_t responseClass;            // SpeechClass
  int32_t shield[2];
  int32_t supplies;                 // income every 32 ticks; below 0 a drain
  int32_t supplyLine;
  int32_t supplyLineResource;
  int32_t supplyLineResource2;
  int32_t supplyLineValueA;
  int32_t supplyLineValueB;
  int32_t supplyLineValue2;
  int32_t supplyStorage;
  ImageRecord icon;
  ImageRecord shadowImage;
  int32_t shadowOffsetX;
  int32_t shadowOffsetY;
  int32_t resourceFlag;
  float objZoom;
  int32_t type;                     // ResourceType
  int32_t roeClass;
  int32_t fireEffect;
  float speed;
  float terrainFactors[TERRAIN_TYPES];
  int32_t visualRange;
  int32_t stealthFactor;            // per cent
  int32_t primaryCommand;           // 0: object creation uses 1
  int32_t passengerCapacity;        // 0 stands for DEFAULT_PASSENGER_CAPACITY
  char ordnanceNames[ORDNANCE_NAME_SLOTS][ORDNANCE_NAME_SIZE];
  int32_t ordnanceResources[ORDNANCE_NAME_SLOTS];  // resolved after the file
  int32_t linkToX[ORDNANCE_NAME_SLOTS];
  int32_t linkToY[ORDNANCE_NAME_SLOTS];
  int32_t armor;
  int32_t actionA;
  int32_t actionB;
  int32_t actionC;
  int32_t actionD;
  int32_t actionE;
  int32_t shotCount[ORDNANCE_SLOTS];
  int32_t ordnanceDamage[ORDNANCE_SLOTS];
  int32_t ordnanceSound[ORDNANCE_SLOTS];
  int32_t ordnanceCost[ORDNANCE_SLOTS];
  int32_t ordnanceRange[ORDNANCE_SLOTS];
  int32_t ordnanceValue[ORDNANCE_SLOTS];
  int32_t frameCount;
  int32_t animFrameCount;
  uint32_t animFrames[MODEL_DETAIL_LEVELS];  // key-frame blocks (handles), 0 none
  int32_t animatedModel;            // nonzero: the model is animated by keyframes
  uint32_t keyframeVertices[MODEL_DETAIL_LEVELS];  // handles, per detail level
  AnimationSequence sequences[ANIMATION_SEQUENCES];
  int32_t rotateLink;               // 256: the weapon sits on the first link
  uint8_t blendFlags;               // RESOURCE_BLEND_FLAG: sprites drawn blended
  int32_t lightRed;
  int32_t lightGreen;
  int32_t lightBlue;
  int32_t lightSize;                // 0: no light
  int32_t lightValue5;              // read by nothing
  int32_t lightKind;                // 1 steady, 2 flicker, 3 fade out, 4 fade in
  int32_t altDeltaA;
  int32_t objAlias;
  int32_t fragFlags;
  int32_t ownerPlayer;              // loading player - 1; -1 in the definitions pass
  int32_t swimmerResource;
  int32_t climberResource;
  int32_t groundTrail;              // 1 + index, 0 none
  int32_t wakeTrail;                // 1 + index, 0 none
  int32_t groundTrail2;             // 1 + index, 0 none
  int32_t airTrail;                 // 1 + index, 0 none
  int32_t trailValue;
  float vectors[4];
  int32_t buildingList;             // -1 none
  int32_t animSpawn;
  int32_t buildTerrain;             // 0 anywhere, 1 bridge, 2 shoreside
  int32_t objectMask;
  int32_t buildPositions[BUILD_POSITIONS][3];
  int32_t particleScript;
  int32_t particleResource;
};

// Emptied (count 0, records zeroed) when the mission's data is freed.
extern ResourceRecord gResources[RESOURCE_SLOTS];
extern int32_t gResourceCount;

void ClearResourceTable();
// Zeroes the record and sets the values it holds before any keyword line;
// the name is stored only when shorter than 32 characters.
void SetResourceDefaults(ResourceRecord* record, const char* name, int32_t ownerPlayer);
// Takes a new record at gResourceCount with its defaults; RESOURCE_SLOTS when full.
int32_t AddResourceRecord(const char* name, int32_t ownerPlayer);

// Index of the first record with exactly that name; 0 for none or empty.
int32_t FindResourceByName(const char* name);
// The first record of that name owned by the player, else FindResourceByName.
int32_t FindResourceByNameForPlayer(const char* name, int32_t player);
// frameMode of the named resource (the sprite-animation test), 0 when none.
int32_t HasSpriteAnimation(const char* name);
// Passengers the type takes (a capacity of 0 stands for 7).
int32_t GetPassengerCapacity(const ResourceRecord& record);

// ResourceType of a TYPE word: the first listed word it contains.
int32_t ResourceTypeFromWord(const char* word);
// TYPE line: sets type and, for the plain LAND, SEA and AIR types, responseClass.
void ApplyResourceTypeWord(ResourceRecord* record, const char* word);
// ALLPASS: terrain factors 3..15 take the value.
void ApplyAllPass(ResourceRecord* record, float value);

// LINKEDRESOURCE: copies the root of the named record into a new record
// named newName. A full block (not a trail block) also clears particleScript,
// particleResource and armor. Returns the new index, or -1 when the table is
// full or empty.
int32_t CopyLinkedResource(const char* rootName, const char* newName, bool fullBlock);
// After a definitions pass: every ordnance name slot resolved to an index.
void ResolveResourceLinks();
