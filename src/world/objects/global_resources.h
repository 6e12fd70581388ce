// The global resource table: the records the resource check tool (-E2) makes
// from a tile set's global resource file, each with the graphics it names
// loaded, so that every file the definitions name is tried once. Nothing of
// the table is used by missions.
//
// Table: gGlobalResources is filled by the global resource reader
// (mission/blocks/global_resource_file.h) and emptied by FreeGlobalResources in the
// tool's teardown.
#pragma once
#include <cstdint>

#include "resource_record.h"

constexpr int32_t GLOBAL_RESOURCE_SLOTS = 1023;
// Room for the place suffix of the tool's messages ("\n(file, line n)").
constexpr int32_t GLOBAL_RESOURCE_SOURCE_SIZE = 300;

extern ResourceRecord gGlobalResources[GLOBAL_RESOURCE_SLOTS];
extern int32_t gGlobalResourceCount;

// Where the line being read comes from, added to the end of every message and
// fatal error the table gives, so the user can find the line ("" none).
void SetGlobalResourceSource(const char* where);
const char* GlobalResourceSource();

// link 0: a new record named name with the sixteen default terrain factors,
// frameMode = frame, graphicKind = kind and the graphic loaded as the mission
// table loads it (no camouflage, no companion layers). Returns its index, or
// GLOBAL_RESOURCE_SLOTS when the table is full (a message box says so).
// A name of 32 characters or more is refused with a message box and the
// record keeps an empty name.
// link = record | RESOURCE_LINK_FLAG: the graphic is added to that record as
// its next link (a directional set fills direction image `frame` instead);
// a fifth link is fatal ("Object has Too Many Links..."). Returns the record,
// GLOBAL_RESOURCE_SLOTS when link names none.
// A Targa or animation file that is not there is fatal, as at mission load.
// maskFile is the alpha-mask file of a 2DTRANSFILE line (nullptr or "" none;
// at least RESOURCE_FILE_NAME_LIMIT + 1 bytes): the mask when it is there,
// else the picture itself; a 2DTRANSFILE graphic empties it.
int32_t AddGlobalResource(const char* file, int32_t kind, uint32_t link, const char* name, int32_t frame,
                          char* maskFile);
// Releases the graphics of every record (records made by LINKEDRESOURCE hold
// none of their own) and empties the table.
void FreeGlobalResources();
