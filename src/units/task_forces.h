// Task-force moves as the travel behaviours call them. Stand-ins until their
// owner lands (units/task_forces_standin.cpp): the members stay where they are.
#pragma once
#include <cstdint>

// Every member but the leader goes home.
void SendTaskForceHome(int32_t leader);
// The members spread out around the leader's destination.
void MoveTaskForceBehindLeader(int32_t leader);
// A unit sets its home beside its assigned transport (the place it will be
// carried from); an engineers' transport unfolds into a base.
void SetHomeAtTransport(int32_t unit);
// Copies the object's selection mark to every member of its task force
// (members other than the leader get the mark + 1024).
void PropagateGroupNumber(int32_t obj);
