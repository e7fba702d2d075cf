// The 3-D models' named triangle sets, their lists, the matrix stack and the matrix functions.
#include "graphics/D3DPolySet.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/System.h"

// --- Matrix functions --------------------------------------------------------------------------

D3DMATRIX& ZeroMatrix(D3DMATRIX& out) {
  out = D3DMATRIX{};
  return out;
}

D3DMATRIX& IdentityMatrix(D3DMATRIX& out) {
  out = D3DMATRIX{};
  out._11 = out._22 = out._33 = out._44 = 1.0f;
  return out;
}

namespace {

// The identity turned by the angle in the plane of axes a and b (0 x, 1 y, 2 z), from a
// towards b for the points (row vectors): the rotations about x, y and z share this.
D3DMATRIX& PlaneRotation(D3DMATRIX& out, float angle, int a, int b) {
  IdentityMatrix(out);
  const float c = std::cos(angle), s = std::sin(angle);
  out.at(a, a) = c;
  // The signs fix the direction for row vectors: at an angle of pi / 2, (1, 0) in the (a, b) plane
  // goes to (0, -1) and (0, 1) goes to (1, 0). Swapping a and b reverses the turn.
  out.at(a, b) = -s;
  out.at(b, a) = s;
  out.at(b, b) = c;
  return out;
}

}  // namespace

D3DMATRIX& RotateXMatrix(D3DMATRIX& out, float angle) { return PlaneRotation(out, angle, 1, 2); }
// The axes run 2, 0 rather than 0, 2 to keep the cyclic order x, y, z, x; the other order would
// turn y the opposite way to x and z.
D3DMATRIX& RotateYMatrix(D3DMATRIX& out, float angle) { return PlaneRotation(out, angle, 2, 0); }
D3DMATRIX& RotateZMatrix(D3DMATRIX& out, float angle) { return PlaneRotation(out, angle, 0, 1); }

D3DMATRIX& TranslateMatrix(D3DMATRIX& out, float x, float y, float z) {
  IdentityMatrix(out);
  out._41 = x;
  out._42 = y;
  out._43 = z;
  return out;
}

D3DMATRIX& TranslateMatrixV(D3DMATRIX& out, const D3DVECTOR& v) { return TranslateMatrix(out, v.x, v.y, v.z); }

D3DMATRIX& ScaleMatrix(D3DMATRIX& out, float sx, float sy, float sz) {
  out = D3DMATRIX{};
  out._11 = sx;
  out._22 = sy;
  out._33 = sz;
  out._44 = 1.0f;
  return out;
}

D3DMATRIX& ScaleMatrixV(D3DMATRIX& out, const D3DVECTOR& v) { return ScaleMatrix(out, v.x, v.y, v.z); }

D3DMATRIX& ScaleMatrixUniform(D3DMATRIX& out, float s) { return ScaleMatrix(out, s, s, s); }

D3DMATRIX& MultiplyMatrix(D3DMATRIX& out, const D3DMATRIX& a, const D3DMATRIX& b) {
  // Transform passes its current matrix as both out and a, so the result must not overwrite
  // elements still to be read.
  D3DMATRIX product;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += b.at(i, k) * a.at(k, j);
      product.at(i, j) = sum;
    }
  }
  out = product;
  return out;
}

D3DVECTOR& TransformPoint(D3DVECTOR& out, const D3DVECTOR& p, const D3DMATRIX& m) {
  const float x = p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41;
  const float y = p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42;
  const float z = p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43;
  // For rotations, translations, scales and their products the last column is 0, 0, 0, 1, so w is
  // 1 and the division changes nothing.
  const float w = p.x * m._14 + p.y * m._24 + p.z * m._34 + m._44;
  // Mended: a point at w = 0 keeps its coordinates rather than becoming infinite.
  if (w == 0.0f) {
    out = {x, y, z};
  } else {
    out = {x / w, y / w, z / w};
  }
  return out;
}

D3DMATRIX Identity() {
  D3DMATRIX m;
  return IdentityMatrix(m);
}

D3DMATRIX Translation(float x, float y, float z) {
  D3DMATRIX m;
  return TranslateMatrix(m, x, y, z);
}

D3DMATRIX operator*(const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX m;
  // The arguments are swapped because MultiplyMatrix forms its third argument times its second;
  // this gives a x b as written.
  return MultiplyMatrix(m, b, a);
}

