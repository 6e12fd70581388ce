// The sound device, its channels and streams.
#pragma once

void InitSound();
void ShutdownSound();
