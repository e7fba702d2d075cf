// The 3-D picture of one mobile: loading its model, posing it every tick, drawing its passes.
#include "scene/MobileImage.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <string>

#include "graphics/D3DHandler.h"
#include "graphics/SeaRenderer.h"
#include "graphics/ShipModel.h"
#include "scene/MobileModelRects.h"
#include "scene/SceneContext.h"
#include "sim/MastSail.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/MobileWithSails.h"
#include "sim/Whale.h"
#include "sim/World.h"

namespace {

constexpr double kRadians = 3.14159265358979323846 / 180.0;
constexpr float kFloatRadians = static_cast<float>(kRadians);
// The smallest positive float, where a height range's maximum starts.
constexpr float kRangeFloor = FLT_MIN;

// Only the model's name is upper-cased, so the second argument must already be in capitals. Both
// strings must end together: "Hull" matches "HULL", while "HUL" and "HULL2" do not.
bool NameIs(const std::string& name, const char* upper) {
  size_t i = 0;
  for (; i < name.size() && upper[i] != '\0'; ++i)
    if (std::toupper(static_cast<unsigned char>(name[i])) != upper[i]) return false;
  return i == name.size() && upper[i] == '\0';
}

// A plain range test, so it holds only while the class codes of the sailing ships stay consecutive
// between these two.
bool IsSailingShipType(int32_t modelType) { return modelType >= kClass120Gunner && modelType <= kClassMerchantSmall; }

// Realises a model's materials on one handler's set; a handler without a set realises none.
ModelMaterialAdder AdderFor(CD3DHandler* handler) {
  // The set is looked up anew for each material, and -1 stands for a material with no set to go
  // in.
  return [handler](const D3DCOLORVALUE& a, const D3DCOLORVALUE& d, const D3DCOLORVALUE& s, const std::string& path) {
    CD3DMaterialSet* set = handler != nullptr ? handler->MaterialSet() : nullptr;
    return set != nullptr ? set->AddMaterial(a, d, s, path) : -1;
  };
}

// A range's minimum far from the water and a maximum at it count as none.
void SettleRange(float& minimum, float& maximum) {
  // A range that no part widened arrives as FLT_MAX and FLT_MIN; the first is over 2 and the
  // second under 0.001, so it settles to 0..0.
  if (std::fabs(minimum) > 2.0f) minimum = 0.0f;
  if (std::fabs(maximum) < 0.001f) maximum = 0.0f;
}

}  // namespace

CMobileObject* SceneContext::GetMobileById(uint16_t id) const {
  return mobiles != nullptr && id != CMobileImage::kUnbound ? mobiles->GetMobile(id) : nullptr;
}

CMobileImage::CMobileImage(SceneContext& context) : context_(context) {}

// The ownership test keeps an image from clearing the pointer of another that has since taken its
// place on the mobile. The lookup goes through the context, which must therefore still be alive.
CMobileImage::~CMobileImage() {
  CMobileObject* mobile = GetMobile();
  if (mobile != nullptr && mobile->OwnsImage(this)) mobile->SetImage(nullptr);
}

// Looked up by id on each call instead of keeping a pointer, which would dangle once the mobile is
// deleted.
CMobileObject* CMobileImage::GetMobile() const { return context_.GetMobileById(mobileId_); }

bool CMobileImage::Bind(CMobileObject& mobile) {
  mobileId_ = mobile.GetId();
  const int32_t modelType = mobile.GetClassCode();
  whale_ = CWhale::IsWhaleClass(modelType);
  ghost_ = mobile.IsGhost();
  // Hull materials are added through the hull handler and the others through the parts handler,
  // because DrawHull and DrawParts each render their queue with that same handler.
  const bool parsed = ParseRTGFile(context_.dataFolder, mobile.GetNation(), modelType, ghost_, root_,
                                   AdderFor(context_.hullHandler), AdderFor(context_.partsHandler), &context_.models);
  if (parsed && root_ != nullptr) Build();
  // Done after a failed load too. Such an image has no tree and no lists, so Prepare returns early
  // and both passes draw nothing.
  mobile.SetImage(this);
  modelRect_ = modelrects::Of(mobile.GetNation(), modelType);
  return parsed && root_ != nullptr;
}