// --- Matrix stack ------------------------------------------------------------------------------

CD3DMatrixStack::CD3DMatrixStack() { IdentityMatrix(current_); }

D3DMATRIX CD3DMatrixStack::Pop() {
  if (saved_.empty()) return Identity();
  D3DMATRIX m = saved_.back();
  saved_.pop_back();
  return m;
}

// --- Triangles and poly sets ---------------------------------------------------------------------

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // Folds the letters A to Z alone, whatever the locale; other characters must match exactly.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The mast a sail's name gives (the digit at index 1), 1..4, or 0.
int MastOfSail(std::string_view name) { return name.size() > 1 && name[1] >= '1' && name[1] <= '4' ? name[1] - '0' : 0; }

// A mast keeps at most this many sails in its damage slots.
constexpr uint32_t kSlotsPerMast = 3;

// The level scale: values 0..1 give levels 0..6.
constexpr float kLevelScale = 6.9999998807907104f;
// This cap is needed: as a float the scale rounds to 7, so a value of 1 would otherwise floor to
// level 7.
constexpr int32_t kLastLevel = 6;

}  // namespace

CD3DPoly::CD3DPoly(const D3DVERTEX& a, const D3DVERTEX& b, const D3DVERTEX& c) : vertices{a, b, c} {
  for (int i = 0; i < 3; ++i) {
    model[i] = {vertices[i].x, vertices[i].y, vertices[i].z};
    // Starting from the model position leaves the triangle usable before the first Transform.
    transformed[i] = model[i];
  }
}

CD3DPolySet::CD3DPolySet(std::string_view name, int32_t material, int32_t kindFlag)
    : name_(name), material_(material), partKind_(PartKindFromName(name, kindFlag)) {
  IdentityMatrix(local_);
  IdentityMatrix(mastPivot_);
  IdentityMatrix(inverseMastPivot_);
}

CD3DPolySet::~CD3DPolySet() = default;

// Tests run in order of precedence and respect case. FOR or AFT anywhere in the name wins; then a
// name of three or more characters starting with M is settled without reaching the DECK test. M1S2
// gives 1 even with the flag set, while M5S1 keeps the default because 5 is no mast.
int32_t CD3DPolySet::PartKindFromName(std::string_view name, int32_t kindFlag) {
  int32_t kind = kindFlag != 0 ? partkind::kMerchantContainer : partkind::kNone;
  if (name.find("FOR") != std::string_view::npos) return partkind::kFore;
  if (name.find("AFT") != std::string_view::npos) return partkind::kAft;
  if (name.size() > 2 && name[0] == 'M') {
    if (name[2] == 'S' && MastOfSail(name) != 0) kind = MastOfSail(name);
    return kind;
  }
  if (name.find("DECK") != std::string_view::npos) return partkind::kDeck;
  return kind;
}

int32_t CD3DPolySet::AddPoly(std::unique_ptr<CD3DPoly> poly, CD3DPolySet* owner) {
  poly->owner = owner != nullptr ? owner : this;
  polys_.push_back(std::move(poly));
  // While loading, this is the last index and not the count; Build replaces it with the count. The
  // triangle's own index stays as it was until Build numbers it.
  triangleCount_ = static_cast<int32_t>(polys_.size()) - 1;
  return triangleCount_;
}

void CD3DPolySet::AddChild(std::unique_ptr<CD3DPolySet> child) {
  if (!children_) children_ = std::make_unique<CD3DPolySetList>();
  // The list takes the raw pointer before the move empties the unique_ptr; both then refer to the
  // same set, which ownedChildren_ keeps alive.
  children_->Add(child.get());
  ownedChildren_.push_back(std::move(child));
}

size_t CD3DPolySet::ChildCount() const { return ownedChildren_.size(); }

CD3DPolySet& CD3DPolySet::Child(size_t i) const { return *ownedChildren_[i]; }

CD3DPolySet* CD3DPolySet::FindByName(std::string_view name) {
  for (auto& child : ownedChildren_) {
    if (CD3DPolySet* found = child->FindByName(name)) return found;
  }
  // A set without triangles is passed over even when its name matches, so a grouping node cannot
  // hide a set that has geometry.
  return !polys_.empty() && EqualsIgnoringCase(name_, name) ? this : nullptr;
}

