// Video playback.
#pragma once

void CloseMpegDecoder();
