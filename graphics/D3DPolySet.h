// The 3-D models' named triangle sets and the lists that order them, the matrix stack of a
// transform pass, and the single-precision 4 x 4 matrix functions of the whole 3-D layer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/RenderQueue.h"

// --- The 3-D layer's value types ---------------------------------------------------------------

struct D3DVECTOR {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

// Rows _11.._14 to _41.._44. Points are row vectors: p' = p x M, the translation in _41.._43.
struct D3DMATRIX {
  float _11 = 0.0f, _12 = 0.0f, _13 = 0.0f, _14 = 0.0f;
  float _21 = 0.0f, _22 = 0.0f, _23 = 0.0f, _24 = 0.0f;
  float _31 = 0.0f, _32 = 0.0f, _33 = 0.0f, _34 = 0.0f;
  float _41 = 0.0f, _42 = 0.0f, _43 = 0.0f, _44 = 0.0f;

  // Element (row, column), both 0..3.
  float& at(int row, int column) { return (&_11)[row * 4 + column]; }
  float at(int row, int column) const { return (&_11)[row * 4 + column]; }
};

struct D3DCOLORVALUE {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;
};

// A model corner as read: position, normal (always 0 here) and texture coordinates.
struct D3DVERTEX {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float nx = 0.0f, ny = 0.0f, nz = 0.0f;
  float tu = 0.0f, tv = 0.0f;
};

// The 32-byte pre-lit vertex the device draws: only x, y, z, tu and tv are ever written.
struct D3DLVERTEX {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  uint32_t reserved = 0;
  uint32_t color = 0;
  uint32_t specular = 0;
  float tu = 0.0f, tv = 0.0f;
};
static_assert(sizeof(D3DVERTEX) == 32 && sizeof(D3DLVERTEX) == 32, "the device reads 32-byte vertices");

// --- Matrix functions --------------------------------------------------------------------------
// Each writes the whole of `out` and returns it. Angles are radians.

D3DMATRIX& ZeroMatrix(D3DMATRIX& out);
D3DMATRIX& IdentityMatrix(D3DMATRIX& out);
D3DMATRIX& RotateXMatrix(D3DMATRIX& out, float angle);
D3DMATRIX& RotateYMatrix(D3DMATRIX& out, float angle);
D3DMATRIX& RotateZMatrix(D3DMATRIX& out, float angle);
D3DMATRIX& TranslateMatrix(D3DMATRIX& out, float x, float y, float z);
D3DMATRIX& TranslateMatrixV(D3DMATRIX& out, const D3DVECTOR& v);
D3DMATRIX& ScaleMatrix(D3DMATRIX& out, float sx, float sy, float sz);
D3DMATRIX& ScaleMatrixV(D3DMATRIX& out, const D3DVECTOR& v);
D3DMATRIX& ScaleMatrixUniform(D3DMATRIX& out, float s);
// out = b x a: for row vectors, b applies first, then a. The right-hand factor is the first
// matrix argument. Computed into a temporary, so out may be a or b.
D3DMATRIX& MultiplyMatrix(D3DMATRIX& out, const D3DMATRIX& a, const D3DMATRIX& b);
// (x, y, z, w) = (p, 1) x m; out = (x / w, y / w, z / w). out may be p.
D3DVECTOR& TransformPoint(D3DVECTOR& out, const D3DVECTOR& p, const D3DMATRIX& m);

// Value forms of the above, for expressions.
D3DMATRIX Identity();
D3DMATRIX Translation(float x, float y, float z);
// a x b, in reading order: a applies first.
D3DMATRIX operator*(const D3DMATRIX& a, const D3DMATRIX& b);

// --- Matrix stack ------------------------------------------------------------------------------

// The saved matrices of one transform pass and the current matrix (identity to start).
class CD3DMatrixStack {
 public:
  CD3DMatrixStack();

  D3DMATRIX& Current() { return current_; }
  const D3DMATRIX& Current() const { return current_; }
  void Push(const D3DMATRIX& m) { saved_.push_back(m); }
  // The last saved matrix, removed; identity when nothing is saved.
  D3DMATRIX Pop();
  bool Empty() const { return saved_.empty(); }
  const D3DMATRIX& Top() const { return saved_.back(); }
  size_t Depth() const { return saved_.size(); }
  void Clear() { saved_.clear(); }

