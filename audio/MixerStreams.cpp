// Where the music and the movies' sound join the mixer: the one place that hands it streams.
#include "audio/MixerStreams.h"

// A stream the mixer has no room for plays silently: the music and a movie go on without it.
void AttachToMixer(plat::PcmStream* stream, plat::StreamLine line) { plat::attachStream(stream, line); }
void DetachFromMixer(plat::PcmStream* stream) { plat::detachStream(stream); }
