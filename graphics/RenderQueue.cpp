// The painter's order of a list of poly sets, filled once when an image is built.
#include "graphics/RenderQueue.h"

#include "graphics/D3DPolySet.h"

namespace {

// A level-6 part has been shrunk to nothing; decks are drawn whatever their level.
constexpr int32_t kShrunkLevel = 6;

bool Drawn(const CD3DPolySet& set) { return set.PartKind() == partkind::kDeck || set.Level() < kShrunkLevel; }

bool IsSail(const CD3DPolySet& set) {
  return set.PartKind() >= partkind::kSailMast1 && set.PartKind() <= partkind::kSailMast4;
}

// The set whose depth key places a node: the single set, a group's mast, or its first sail.
const CD3DPolySet* Representative(const CRenderQueueNode& node) {
  if (node.single != nullptr) return node.single;
  return node.group.empty() ? nullptr : node.group.front();
}

}  // namespace

bool CD3DRenderQueue::IsMastName(std::string_view name) {
  if (name.size() < 2 || (name[0] != 'M' && name[0] != 'm') || name[1] < '0' || name[1] > '9') return false;
  return name.size() == 2 || name[2] == 'S' || name[2] == 's';
}

CRenderQueueNode* CD3DRenderQueue::FindGroup(std::string_view name) {
  for (CRenderQueueNode& node : nodes_) {
    if (!node.isGroup) continue;
    if (node.single != nullptr) {
      // Kept quirk: the mast's name may stand anywhere in the inserted one.
      if (name.find(node.single->Name()) != std::string_view::npos) return &node;
      continue;
    }
    if (!node.group.empty() && node.group.front()->Name().compare(0, 2, name.substr(0, 2)) == 0) return &node;
  }
  return nullptr;
}

void CD3DRenderQueue::Insert(CD3DPolySet* set) {
  if (set == nullptr) return;
  CRenderQueueNode created;
  CRenderQueueNode* node = nullptr;
  if (IsMastName(set->Name())) {
    node = FindGroup(set->Name());
    if (node == nullptr) {
      created.isGroup = true;
      node = &created;
    }
    if (IsSail(*set)) {
      auto at = node->group.begin();
      while (at != node->group.end() && (*at)->MaxY() < set->MaxY()) ++at;
      node->group.insert(at, set);
    } else {
      node->single = set;
    }
  } else {
    created.single = set;
    node = &created;
  }
  if (node != &created) return;  // an existing group stays where it is

  const float key = set->MaxZ();
  auto at = nodes_.begin();
  for (; at != nodes_.end(); ++at) {
    const CD3DPolySet* representative = Representative(*at);
    if (representative != nullptr && representative->MaxZ() < key) break;
  }
  nodes_.insert(at, std::move(created));
}

void CD3DRenderQueue::Walk(bool reverse, bool mastFirst, std::vector<CD3DPolySet*>& out) const {
  out.clear();
  const size_t count = nodes_.size();
  for (size_t i = 0; i < count; ++i) {
    const CRenderQueueNode& node = nodes_[reverse ? i : count - 1 - i];
    if (!node.isGroup) {
      if (Drawn(*node.single)) out.push_back(node.single);
      continue;
    }
    const bool mast = node.single != nullptr && Drawn(*node.single);
    if (mast && mastFirst) out.push_back(node.single);
    for (CD3DPolySet* sail : node.group)
      if (sail->Level() < kShrunkLevel) out.push_back(sail);
    if (mast && !mastFirst) out.push_back(node.single);
  }
}
