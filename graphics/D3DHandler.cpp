// One 3-D rendering context: a 16-bit surface, the software device on it, the fixed view of
// the ships, and the materials of that device.
#include "graphics/D3DHandler.h"

#include <algorithm>
#include <numbers>

#include "graphics/Dib.h"

namespace {

// The view looks down on the sea at 65 degrees.
constexpr double kViewTiltDegrees = 65.0;
// The model's origin goes to the middle of the surface: x -1..0 and y 1..0 span it.
constexpr float kViewShiftX = -0.5f;
constexpr float kViewShiftY = 0.5f;
constexpr float kViewShiftZ = 1.0f;

constexpr uint8_t kDayKeyGreen = 0xFF;
constexpr uint8_t kNightKeyGreen = 0x55;

dev::Matrix DeviceMatrix(const D3DMATRIX& m) {
  dev::Matrix out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.m[r][c] = m.at(r, c);
  return out;
}

dev::Vertex DeviceVertex(const D3DLVERTEX& v) {
  dev::Vertex out;
  out.x = v.x;
  out.y = v.y;
  out.z = v.z;
  out.reserved = v.reserved;
  out.colour = v.color;
  out.specular = v.specular;
  out.u = v.tu;
  out.v = v.tv;
  return out;
}

// Where the edge from a to b meets the water: position and texture coordinates interpolated
// from a, the colour words a's.
dev::Vertex Crossing(const D3DLVERTEX& a, const D3DLVERTEX& b) {
  const float t = (CD3DHandler::kWaterLevel - a.y) / (b.y - a.y);
  dev::Vertex out = DeviceVertex(a);
  out.x = a.x + t * (b.x - a.x);
  out.y = CD3DHandler::kWaterLevel;
  out.z = a.z + t * (b.z - a.z);
  out.u = a.tu + t * (b.tu - a.tu);
  out.v = a.tv + t * (b.tv - a.tv);
  return out;
}

bool Above(const D3DLVERTEX& v) { return v.y > CD3DHandler::kWaterLevel; }

}  // namespace

CD3DHandler::CD3DHandler(const plat::Rect& surfaceRect)
    : surfaceRect_(surfaceRect), clipBuffer_(kClipBufferVertices) {}

CD3DHandler::~CD3DHandler() { materialSet_.reset(); }

bool CD3DHandler::Init() {
  bool ok = CreateDevice();
  if (ok) {
    dev::Viewport viewport;
    viewport.width = static_cast<uint32_t>(surfaceRect_.width());
    viewport.height = static_cast<uint32_t>(surfaceRect_.height());
    viewport.clipX = -1.0f;
    viewport.clipY = 1.0f;
    viewport.clipWidth = 1.0f;
    viewport.clipHeight = 1.0f;
    viewport.minZ = -1.0f;
    viewport.maxZ = 1.0f;
    ok = device_.SetViewport(viewport);
  }
  ok = SetTransforms() && ok;
  ok = device_.SetShadeMode(dev::ShadeMode::kFlat) && ok;
  ok = device_.SetTextureBlend(dev::TextureBlend::kModulate) && ok;
  materialSet_ = std::make_unique<CD3DMaterialSet>(&device_);
  materialSet_->SetNight(night_);
  ready_ = ok;
  return ok;
}

bool CD3DHandler::CreateDevice() {
  if (surfaceRect_.empty()) return false;
  if (!surface_.Create(static_cast<uint32_t>(surfaceRect_.width()), static_cast<uint32_t>(surfaceRect_.height())))
    return false;
  // The device takes only a 16-bit 5-6-5 surface; a software device that cannot texture with
  // transparency will not do either.
  return device_.Create(surface_) && device_.caps().textureTransparency;
}

bool CD3DHandler::SetTransforms() {
  D3DMATRIX world, rotation, translation, view, projection;
  IdentityMatrix(world);
  RotateXMatrix(rotation, static_cast<float>(kViewTiltDegrees * std::numbers::pi / 180.0));
  TranslateMatrix(translation, kViewShiftX, kViewShiftY, kViewShiftZ);
  MultiplyMatrix(view, translation, rotation);  // rotated first, then moved
  IdentityMatrix(projection);
  projection._33 = 0.0f;  // depth flattened: drawing order decides what covers what
  return device_.SetTransform(dev::TransformKind::kWorld, DeviceMatrix(world)) &&
         device_.SetTransform(dev::TransformKind::kView, DeviceMatrix(view)) &&
         device_.SetTransform(dev::TransformKind::kProjection, DeviceMatrix(projection));
}

void CD3DHandler::SetNight(bool night) {
  night_ = night;
  keyGreen_ = night ? kNightKeyGreen : kDayKeyGreen;
  normalClear_ = KeyColour();
  additiveClear_ = 0;
  if (materialSet_) materialSet_->SetNight(night);
}

