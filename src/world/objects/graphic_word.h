// The graphic word: the first word of a resource and of every placement
// record, telling the drawing how the object looks. Kind bits sit at the top;
// a 3D model keeps its model slot in the low bits; a lodgment has no kind bit
// at all and holds its overlay index (below 0x10000); -1 marks a free slot.
#pragma once
#include <cstdint>

constexpr uint32_t GRAPHIC_3D = 0x80000000u;
constexpr uint32_t GRAPHIC_SLOT_MASK = 0x7FFFFu;
constexpr uint32_t GRAPHIC_2DFILE = 0x40000000u;
constexpr uint32_t GRAPHIC_2DANIM = 0x20000000u;
constexpr uint32_t GRAPHIC_2DSPTANIM = 0x10000000u;
constexpr uint32_t GRAPHIC_TRANS = 0x08000000u;
constexpr uint32_t GRAPHIC_TRANS2 = 0x04000000u;
constexpr uint32_t GRAPHIC_TRANS3 = 0x02000000u;
// The slot a released model is named by in a graphic word.
constexpr uint32_t GRAPHIC_MODEL_RELEASE_MASK = 0x1FFFu;

// The kind argument of CreateResource, chosen by the graphic keyword.
enum GraphicKind : int32_t {
  GRAPHIC_KIND_FILE = 0,         // 2DFILE, 2DDIRFILE
  GRAPHIC_KIND_ANIM = 1,         // 2DANIM
  GRAPHIC_KIND_MODEL = 2,        // 3DFILE, 3DCHILD
  GRAPHIC_KIND_TRANS_FILE = 3,   // 2DTRANSFILE
  GRAPHIC_KIND_TRANS_ANIM = 4,   // 2DTRANSANIM
  GRAPHIC_KIND_TRANS2_ANIM = 5,  // 2DTRANS2ANIM
  GRAPHIC_KIND_TRANS3_ANIM = 6,  // 2DTRANS3ANIM
  GRAPHIC_KIND_DIRECTION_SET = 7,  // 2DSPTANIM
  GRAPHIC_KIND_COUNT = 8,
};

// The graphic word of kinds 0, 1 and 3..7 (a model's word carries its slot).
uint32_t GraphicWordOfKind(int32_t kind);
