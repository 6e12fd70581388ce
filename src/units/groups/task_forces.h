// Task forces: chains of objects that start at a leader (taskForceLeader,
// taskForceNext; 0 ends a chain) and move together. Every chain walk stops
// after gObjectCount steps, since a save game may hold a cycle. Task forces
// are made by the package spawns (units/groups/packages.h) and by StartTaskForce.
// SetHomeAtTransport is answered with the unloading (units/unloading.cpp).
#pragma once
#include <cstdint>

#include "world/unit_groups.h"  // PropagateGroupNumber

// The leader's slot when the object is in a task force and the leader is a
// slot below gObjectCount, else 0.
int32_t GetTaskForceLeader(int32_t obj);
// 1 + the largest taskForceId of the dynamic objects, at least 2.
int32_t NextTaskForceId();
// Links obj behind the last member of the chain that starts at head.
void AppendTaskForceMember(int32_t head, int32_t obj);
// A package member becomes the leader of a task force of its own, with the
// next number of gNextTaskForceNumber.
void StartTaskForce(int32_t obj);
// Every PROTECTOR of the object's task force that can engage the attacker
// takes it as its air contact (ApplyDamage calls it for every hit).
void AlertTaskForceProtectors(int32_t obj, int32_t attacker);

// Member moves; obj is any member of the task force (the leader is found).
// Every member but the leader goes home.
void SendTaskForceHome(int32_t obj);
// The members spread out on a ring behind the leader.
void MoveTaskForceBehindLeader(int32_t obj);
// Every member gathers behind where the leader is going (or stands).
void RegroupOnLeader(int32_t obj);
// The whole task force boards the transport when it has room for all of it
// (8 places); otherwise nothing. Answers 1.
int32_t LoadTaskForceInto(int32_t obj, int32_t transport);

// A unit sets its home beside its assigned transport (the place it will be
// carried from); an engineers' transport unfolds into a base.
void SetHomeAtTransport(int32_t unit);
