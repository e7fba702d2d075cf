// Fuzz target: a ship model file (".rtg"), parsed from memory and from disk, and every model it
// gives built into a mobile's tree, posed, damaged and transformed as an image does it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/D3DPolySet.h"
#include "graphics/ShipModel.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// A handler's material set that hands out the next index, failing every fourth material.
ModelMaterialAdder CountingSet(int32_t& calls) {
  return [&calls](const D3DCOLORVALUE&, const D3DCOLORVALUE&, const D3DCOLORVALUE&, const std::string&) {
    return ++calls % 4 == 0 ? -1 : calls;
  };
}

// Builds, poses and transforms the model as a mobile's image does; every set keeps a vertex
// buffer of three corners a triangle.
void PoseTheModel(const CRTGFileParser::CParsedModel& model, int32_t type) {
  int32_t hullCalls = 0, partsCalls = 0;
  std::unique_ptr<CD3DPolySet> root =
      CRTGFileParser::BuildTree(model, "DATA\\", type == 1, 5, type, CountingSet(hullCalls), CountingSet(partsCalls));
  FUZZ_CHECK(root != nullptr && root->ChildCount() == 2);
  FUZZ_CHECK(hullCalls == partsCalls);
  CD3DPolySetList hull, parts, sails, foreAft, byKind;
  root->Child(0).Build(&hull);
  root->Child(1).Build(&parts);
  root->Child(1).FindMastPivots();
  root->Child(0).Classify(sails, foreAft, byKind);
  root->Child(1).Classify(sails, foreAft, byKind);
  byKind.PickStartIndices();
  const float values[7] = {0.3f, 0.5f, 1.0f, 0.2f, 0.9f, 0.7f, 0.1f};
  byKind.SetSailLevels(values);
  D3DMATRIX turn, setting;
  sails.SetSailTransforms(RotateYMatrix(turn, 0.4f), ScaleMatrix(setting, 1.0f, 0.5f, 1.0f));
  foreAft.SetScaleTransforms(setting);
  RotateYMatrix(root->LocalMatrix(), 1.0f);
  CD3DMatrixStack stack;
  root->Transform(stack);
  FUZZ_CHECK(stack.Empty());
  size_t triangles = 0;
  for (const CRTGFileParser::CModelObject& object : model.objects) triangles += object.triangles.size();
  size_t built = 0;
  for (const CD3DPolySetList* list : {&hull, &parts}) {
    for (const CD3DPolySet* set : *list) {
      FUZZ_CHECK(set->TriangleCount() > 0);
      FUZZ_CHECK(set->VertexCount() == 3 * static_cast<size_t>(set->TriangleCount()));
      FUZZ_CHECK(set->Level() >= -1 && set->Level() <= 6);
      built += static_cast<size_t>(set->TriangleCount());
    }
  }
  FUZZ_CHECK(built == triangles);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Program();  // drops the loader's lines on the debugger output
  CRTGFileParser::CParsedModel model;
  model.rootName = "held";
  std::string error;
  const bool parsed = CRTGFileParser::ParseText(fuzz::Text(data, size), model, error);
  if (!parsed) {
    // A refusal is one line with its reason, and leaves what the caller held.
    FUZZ_CHECK(!error.empty() && error.find('\n') == std::string::npos);
    FUZZ_CHECK(model.rootName == "held" && model.objects.empty());
  } else {
    FUZZ_CHECK(error.empty());
    for (const CRTGFileParser::CModelObject& object : model.objects) FUZZ_CHECK(object.triangles.size() < 100);
    PoseTheModel(model, size % CRTGFileParser::kModelTypes);
  }
  const std::string path = fuzz::WriteScratch("model.rtg", fuzz::Bytes(data, size));
  FUZZ_CHECK((CRTGFileParser::LoadFile(path) != nullptr) == parsed);
  return 0;
}