 private:
  std::vector<D3DMATRIX> saved_;
  D3DMATRIX current_;
};

// --- Triangles and poly sets ---------------------------------------------------------------------

class CD3DPolySet;
class CD3DPolySetList;

// One triangle, owned by its poly set.
class CD3DPoly {
 public:
  CD3DPoly() = default;
  // The corners as read; their positions are also the model positions.
  CD3DPoly(const D3DVERTEX& a, const D3DVERTEX& b, const D3DVERTEX& c);

  CD3DPolySet* owner = nullptr;
  int32_t index = -1;  // vertices 3 x index .. 3 x index + 2 of the owner's buffer
  D3DVECTOR model[3];
  D3DVECTOR transformed[3];
  D3DVERTEX vertices[3];
};

// Part kinds of a set, from its name.
namespace partkind {
constexpr int32_t kNone = -1;
constexpr int32_t kDeck = 0;
constexpr int32_t kSailMast1 = 1;  // .. 4: the sails of masts 1..4
constexpr int32_t kSailMast4 = 4;
constexpr int32_t kFore = 5;
constexpr int32_t kAft = 6;
constexpr int32_t kMerchantContainer = 7;
constexpr int kCounted = 7;  // kinds 0..6 are counted by the lists
}  // namespace partkind

// A named set of triangles of a model, with its children. Owns its triangles, its vertex buffer
// and its child sets; deleting the root deletes the whole model.
class CD3DPolySet {
 public:
  // A non-zero kind flag makes the default part kind the merchant container.
  CD3DPolySet(std::string_view name, int32_t material, int32_t kindFlag);
  ~CD3DPolySet();
  CD3DPolySet(const CD3DPolySet&) = delete;
  CD3DPolySet& operator=(const CD3DPolySet&) = delete;

  // The part kind a name gives, with the kind flag's default.
  static int32_t PartKindFromName(std::string_view name, int32_t kindFlag);

  // Appends the triangle (its owner becomes this set when owner is null); returns its index.
  int32_t AddPoly(std::unique_ptr<CD3DPoly> poly, CD3DPolySet* owner = nullptr);
  void AddChild(std::unique_ptr<CD3DPolySet> child);
  // Depth-first, children in order before the set itself: the first set holding triangles whose
  // name equals the given one ignoring case; null if none.
  CD3DPolySet* FindByName(std::string_view name);
  // With a key, its vertical offset (_42) becomes the height offset.
  void SetDamagedMaterial(int32_t damagedMaterial, const D3DMATRIX* key);

  // Builds the children, then this set's vertex buffer and bounds; appends every set holding
  // triangles to the list (children before parents).
  void Build(CD3DPolySetList* list);
  // Transforms the subtree into the vertex buffers: current = local x current for each level.
  void Transform(CD3DMatrixStack& stack);
  // On the "Sails" subtree after Build: pivots every sail about its mast's vertical axis.
  void FindMastPivots();
  // masts[i] null when mast i + 1 was not found.
  void SetMastPivots(const CD3DPolySet* const masts[4], const D3DMATRIX mastMatrices[4]);
  void Classify(CD3DPolySetList& sails, CD3DPolySetList& foreAft, CD3DPolySetList& partsByKind);
  // local = T(0, -h, 0) x Sy x setting x T(0, h, 0) x inverse pivot x turn x pivot.
  void SetSailTransform(const D3DMATRIX& turn, const D3DMATRIX& settingScale);
  // local = T(0, -h, 0) x Sy x setting x T(0, h, 0).
  void SetScaleTransform(const D3DMATRIX& settingScale);
  // Lowers range[0] and raises range[1] to the y bounds of every set with triangles below here.
  void GetHeightRange(float range[2]) const;