void CMobileImage::Build() {
  hullList_ = std::make_unique<CD3DPolySetList>();
  partsList_ = std::make_unique<CD3DPolySetList>();
  // Children named HULL fill the hull list and the rest the parts list, which splits the model
  // into its two passes. Each child is also classified into the sail, fore-and-aft and by-kind
  // lists that Prepare poses.
  for (size_t i = 0; i < root_->ChildCount(); ++i) {
    CD3DPolySet& child = root_->Child(i);
    if (!NameIs(child.Name(), "HULL")) {
      child.Build(partsList_.get());
      child.FindMastPivots();
    } else {
      child.Build(hullList_.get());
    }
    child.Classify(sailList_, foreAftList_, partsByKind_);
  }
  // The queues are built only once every child has put its polygons in the lists.
  partsList_->BuildQueue();
  hullList_->BuildQueue();
  partsByKind_.PickStartIndices();

  float hull[2] = {FLT_MAX, kRangeFloor};
  float sails[2] = {FLT_MAX, kRangeFloor};
  for (size_t i = 0; i < root_->ChildCount(); ++i) {
    const CD3DPolySet& child = root_->Child(i);
    child.GetHeightRange(NameIs(child.Name(), "SAILS") ? sails : hull);
  }
  SettleRange(hull[0], hull[1]);
  SettleRange(sails[0], sails[1]);
  // The hull ends where the sails begin.
  if (std::fabs(sails[0]) > FLT_EPSILON) {
    // The sails' lower edge becomes the hull's top, whether that lowers or raises it: a hull of
    // -0.1..1.2 under sails from 0.3 becomes -0.1..0.3. The next line keeps the minimum from
    // ending above the new top.
    hull[1] = sails[0];
    if (hull[0] > sails[0]) hull[0] = sails[0];
  }
  hullMinY_ = hull[0];
  hullMaxY_ = hull[1];
  sailsMinY_ = sails[0];
  sailsMaxY_ = sails[1];
  // The epsilon gives an empty 0..0 range a tiny height instead of zero.
  hullHeight_ = hullMaxY_ - hullMinY_ + FLT_EPSILON;
  sailsHeight_ = sailsMaxY_ - sailsMinY_ + FLT_EPSILON;
}

float CMobileImage::SinkOffset(float s) const {
  return s > 1.0f ? (s - 1.0f) * sailsHeight_ + sailsMinY_ : hullHeight_ * s;
}

int CMobileImage::Prepare() {
  const CMobileObject* mobile = GetMobile();
  if (mobile == nullptr || root_ == nullptr) return 1;
  if ((mobile->GetFlags() & mobileflag::kComponents) == 0 || (mobile->GetFlags() & mobileflag::kPendingRemoval) != 0)
    return 1;
  D3DMATRIX a, b, c;
  // Comes first because it sets the sink value that the lowering reads, and fills the matrices for
  // the sails.
  Attitude(*mobile, a, b, c);
  // Lowered first, then turned.
  root_->LocalMatrix() = Translation(0.0f, -SinkOffset(sinkValue_), 0.0f) * a;
  SetSailLevels(*mobile);
  sailList_.SetSailTransforms(b, c);
  foreAftList_.SetScaleTransforms(c);
  CD3DMatrixStack stack;
  // The walk down the tree comes last, so that it meets the matrices set above.
  root_->Transform(stack);
  return 1;
}

void CMobileImage::Attitude(const CMobileObject& mobile, D3DMATRIX& a, D3DMATRIX& b, D3DMATRIX& c) {
  const AttitudeRecord* attitude = mobile.GetAttitude();
  const double headingDegrees = attitude != nullptr ? attitude->heading : 0.0;
  heading_ = static_cast<float>(headingDegrees * kRadians);
  D3DMATRIX turn, heel, pitch;
  RotateYMatrix(turn, -heading_);
  RotateXMatrix(heel, static_cast<float>(-mobile.GetHeel() * kRadians));
  RotateZMatrix(pitch, static_cast<float>(-mobile.GetPitch() * kRadians));
  a = turn * heel * pitch;
  // Damage is the base of the sink value: 0.25 lowers the model by a quarter of its hull height.
  sinkValue_ = static_cast<float>(mobile.GetDamage());

  // Reset on each tick, so a type that is neither ship nor whale gets identity matrices and no
  // turn.
  IdentityMatrix(b);
  IdentityMatrix(c);
  sailTurn_ = 0.0f;
  const int32_t modelType = mobile.GetClassCode();
  if (IsSailingShipType(modelType)) {
    const CMobileWithSails* ship = mobile.AsSailingShip();
    sailTurn_ = ship != nullptr ? static_cast<float>(ship->GetSails().GetTrimAngle() * kRadians) : 0.0f;
    // The floor of a tenth keeps furled sails from being scaled flat.
    const float setting = std::max(static_cast<float>(mobile.GetSailSetting()), 0.1f);
    RotateYMatrix(b, -sailTurn_);
    ScaleMatrix(c, 1.0f, setting, 1.0f);
    // An afloat ship bobs on the waves, more in a strong wind. (For a sailing ship the
    // simulation's "steady" answer means it has gone down.)
    if (context_.sea != nullptr && context_.world != nullptr && !mobile.IsSteady()) {
      const double h = context_.sea->GetWaveHeight(mobile.GetPosition());
      // Added to the damage, so a positive wave height lowers the ship and a negative one lifts
      // it. Wind 12 and height 2 add about 0.18.
      sinkValue_ = static_cast<float>(sinkValue_ + context_.world->windStrength * kWindBob * h);
    }
  }
  // A whale swings its tail with its wobble.
  if (const CWhale* whale = whale_ ? dynamic_cast<const CWhale*>(&mobile) : nullptr) {
    sailTurn_ = whale->GetWobble();
    RotateYMatrix(b, -sailTurn_);
  }
  // The turn is held in radians, while the draw order is worked out in degrees.
  const DrawOrder order = DrawOrderOf(headingDegrees, sailTurn_ / kFloatRadians);
  reversePartsWalk_ = order.reversePartsWalk;
  mastFirst_ = order.mastFirst;
}