bool CD3DHandler::RenderQueue(const CD3DRenderQueue& queue, CDib& frame, const plat::Point& sourceOffset,
                              const plat::Rect& destination, bool additive, bool reverse, bool mastFirst) {
  if (!ready_) return false;
  // Only the block the copy reads is cleared: nothing else of the surface is ever read, and a
  // pixel drawn there depends on no other.
  const plat::Rect read{sourceOffset.x, sourceOffset.y, sourceOffset.x + destination.width(),
                        sourceOffset.y + destination.height()};
  const bool readable = !read.empty() && sourceOffset.x >= 0 && sourceOffset.y >= 0;
  const uint16_t clear = additive ? additiveClear_ : normalClear_;
  if (!(readable ? surface_.Fill(clear, read) : surface_.Fill(clear))) return false;
  if (!device_.BeginScene()) return false;
  queue.Walk(reverse, mastFirst, drawList_);
  bool drawn = true;
  for (const CD3DPolySet* set : drawList_) {
    drawn = DrawSet(*set);
    if (!drawn) break;
  }
  if (!device_.EndScene() || !drawn) return false;

  const int32_t w = destination.width();
  const int32_t h = destination.height();
  if (w <= 0 || h <= 0 || sourceOffset.x < 0 || sourceOffset.y < 0) return false;
  if (additive)
    return frame.AddSurface(surface_, destination.left, destination.top, sourceOffset.x, sourceOffset.y, w, h);
  if (destination.left < 0 || destination.top < 0) return false;
  return frame.CopySurfaceKeyed(surface_, 0, keyGreen_, 0, static_cast<uint32_t>(w), static_cast<uint32_t>(h),
                                static_cast<uint32_t>(sourceOffset.x), static_cast<uint32_t>(sourceOffset.y),
                                static_cast<uint32_t>(destination.left), static_cast<uint32_t>(destination.top));
}

bool CD3DHandler::DrawSet(const CD3DPolySet& set) {
  if (!ready_ || !materialSet_) return false;
  const int32_t index = set.Level() > 0 && set.DamagedMaterial() != -1 ? set.DamagedMaterial() : set.Material();
  const CD3DMaterial* material = materialSet_->Find(index);
  // Mended: a set whose material failed to realise draws nothing (it would have drawn in
  // whatever material the device held).
  if (material == nullptr) return true;
  if (!device_.SetMaterial(material->materialHandle)) return false;
  if (material->IsTextured() && !device_.SetTexture(material->textureHandle)) return false;

  bool drawn = true;
  const uint32_t total = static_cast<uint32_t>(std::min<size_t>(set.VertexCount(), UINT32_MAX / 2));
  for (uint32_t done = 0; done + 3 <= total && drawn;) {
    const ClipResult r = ClipAtWaterline(total - done, set.Vertices() + done, clipBuffer_.data(), kClipBufferVertices);
    if (r.consumed == 0) break;
    if (r.written > 2) drawn = device_.DrawTriangles(clipBuffer_.data(), r.written);
    done += r.consumed;
  }
  if (material->IsTextured()) device_.SetTexture(0);
  return drawn;
}

CD3DHandler::ClipResult CD3DHandler::ClipAtWaterline(uint32_t vertexCount, const D3DLVERTEX* vertices,
                                                     dev::Vertex* clip, uint32_t capacity) {
  ClipResult result;
  if (vertices == nullptr || clip == nullptr) return result;
  while (result.consumed + 3 <= vertexCount && result.written + kMostClippedVertices <= capacity) {
    const D3DLVERTEX* corner = vertices + result.consumed;
    result.consumed += 3;
    const int above = Above(corner[0]) + Above(corner[1]) + Above(corner[2]);
    if (above == 0) continue;
    dev::Vertex* out = clip + result.written;
    if (above == 3) {
      for (int i = 0; i < 3; ++i) out[i] = DeviceVertex(corner[i]);
      result.written += 3;
      continue;
    }
    // Walk the corners in order: each corner above, and each crossing of an edge that runs
    // from one side of the water to the other.
    dev::Vertex points[4];
    int n = 0;
    for (int i = 0; i < 3; ++i) {
      const D3DLVERTEX& a = corner[i];
      const D3DLVERTEX& b = corner[(i + 1) % 3];
      if (Above(a)) points[n++] = DeviceVertex(a);
      if (Above(a) != Above(b)) points[n++] = Crossing(a, b);
    }
    out[0] = points[0];
    out[1] = points[1];
    out[2] = points[2];
    result.written += 3;
    if (n == 4) {
      out[3] = points[0];
      out[4] = points[2];
      out[5] = points[3];
      result.written += 3;
    }
  }
  return result;
}