  const std::string& Name() const { return name_; }
  int32_t Material() const { return material_; }
  int32_t DamagedMaterial() const { return damagedMaterial_; }
  int32_t Level() const { return level_; }
  void SetLevel(int32_t level) { level_ = level; }
  int32_t PartKind() const { return partKind_; }
  float HeightOffset() const { return heightOffset_; }
  // -1 while empty; while loading the index of the last triangle; after Build the count.
  int32_t TriangleCount() const { return triangleCount_; }
  bool IsBuilt() const { return built_; }
  size_t PolyCount() const { return polys_.size(); }
  const CD3DPoly& Poly(size_t i) const { return *polys_[i]; }

  // 3 x TriangleCount() vertices once built; empty before.
  const D3DLVERTEX* Vertices() const { return vertices_.data(); }
  size_t VertexCount() const { return vertices_.size(); }

  D3DMATRIX& LocalMatrix() { return local_; }
  const D3DMATRIX& LocalMatrix() const { return local_; }
  const D3DMATRIX& MastPivot() const { return mastPivot_; }
  const D3DMATRIX& InverseMastPivot() const { return inverseMastPivot_; }
  // Minimum x, y, z, then maximum x, y, z, in model space; set by Build.
  const float* Bounds() const { return bounds_; }
  float MaxY() const { return bounds_[4]; }
  float MaxZ() const { return bounds_[5]; }

  // Null for a leaf.
  CD3DPolySetList* Children() const { return children_.get(); }
  size_t ChildCount() const;
  CD3DPolySet& Child(size_t i) const;

 private:
  // The sail's shortening by its level about its yard (the height offset), then the setting.
  D3DMATRIX YardScale(const D3DMATRIX& settingScale) const;

  std::vector<std::unique_ptr<CD3DPoly>> polys_;
  std::string name_;
  std::vector<D3DLVERTEX> vertices_;
  int32_t material_ = -1;
  int32_t damagedMaterial_ = -1;
  int32_t level_ = -1;
  D3DMATRIX local_;
  std::unique_ptr<CD3DPolySetList> children_;
  std::vector<std::unique_ptr<CD3DPolySet>> ownedChildren_;
  int32_t triangleCount_ = -1;
  bool built_ = false;
  int32_t partKind_ = partkind::kNone;
  float heightOffset_ = 0.0f;
  D3DMATRIX mastPivot_;
  D3DMATRIX inverseMastPivot_;
  float bounds_[6] = {0, 0, 0, 0, 0, 0};
};

// A list that refers to sets without owning them, with per-kind counters and start indices and
// a render queue of its own.
class CD3DPolySetList {
 public:
  CD3DPolySetList() = default;
  CD3DPolySetList(const CD3DPolySetList&) = delete;
  CD3DPolySetList& operator=(const CD3DPolySetList&) = delete;

  void Add(CD3DPolySet* set) { sets_.push_back(set); }
  int32_t Count() const { return static_cast<int32_t>(sets_.size()); }
  CD3DPolySet* operator[](size_t i) const { return sets_[i]; }
  auto begin() const { return sets_.begin(); }
  auto end() const { return sets_.end(); }

  // Kinds 0..6.
  uint32_t KindCount(int32_t kind) const { return kindCounts_[kind]; }
  void CountKind(int32_t kind) { ++kindCounts_[kind]; }
  int32_t StartIndex(int32_t kind) const { return startIndices_[kind]; }

  void SetSailTransforms(const D3DMATRIX& turn, const D3DMATRIX& settingScale);
  void SetScaleTransforms(const D3DMATRIX& settingScale);
  // v[0] decks, v[1..4] the sails of masts 1..4, v[5] fore, v[6] aft; each 0..1.
  void SetSailLevels(const float values[7]);
  // A cosmetic start sail for every counted kind.
  void PickStartIndices();
  // For tests and the image's own choices: the start index of one kind.
  void SetStartIndex(int32_t kind, int32_t index) { startIndices_[kind] = index; }
  void BuildQueue();

  CD3DRenderQueue& Queue() { return queue_; }
  const CD3DRenderQueue& Queue() const { return queue_; }

 private:
  std::vector<CD3DPolySet*> sets_;
  uint32_t kindCounts_[partkind::kCounted] = {0, 0, 0, 0, 0, 0, 0};
  int32_t startIndices_[partkind::kCounted] = {-1, -1, -1, -1, -1, -1, -1};
  CD3DRenderQueue queue_;
};
