// The SDL backend's audio output: SDL's audio device, whose callback runs the mixer.
#pragma once

#include <cstdint>
#include <string>

#include "platform/SoundMixer.h"

namespace plat {

// Opens SDL's default audio device in the mixer's format (SDL converts to the device's own)
// and mixes in SDL's callback. Works on any driver SDL has, the disk and dummy ones included.
class SdlAudio final : public AudioOutput {
 public:
  SdlAudio() = default;
  ~SdlAudio() override { close(); }
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;
  // Why the device did not open, after a failed open.
  const std::string& error() const { return error_; }

 protected:
  bool start(SoundMixer& mixer) override;
  void finish() override;

 private:
  static void Callback(void* mixer, uint8_t* stream, int bytes);
  uint32_t device_ = 0;
  bool subsystem_ = false;
  std::string error_;
};

}  // namespace plat
