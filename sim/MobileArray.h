// The container's entry list: every registered mobile with its distance key, nearest first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class CMobileObject;

class CMobileArrayEntry {
 public:
  CMobileArrayEntry(uint32_t entryKey, CMobileObject* entryMobile) : key(entryKey), mobile(entryMobile) {}

  uint32_t key;  // the wrapped distance from the centre, to the nearest integer
  CMobileObject* mobile;
};

// Owns its entries and, through them, their mobiles; a null element is a reserved place.
class CMobileArray {
 public:
  CMobileArray() = default;
  // Deletes every entry and every entry's mobile, from the last to the first, except a launch
  // that still belongs to its ship (any but a lifeboat or a survivors' boat).
  ~CMobileArray();
  CMobileArray(const CMobileArray&) = delete;
  CMobileArray& operator=(const CMobileArray&) = delete;

  int32_t GetSize() const { return static_cast<int32_t>(items_.size()); }
  // Null for an index outside the list.
  CMobileArrayEntry* GetAt(int32_t i) const {
    return i >= 0 && i < GetSize() ? items_[static_cast<std::size_t>(i)] : nullptr;
  }
  void SetAt(int32_t i, CMobileArrayEntry* entry) { items_[static_cast<std::size_t>(i)] = entry; }
  void Add(CMobileArrayEntry* entry) { items_.push_back(entry); }
  // Grows with null places.
  void SetSize(int32_t n) { items_.resize(n < 0 ? 0 : static_cast<std::size_t>(n), nullptr); }
  // Removes the place (not the entry it holds).
  void RemoveAt(int32_t i) { items_.erase(items_.begin() + i); }
  void FreeExtra() { items_.shrink_to_fit(); }
  void Swap(int32_t i, int32_t j) { std::swap(items_[static_cast<std::size_t>(i)], items_[static_cast<std::size_t>(j)]); }

  int32_t GetLastNearIndex() const { return lastNearIndex_; }
  void SetLastNearIndex(int32_t i) { lastNearIndex_ = i; }

 private:
  std::vector<CMobileArrayEntry*> items_;
  int32_t lastNearIndex_ = 0;
};
