// Task forces as the travel behaviours and the interface use them. The member
// moves are stand-ins until their owner lands (units/task_forces_standin.cpp):
// the members stay where they are. The leader lookup and the shared selection
// mark are units/task_force_marks.cpp's.
#pragma once
#include <cstdint>

// Every member but the leader goes home.
void SendTaskForceHome(int32_t leader);
// The members spread out around the leader's destination.
void MoveTaskForceBehindLeader(int32_t leader);
// A unit sets its home beside its assigned transport (the place it will be
// carried from); an engineers' transport unfolds into a base.
void SetHomeAtTransport(int32_t unit);
// Copies the object's selection mark (less 1024 when it is 1024 or more) to
// every member of its task force, the leader first: a mark below 1 and the
// leader's are copied as they are, the other members get the mark + 1024.
// The chain walk stops after gObjectCount steps (a save may hold a cycle).
void PropagateGroupNumber(int32_t obj);
// The leader's slot when the object is in a task force and the leader is a
// slot below gObjectCount, else 0.
int32_t GetTaskForceLeader(int32_t obj);
