// The 3-D picture of one mobile: its model tree, the lists that order its parts, and the pose
// it is given every tick from the mobile's heading, heel, pitch, damage and sails.
#pragma once

#include <cfloat>
#include <cstdint>
#include <memory>

#include "graphics/D3DPolySet.h"
#include "platform/Geometry.h"

class CD3DHandler;
class CDib;
class CMobileObject;
struct SceneContext;

class CMobileImage {
 public:
  static constexpr uint16_t kUnbound = 0xFFFF;
  // The mobile's wind bob per unit of wave height and of wind strength (0..12).
  static constexpr double kWindBob = 0.07692308 * 0.1;

  // The context outlives the image (the manager owns both).
  explicit CMobileImage(SceneContext& context);
  virtual ~CMobileImage();
  CMobileImage(const CMobileImage&) = delete;
  CMobileImage& operator=(const CMobileImage&) = delete;

  // Once, right after construction: loads the mobile's model into the tree and its lists, and
  // becomes the mobile's image whatever the load gave. True when the model was read.
  bool Bind(CMobileObject& mobile);
  // Once per tick: poses the model from the mobile. Always 1; does nothing when the mobile is
  // gone, asleep (no hull model) or about to be removed.
  virtual int Prepare();
  // Per frame: the hull, or the masts, sails and decks, laid into the frame at the destination
  // from the source offset in the 144 x 144 render surface (a box already clipped to the view).
  // False when nothing was drawn.
  bool DrawHull(CDib& frame, const plat::Point& sourceOffset, const plat::Rect& destination);
  bool DrawParts(CDib& frame, const plat::Point& sourceOffset, const plat::Rect& destination);
  // Null when the mobile is gone.
  CMobileObject* GetMobile() const;

  // The draw-order bytes of a heading and sail turn in degrees: whether the parts queue is
  // walked from its head, and whether a mast goes before its sails.
  struct DrawOrder {
    bool reversePartsWalk = false;
    bool mastFirst = false;
  };
  static DrawOrder DrawOrderOf(double headingDegrees, double sailTurnDegrees);
  // The block narrowed to the model rectangle: the source offset moved onto it and the
  // destination cut to its size.
  static void NarrowToModelRect(const plat::Rect& modelRect, plat::Point& sourceOffset, plat::Rect& destination);
  // The model's lowering for a sink value (the hull's height times s up to 1; past that the
  // sails go down too).
  float SinkOffset(float sinkValue) const;

  uint16_t MobileId() const { return mobileId_; }
  float Heading() const { return heading_; }
  float SailTurn() const { return sailTurn_; }
  float SinkValue() const { return sinkValue_; }
  float HullHeight() const { return hullHeight_; }
  float HullMinY() const { return hullMinY_; }
  float HullMaxY() const { return hullMaxY_; }
  float SailsHeight() const { return sailsHeight_; }
  float SailsMinY() const { return sailsMinY_; }
  float SailsMaxY() const { return sailsMaxY_; }
  bool IsWhale() const { return whale_; }
  bool IsGhost() const { return ghost_; }
  // Drawn with the additive blend, as a ghost ship is ("Blend blit your ship"); the flag lives
  // and goes with the image.
  bool IsBlended() const { return blended_; }
  void ToggleBlend() { blended_ = !blended_; }
  bool ReversePartsWalk() const { return reversePartsWalk_; }
  bool MastFirst() const { return mastFirst_; }
  const plat::Rect& ModelRect() const { return modelRect_; }
  CD3DPolySet* Root() const { return root_.get(); }
  const CD3DPolySetList* HullList() const { return hullList_.get(); }
  const CD3DPolySetList* PartsList() const { return partsList_.get(); }
  const CD3DPolySetList& SailList() const { return sailList_; }
  const CD3DPolySetList& PartsByKind() const { return partsByKind_; }

 private:
  void Build();
  // The attitude matrix A, the sail turn B and the sail setting C; the heading, sail turn, sink
  // value and draw-order bytes.
  void Attitude(const CMobileObject& mobile, D3DMATRIX& a, D3DMATRIX& b, D3DMATRIX& c);
  void SetSailLevels(const CMobileObject& mobile);
  bool Draw(CD3DHandler* handler, const CD3DPolySetList* list, bool reverse, bool mastFirst, CDib& frame,
            plat::Point sourceOffset, plat::Rect destination) const;

  SceneContext& context_;
  std::unique_ptr<CD3DPolySet> root_;
  std::unique_ptr<CD3DPolySetList> hullList_;
  std::unique_ptr<CD3DPolySetList> partsList_;
  CD3DPolySetList sailList_;
  CD3DPolySetList foreAftList_;
  CD3DPolySetList partsByKind_;
  uint16_t mobileId_ = kUnbound;
  float heading_ = 0.0f;
  float sailTurn_ = 0.0f;
  float sinkValue_ = 0.0f;
  float hullHeight_ = FLT_EPSILON;
  float hullMinY_ = 0.0f;
  float hullMaxY_ = 0.0f;
  float sailsHeight_ = FLT_EPSILON;
  float sailsMinY_ = 0.0f;
  float sailsMaxY_ = 0.0f;
  bool whale_ = false;
  bool ghost_ = false;
  bool blended_ = false;
  bool reversePartsWalk_ = false;
  bool mastFirst_ = false;
  plat::Rect modelRect_{0, 0, 144, 144};
};
