// Where the music and the movies' sound join the mixer: the one place that hands it streams.
#pragma once

#include "platform/AudioStream.h"

// The stream plays under the line's volume until detached; the caller keeps it alive till then.
void AttachToMixer(plat::PcmStream* stream, plat::StreamLine line);
void DetachFromMixer(plat::PcmStream* stream);
