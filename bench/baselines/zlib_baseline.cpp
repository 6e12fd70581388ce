/*
 * Packs and unpacks single blocks with two zlib streams that are kept between calls. Open before
 * packing or unpacking; each call resets its stream, hands over the whole block and accepts only a
 * finished stream.
 */
#include <zlib.h>

#include "bench/baselines/baselines.h"

namespace {

z_stream gDeflate;
z_stream gInflate;
bool gOpen = false;

}  // namespace

bool BaselineZlibOpen() {
  if (gOpen) return true;
  // Zeroed allocator fields make zlib use its own allocation functions.
  gDeflate = z_stream{};
  gInflate = z_stream{};
  if (deflateInit(&gDeflate, 1) != Z_OK) return false;
  // Either both streams are open or neither is.
  if (inflateInit(&gInflate) != Z_OK) {
    deflateEnd(&gDeflate);
    return false;
  }
  gOpen = true;
  return true;
}

// total_out starts again from 0 at the reset, so it is this block's size alone.
int32_t BaselineZlibCompress(const uint8_t* in, int32_t n, uint8_t* out, int32_t cap) {
  if (!gOpen || deflateReset(&gDeflate) != Z_OK) return -1;
  gDeflate.next_in = const_cast<Bytef*>(in);
  gDeflate.avail_in = static_cast<uInt>(n);
  gDeflate.next_out = out;
  gDeflate.avail_out = static_cast<uInt>(cap);
  if (deflate(&gDeflate, Z_FINISH) != Z_STREAM_END) return -1;
  return static_cast<int32_t>(gDeflate.total_out);
}

// Input that is damaged or cut short also gives -1.
int32_t BaselineZlibDecompress(const uint8_t* in, int32_t n, uint8_t* out, int32_t cap) {
  if (!gOpen || inflateReset(&gInflate) != Z_OK) return -1;
  gInflate.next_in = const_cast<Bytef*>(in);
  gInflate.avail_in = static_cast<uInt>(n);
  gInflate.next_out = out;
  gInflate.avail_out = static_cast<uInt>(cap);
  if (inflate(&gInflate, Z_FINISH) != Z_STREAM_END) return -1;
  return static_cast<int32_t>(gInflate.total_out);
}

int32_t BaselineZlibBound(int32_t n) { return static_cast<int32_t>(deflateBound(&gDeflate, static_cast<uLong>(n))); }

void BaselineZlibClose() {
  if (!gOpen) return;
  deflateEnd(&gDeflate);
  inflateEnd(&gInflate);
  gOpen = false;
}
