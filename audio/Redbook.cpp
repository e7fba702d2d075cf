// CD music.
#include "audio/Redbook.h"

// There is no disc: the device never opens, and the game plays without music.
bool CRedbook::Open(bool /*showErrors*/) {
  open_ = false;
  return open_;
}

void CRedbook::Play(int32_t /*track*/) {}
void CRedbook::LoopTrackRange(int32_t /*first*/, int32_t /*last*/) {}
