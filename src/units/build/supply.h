// Supply on the move: vehicles that bring supply home to their side's store,
// owners that launch vehicles along their SUPPLYLINE, the vehicles that stay
// with the object they serve, the capture of supply stations by the units
// around them, and the spawner of drone aircraft. (units/build/supply.cpp)
#pragma once
#include <cstdint>

constexpr int32_t SUPPLY_ARRIVAL = 128;
constexpr int32_t SUPPLY_LAUNCH_TICKS = 160;
constexpr int32_t SUPPLY_SERVE_TICKS = 60;
constexpr int32_t STATION_COUNT_TICKS = 4;
constexpr int32_t DRONE_TICKS = 640;
constexpr int32_t DRONE_LIMIT = 8;
constexpr int32_t DRONE_EDGE = 480;

// What a vehicle's return adds to the store of a side (index 0 or 1) with
// the given SUPPLIES, times the "Supply Payload Multiplier" option + 1
// (VadaSupplyAmountOption, mission/scripts/vada_links.h): only while the store is below its cap, cut back to the
// cap, never below 0. Answers the new store.
int32_t AddReturnedSupply(int32_t sideIndex, int32_t supplies);

int32_t TravelToSupply(int32_t unit);         // 51 "Travel to Supply"
int32_t LaunchSupplyRun(int32_t owner);       // 128
int32_t LandSupply(int32_t unit);             // 43 "land sply"
int32_t AirSupply(int32_t unit);              // 44 "air sply"
int32_t LargeAirSupply(int32_t unit);         // 59 "Large Air Sply"
int32_t SeaSupply(int32_t unit);              // 58 "Sea supply"
int32_t CaptureSupplyStation(int32_t station);  // 125
int32_t DroneSpawner(int32_t spawner);        // 24 "Drone Spawner"