void CD3DPolySet::SetDamagedMaterial(int32_t damagedMaterial, const D3DMATRIX* key) {
  damagedMaterial_ = damagedMaterial;
  if (key != nullptr) heightOffset_ = key->_42;
}

void CD3DPolySet::Build(CD3DPolySetList* list) {
  for (auto& child : ownedChildren_) child->Build(list);
  if (!polys_.empty()) {
    triangleCount_ = static_cast<int32_t>(polys_.size());
    // Assigning afresh means a repeated Build puts the buffer back to model positions, undoing an
    // earlier Transform.
    vertices_.assign(polys_.size() * 3, D3DLVERTEX{});
    // The bounds start inside out, so the first corner sets both the minimum and the maximum on
    // each axis.
    bounds_[0] = bounds_[1] = bounds_[2] = FLT_MAX;
    bounds_[3] = bounds_[4] = bounds_[5] = -FLT_MAX;
    for (size_t i = 0; i < polys_.size(); ++i) {
      CD3DPoly& poly = *polys_[i];
      poly.index = static_cast<int32_t>(i);
      for (int j = 0; j < 3; ++j) {
        poly.transformed[j] = poly.model[j];
        D3DLVERTEX& v = vertices_[i * 3 + j];
        v.x = poly.model[j].x;
        v.y = poly.model[j].y;
        v.z = poly.model[j].z;
        v.tu = poly.vertices[j].tu;
        v.tv = poly.vertices[j].tv;
        const float xyz[3] = {v.x, v.y, v.z};
        for (int axis = 0; axis < 3; ++axis) {
          if (xyz[axis] > bounds_[3 + axis]) bounds_[3 + axis] = xyz[axis];
          if (xyz[axis] < bounds_[axis]) bounds_[axis] = xyz[axis];
        }
      }
    }
    if (list != nullptr) list->Add(this);
  }
  // Set even without triangles; such a set keeps zero bounds and joins no list.
  built_ = true;
}

void CD3DPolySet::Transform(CD3DMatrixStack& stack) {
  D3DMATRIX& current = stack.Current();
  // With current as both out and a, this makes current = local x current: a point takes this set's
  // own matrix first and its parent's after.
  MultiplyMatrix(current, current, local_);
  stack.Push(current);
  // A child leaves current equal to the top of the stack, which is the matrix pushed here, so
  // siblings all start from this set's matrix and not from one another's.
  for (auto& child : ownedChildren_) child->Transform(stack);
  const D3DMATRIX m = stack.Pop();
  // Goes back to the parent's matrix. After the root the stack is empty and current becomes
  // identity, so a starting matrix that was not pushed has to be set again before the next pass.
  stack.Current() = stack.Empty() ? Identity() : stack.Top();
  for (auto& poly : polys_) {
    for (int j = 0; j < 3; ++j) {
      // Starts from the model position each time, so repeated passes do not accumulate.
      TransformPoint(poly->transformed[j], poly->model[j], m);
      const size_t slot = static_cast<size_t>(poly->index) * 3 + j;
      // A set not yet built has no buffer to write into.
      if (poly->index < 0 || slot >= vertices_.size()) continue;
      vertices_[slot].x = poly->transformed[j].x;
      vertices_[slot].y = poly->transformed[j].y;
      vertices_[slot].z = poly->transformed[j].z;
    }
  }
}

// Reads the vertex buffers, which hold model positions only between Build and the first Transform,
// so it has to run in that interval. The choice between merchant and warship rests on the part
// kind of the set it is called on, not on that of the masts.
void CD3DPolySet::FindMastPivots() {
  const bool merchant = partKind_ == partkind::kMerchantContainer;
  const char* names[4] = {merchant ? "M1S1" : "M1", merchant ? "M2S1" : "M2", "M3", "M4"};
  const CD3DPolySet* masts[4] = {nullptr, nullptr, nullptr, nullptr};
  D3DMATRIX matrices[4];
  for (int i = 0; i < 4; ++i) {
    const CD3DPolySet* mast = FindByName(names[i]);
    IdentityMatrix(matrices[i]);
    // A mast that is missing or has no vertices leaves a null entry, and SetMastPivots then leaves
    // its sails' pivots alone.
    if (mast == nullptr || mast->vertices_.empty()) continue;
    masts[i] = mast;
    // Masts 1 and 3 of a merchant pivot at the smallest z on the centre line, 2 and 4 at the
    // largest; a warship's mast at its largest z.
    const bool smallest = merchant && (i == 0 || i == 2);
    float z = mast->vertices_[0].z;
    for (const D3DLVERTEX& v : mast->vertices_) {
      if (merchant && v.x != 0.0f) continue;
      if (smallest ? v.z < z : v.z > z) z = v.z;
    }
    TranslateMatrix(matrices[i], 0.0f, 0.0f, z);
  }
  SetMastPivots(masts, matrices);
}

