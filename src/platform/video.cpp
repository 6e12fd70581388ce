/*
 * Supplies a CloseMpegDecoder that does nothing when it is called.
 */
#include "platform/video.h"

void CloseMpegDecoder() {}
