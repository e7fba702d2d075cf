// The view rectangle over the wrapping world that follows one mobile object.
#pragma once

#include <cstdint>

#include "platform/Geometry.h"

class CMobileObject;

class CViewport {
 public:
  CViewport() = default;
  virtual ~CViewport() = default;

  // The mobile the view follows, looked up by its tracked id; null when none.
  CMobileObject* GetTrackedObject() const;

  uint8_t enabled = 0;  // the viewport follows its object
  uint8_t moved = 0;
  plat::Rect viewRect;
  plat::Rect wrapRect;
  plat::Rect wholeRect;
  plat::Point followed;
  int32_t offsetX = 0;
  int32_t offsetY = 0;
  uint16_t trackedId = 0xFFFF;
  uint8_t xMajor = 0;
  int32_t panDistanceX = 0;
  int32_t panDistanceY = 0;
  uint32_t panTwiceX = 0;
  uint32_t panTwiceY = 0;
  int32_t panStepX = 0;
  int32_t panStepY = 0;
  int32_t panError = 0;
  uint32_t zoom = 1;
  uint32_t countdown = 0;
  uint32_t sizeWidth = 0;
  uint32_t sizeHeight = 0;
  uint8_t panning = 0;
  int32_t targetOffsetX = 0;
  int32_t targetOffsetY = 0;
};
