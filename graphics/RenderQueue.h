// The painter's order of a list of poly sets, filled once when an image is built.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

class CD3DPolySet;

// One entry of a queue: a single set, or a mast with its sails.
struct CRenderQueueNode {
  bool isGroup = false;
  // The set of a single node; for a group, the mast set itself (null until one arrives).
  CD3DPolySet* single = nullptr;
  // A group's sails, in ascending order of their height keys.
  std::vector<CD3DPolySet*> group;
};

// The sets of a list from head to tail in descending order of their depth keys (maximum z),
// a mast and its sails kept together as one group. The device has no depth buffer, so the
// frame only chooses the direction of the walk by the ship's heading. Refers to the sets
// without owning them.
class CD3DRenderQueue {
 public:
  CD3DRenderQueue() = default;
  CD3DRenderQueue(const CD3DRenderQueue&) = delete;
  CD3DRenderQueue& operator=(const CD3DRenderQueue&) = delete;

  // "M<digit>" alone or followed by 'S' (any case): a mast, or one of its sails.
  static bool IsMastName(std::string_view name);

  void Insert(CD3DPolySet* set);
  // The group of the mast that the name belongs to, or null.
  CRenderQueueNode* FindGroup(std::string_view name);

  // The sets to draw, in order, into out (emptied first; its room is kept from frame to
  // frame): from the tail (ascending depth) unless reverse, each group's mast before its
  // sails when mastFirst, else after. Sets at level 6 have shrunk to nothing and are passed
  // over, except decks.
  void Walk(bool reverse, bool mastFirst, std::vector<CD3DPolySet*>& out) const;

  size_t NodeCount() const { return nodes_.size(); }
  const CRenderQueueNode& Node(size_t i) const { return nodes_[i]; }

 private:
  std::vector<CRenderQueueNode> nodes_;
};
