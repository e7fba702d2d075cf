// Where the music and the movies' sound join the mixer: the one place that hands it streams.
#include "audio/MixerStreams.h"

// Not wired yet: the mixer that pulls streams (its AttachStream and the matching detach) comes
// with the sound manager; until then the music and the movies decode and play silently, and
// tests pull from their streams directly.
void AttachToMixer(plat::PcmStream* /*stream*/, plat::StreamLine /*line*/) {}
void DetachFromMixer(plat::PcmStream* /*stream*/) {}
