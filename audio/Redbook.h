// CD music.
#pragma once

#include <cstdint>

class CRedbook {
 public:
  CRedbook() = default;
  ~CRedbook() = default;
  bool Open(bool showErrors);
  bool IsOpen() const { return open_; }
  void Play(int32_t track);
  bool Stop() { return true; }
  void Pause() {}
  int32_t Resume() { return 0; }
  void LoopTrackRange(int32_t first, int32_t last);

 private:
  bool open_ = false;
};