CMobileImage::DrawOrder CMobileImage::DrawOrderOf(double h, double t) {
  // Only a sum above 360 needs wrapping. A slightly negative one, such as -10, fails the 90 to 270
  // test below just as 350 would.
  double s = h + t;
  if (s > 360.0) s -= 360.0;
  DrawOrder order;
  order.reversePartsWalk = h < 90.0 || h >= 270.0;
  order.mastFirst = s >= 90.0 && s < 270.0;
  // Near the two turning points the sail turn decides which end of the parts comes first.
  bool invert = false;
  // The walk flips when heading plus turn lies more than 15 degrees across the turning point from
  // the heading. At heading 280 a turn of -30 gives 250, below 255, so it flips; a turn of -20
  // gives 260 and does not.
  if (std::fabs(270.0 - h) < 30.0) {
    invert = (h >= 270.0 && t + 15.0 < 270.0 - h) || (h < 270.0 && t - 15.0 > 270.0 - h);
  } else if (std::fabs(90.0 - h) < 30.0) {
    // The same rule around 90: heading 80 with turn 30 gives 110, past 105, and flips.
    invert = (h <= 90.0 && t - 15.0 > 90.0 - h) || (h > 90.0 && t + 15.0 < 90.0 - h);
  }
  if (invert) order.reversePartsWalk = !order.reversePartsWalk;
  return order;
}

void CMobileImage::SetSailLevels(const CMobileObject& mobile) {
  // Damage levels from 0 for whole to 1 for destroyed. Slot 0 is the hull's; the others stay 0 for
  // a mobile that is not a sailing ship.
  float v[7] = {0, 0, 0, 0, 0, 0, 0};
  const HullRecord* hull = mobile.GetHull();
  if (mobile.HasComponents() && hull != nullptr) v[0] = static_cast<float>(1.0 - hull->MeanIntegrity());
  const CMobileWithSails* ship = IsSailingShipType(mobile.GetClassCode()) ? mobile.AsSailingShip() : nullptr;
  if (ship != nullptr) {
    const CMastSail& sails = ship->GetSails();
    const auto torn = [&sails](int i) { return static_cast<float>(1.0 - sails.GetCondition(i)); };
    // Slot 5 follows the first sail and slot 6 the last, whatever the count. Slots 3 and 4 are
    // filled only with three sails, where the middle one drives both 2 and 3.
    switch (sails.GetSailCount()) {
      case 1:
        v[1] = v[5] = v[6] = torn(0);
        break;
      case 2:
        v[1] = v[5] = torn(0);
        v[2] = v[6] = torn(1);
        break;
      case 3:
        v[1] = v[5] = torn(0);
        v[2] = v[3] = torn(1);
        v[4] = v[6] = torn(2);
        break;
      default:
        break;
    }
  }
  partsByKind_.SetSailLevels(v);
}

// A whole box at {100, 50, 244, 194} with model rectangle {18, 6, 124, 110} gets source offset
// (18, 6) and destination {118, 56, 224, 160}. Source and destination move by the same amount, so
// the picture stays in place on the screen.
void CMobileImage::NarrowToModelRect(const plat::Rect& r, plat::Point& sourceOffset, plat::Rect& destination) {
  if (sourceOffset.x < r.left) {
    destination.left += r.left - sourceOffset.x;
    sourceOffset.x = r.left;
  }
  if (sourceOffset.y < r.top) {
    destination.top += r.top - sourceOffset.y;
    sourceOffset.y = r.top;
  }
  if (destination.width() > r.width()) destination.right = destination.left + r.width();
  if (destination.height() > r.height()) destination.bottom = destination.top + r.height();
}

bool CMobileImage::Draw(CD3DHandler* handler, const CD3DPolySetList* list, bool reverse, bool mastFirst, CDib& frame,
                        plat::Point sourceOffset, plat::Rect destination) const {
  if (handler == nullptr || list == nullptr) return false;
  NarrowToModelRect(modelRect_, sourceOffset, destination);
  // Narrowing can move the left or top edge past the opposite one when the clipped box showed only
  // the margin outside the model rectangle.
  if (destination.empty()) return false;
  // The image's own toggle blends regardless of the options, while a ghost blends only with the
  // alpha option on.
  const bool additive = blended_ || (ghost_ && (context_.Options() & sceneoptions::kAlphaBlendingTextures) != 0);
  return handler->RenderQueue(list->Queue(), frame, sourceOffset, destination, additive, reverse, mastFirst);
}

// The hull uses a fixed order; only the parts depend on the order bytes of the last Prepare.
bool CMobileImage::DrawHull(CDib& frame, const plat::Point& sourceOffset, const plat::Rect& destination) {
  return Draw(context_.hullHandler, hullList_.get(), false, true, frame, sourceOffset, destination);
}

bool CMobileImage::DrawParts(CDib& frame, const plat::Point& sourceOffset, const plat::Rect& destination) {
  return Draw(context_.partsHandler, partsList_.get(), reversePartsWalk_, mastFirst_, frame, sourceOffset,
              destination);
}
