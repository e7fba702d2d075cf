// One 3-D rendering context: a 16-bit surface, the software device on it, the fixed view of
// the ships, and the materials of that device.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/D3DMaterials.h"
#include "graphics/D3DPolySet.h"
#include "graphics/RenderQueue.h"
#include "device/D3DSurface16.h"
#include "device/SoftDevice.h"
#include "platform/Geometry.h"

class CDib;

// The game has two: the hull handler and the parts handler, both on a 144 x 144 surface. Each
// mobile image is rendered alone into the surface, which is then laid over the frame picture
// at the mobile's place, colour-keyed, or added with saturation for ghost ships.
class CD3DHandler {
 public:
  // The water plane: everything at or below it is cut away before drawing.
  static constexpr float kWaterLevel = 0.0f;
  // The room of the clip buffer; a larger set is drawn in batches.
  static constexpr uint32_t kClipBufferVertices = 400;
  // A triangle cut at the water line gives at most two.
  static constexpr uint32_t kMostClippedVertices = 6;

  explicit CD3DHandler(const plat::Rect& surfaceRect);
  ~CD3DHandler();
  CD3DHandler(const CD3DHandler&) = delete;
  CD3DHandler& operator=(const CD3DHandler&) = delete;

  // Creates the surface, the device, its viewport, transforms and render states, then the
  // material set (whatever went before). True when every step succeeded.
  // Mended: a handler whose start-up failed draws nothing (every RenderQueue is refused),
  // and its material set realises nothing.
  bool Init();
  bool IsReady() const { return ready_; }
  // The key green: 0xFF by day, 0x55 at night. Also tints the materials made from now on.
  void SetNight(bool night);

  // Renders one queue into the surface and lays the block at sourceOffset, of the
  // destination's size, over the frame at the destination's top-left. False, leaving the
  // frame as it was, when the handler is not ready or the device refuses the clear, the
  // scene or a draw: the image is abandoned for this frame.
  bool RenderQueue(const CD3DRenderQueue& queue, CDib& frame, const plat::Point& sourceOffset,
                   const plat::Rect& destination, bool additive, bool reverse, bool mastFirst);
  // Draws one set in its material (its damaged one when its level is above 0 and it has one).
  // A set without a realised material draws nothing. False when the device refuses.
  bool DrawSet(const CD3DPolySet& set);

  // How much of a vertex list one clip pass took and wrote.
  struct ClipResult {
    uint32_t consumed = 0;  // input vertices, whole triangles
    uint32_t written = 0;   // output vertices
  };
  // Cuts the triangles of vertices (from the first) at the water line into clip, as many
  // whole triangles as are sure to fit in capacity vertices. "Above" is y strictly greater
  // than the water level; a triangle with no corner above is dropped.
  // Mended: a large set (one merged from many objects of a model file) no longer overflows
  // the clip buffer; the caller draws it in batches.
  static ClipResult ClipAtWaterline(uint32_t vertexCount, const D3DLVERTEX* vertices, dev::Vertex* clip,
                                    uint32_t capacity);

  CD3DMaterialSet* MaterialSet() { return materialSet_.get(); }
  uint16_t KeyColour() const { return static_cast<uint16_t>((keyGreen_ & 0xFC) << 3); }
  uint8_t KeyGreen() const { return keyGreen_; }
  // For tests: to make calls fail, or look at what was drawn.
  dev::SoftDevice& Device() { return device_; }
  D3DSurface16& RenderSurface() { return surface_; }

 private:
  bool CreateDevice();
  bool SetTransforms();

  uint16_t normalClear_ = 0x07E0;  // the key colour
  uint16_t additiveClear_ = 0;
  // The surface outlives the device, and the device the material set, whose materials give
  // their handles back to it.
  D3DSurface16 surface_;
  dev::SoftDevice device_;
  std::unique_ptr<CD3DMaterialSet> materialSet_;
  plat::Rect surfaceRect_;
  uint8_t keyGreen_ = 0xFF;
  bool night_ = false;
  bool ready_ = false;
  std::vector<dev::Vertex> clipBuffer_;
  std::vector<CD3DPolySet*> drawList_;
};
