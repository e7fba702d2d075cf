// The one registry of every mobile object of a game: ids, ownership and look-up.
#pragma once

#include <cstdint>
#include <vector>

class CMobileObject;

class CMobileContainer {
 public:
  CMobileContainer();
  ~CMobileContainer();
  CMobileContainer(const CMobileContainer&) = delete;
  CMobileContainer& operator=(const CMobileContainer&) = delete;

  // The id the next created mobile receives; ids are handed out in creation order.
  uint16_t NewId() { return nextId_++; }
  uint16_t GetIdCount() const { return nextId_; }
  // Registers a mobile under its id; the container owns it from now on.
  void AddMobile(CMobileObject* mobile);
  // The mobile of the low 16 bits of id, or null.
  CMobileObject* GetMobile(uint32_t id) const;

 private:
  uint16_t nextId_ = 0;
  std::vector<CMobileObject*> mobileById_;
  std::vector<CMobileObject*> owned_;
};