void CD3DPolySet::SetMastPivots(const CD3DPolySet* const masts[4], const D3DMATRIX mastMatrices[4]) {
  for (auto& child : ownedChildren_) child->SetMastPivots(masts, mastMatrices);
  if (partKind_ < partkind::kSailMast1 || partKind_ > partkind::kSailMast4) return;
  const int mast = MastOfSail(name_);
  if (mast == 0 || masts[mast - 1] == nullptr) return;
  mastPivot_ = mastMatrices[mast - 1];
  // The pivot is a pure shift along z, so negating that shift inverts it: a mast at z = 12 gives
  // 12 here and -12 in the inverse.
  TranslateMatrix(inverseMastPivot_, 0.0f, 0.0f, -mastPivot_._43);
}

void CD3DPolySet::Classify(CD3DPolySetList& sails, CD3DPolySetList& foreAft, CD3DPolySetList& partsByKind) {
  // Children go in before their parent, and this order matters later: SetSailLevels hands out a
  // mast's damage slots in list order.
  for (auto& child : ownedChildren_) child->Classify(sails, foreAft, partsByKind);
  // Turns away kNone and the merchant container, whose values of -1 and 7 lie outside the seven
  // counters that CountKind indexes.
  if (partKind_ < partkind::kDeck || partKind_ > partkind::kAft) return;
  partsByKind.Add(this);
  partsByKind.CountKind(partKind_);
  if (partKind_ >= partkind::kSailMast1 && partKind_ <= partkind::kSailMast4) sails.Add(this);
  if (partKind_ == partkind::kFore || partKind_ == partkind::kAft) foreAft.Add(this);
}

D3DMATRIX CD3DPolySet::YardScale(const D3DMATRIX& settingScale) const {
  // Levels up to 1, including the initial -1, keep the full length; after that each level takes
  // off a fifth. Level 4 gives 0.4 and level 6 gives 0, a sail folded flat onto its yard.
  const float s = level_ <= 1 ? 1.0f : 1.0f - static_cast<float>(level_ - 1) * 0.2f;
  D3DMATRIX shorten;
  ScaleMatrix(shorten, 1.0f, s, 1.0f);
  // Moving the yard to y = 0 before scaling keeps it in place while the sail shrinks towards it.
  // With a height offset of 10, level 4 and an identity setting, a corner at y = 5 goes to -5,
  // then -2, then 8.
  return Translation(0.0f, -heightOffset_, 0.0f) * shorten * settingScale * Translation(0.0f, heightOffset_, 0.0f);
}

void CD3DPolySet::SetSailTransform(const D3DMATRIX& turn, const D3DMATRIX& settingScale) {
  // The sail is shortened first, while still in its own axes; then the mast is brought to z = 0,
  // the turn is applied and the mast is put back. The level is read here, so a later SetLevel
  // shows only once the transform is set again.
  local_ = YardScale(settingScale) * inverseMastPivot_ * turn * mastPivot_;
}

void CD3DPolySet::SetScaleTransform(const D3DMATRIX& settingScale) { local_ = YardScale(settingScale); }

// Widens the range it is given and does not reset it, so the caller must start it inside out, with
// a large range[0] and a small range[1]. The bounds come from Build, so sail turns and shortening
// do not affect them.
void CD3DPolySet::GetHeightRange(float range[2]) const {
  for (const auto& child : ownedChildren_) child->GetHeightRange(range);
  if (polys_.empty() || !built_) return;
  if (bounds_[1] < range[0]) range[0] = bounds_[1];
  if (bounds_[4] > range[1]) range[1] = bounds_[4];
}

// --- Lists ---------------------------------------------------------------------------------------

void CD3DPolySetList::SetSailTransforms(const D3DMATRIX& turn, const D3DMATRIX& settingScale) {
  for (CD3DPolySet* set : sets_) set->SetSailTransform(turn, settingScale);
}

void CD3DPolySetList::SetScaleTransforms(const D3DMATRIX& settingScale) {
  for (CD3DPolySet* set : sets_) set->SetScaleTransform(settingScale);
}

// Works in two passes: first each mast's value is spread over its slots, then the sets take their
// values in list order and turn them into levels. It needs the counts made by Classify and changes
// levels only; the matrices follow at the next SetSailTransforms or SetScaleTransforms.
void CD3DPolySetList::SetSailLevels(const float values[7]) {
  // Three damage slots per mast: the damage fills whole sails from the mast's start sail on.
  float slots[4][kSlotsPerMast] = {};
  for (int mast = 1; mast <= 4; ++mast) {
    const uint32_t n = kindCounts_[mast];
    const float f = values[mast];
    float* slot = slots[mast - 1];
    if (n <= 1) {
      slot[0] = f;
      continue;
    }
    // Mended: a mast of more than three sails fills three slots, and its later sails share the
    // third, instead of writing past the slots.
    const uint32_t used = std::min(n, kSlotsPerMast);
    // A kind whose start was not picked holds -1 and begins at slot 0. The remainder is needed
    // because a start picked among more than three sails can exceed the last slot.
    uint32_t at = startIndices_[mast] < 0 ? 0 : static_cast<uint32_t>(startIndices_[mast]) % used;
    // Turns the mast's share into a number of sails. Three sails at 0.5 give 1.5; with start index
    // 1, slot 1 gets 1, slot 2 gets 0.5 and slot 0 stays 0.
    float t = static_cast<float>(n) * f;
    if (t < 1.0f) {
      slot[at] = f;
      continue;
    }
    slot[at] = 1.0f;
    t -= 1.0f;
    at = (at + 1) % used;
    if (t >= 1.0f) {
      slot[at] = 1.0f;
      t -= 1.0f;
      at = (at + 1) % used;
    }
    slot[at] = t;
  }

  uint32_t taken[4] = {0, 0, 0, 0};
  for (CD3DPolySet* set : sets_) {
    const int32_t kind = set->PartKind();
    float value;
    if (kind == partkind::kDeck || kind == partkind::kFore || kind == partkind::kAft) {
      // The kind numbers 0, 5 and 6 are also the positions of these parts in values.
      value = values[kind];
    } else if (kind >= partkind::kSailMast1 && kind <= partkind::kSailMast4) {
      // Counts the sails of this mast met so far, so the first in the list takes slot 0, the
      // second slot 1, and any from the third on slot 2.
      uint32_t& next = taken[kind - 1];
      value = slots[kind - 1][std::min(next, kSlotsPerMast - 1)];
      ++next;
    } else {
      continue;
    }
    // Values stay within 0..1, so the level within 0..6, whatever rounding brought.
    if (!(value > 0.0f)) value = 0.0f;
    if (value > 1.0f) value = 1.0f;
    // The negated test above also turns NaN into 0, which matters because converting NaN to an
    // integer is undefined. A value of 0.5 gives 3.5 and so level 3.
    set->SetLevel(std::min(static_cast<int32_t>(std::floor(value * kLevelScale)), kLastLevel));
  }
}

void CD3DPolySetList::PickStartIndices() {
  // Which sail of a mast tears first is visual variety only, so it draws from the cosmetic
  // generator, never the lock-step table.
  plat::System* system = plat::System::currentOrNull();
  for (int kind = 0; kind < partkind::kCounted; ++kind) {
    // Guards the remainder below against dividing by zero; such a kind keeps its earlier start
    // index. The counts must therefore be complete before this runs.
    if (kindCounts_[kind] == 0) continue;
    const uint32_t pick = system != nullptr ? static_cast<uint32_t>(system->cosmeticRandom().next()) : 0;
    // The start lies between 0 and the count less one; without a system the pick is 0, so the
    // first sail starts.
    startIndices_[kind] = static_cast<int32_t>(pick % kindCounts_[kind]);
  }
}

void CD3DPolySetList::BuildQueue() {
  // Inserts in list order and does not empty the queue first, so a second call passes the same
  // sets to Insert again.
  for (CD3DPolySet* set : sets_) queue_.Insert(set);
}
