// The developer's modal "Adding A Mobile": it edits the add-mobile record (nation, type,
// heading, sail setting and the crew's spread) and nothing else.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim/AddMobileRequest.h"
#include "windows/DialogBase.h"
#include "windows/DialogFields.h"

// Made, run and deleted by RunModal. Unlike the modeless game dialogs it is a standard dialog:
// Enter is OK and Escape is Cancel.
class CAddShipDialog final : public CDialogBase {
 public:
  static constexpr const char* kCaption = "Adding A Mobile";
  static constexpr int kIdOk = 1;
  static constexpr int kIdCancel = 2;
  static constexpr int32_t kMostPercent = 100;
  static constexpr int32_t kMostFurling = 14;
  // The radio groups' button texts, in their index order.
  static const std::array<const char*, 13> kNationTexts;
  static const std::array<const char*, 18> kTypeTexts;
  static const std::array<const char*, 8> kHeadingTexts;
  // The percentage edits' labels, in the record's order (men aboard, port, starboard, sailors,
  // repair, marines).
  static const std::array<const char*, 6> kCrewTexts;
  // What the data validation says of a percentage that is no number, or out of its range.
  static constexpr const char* kNotANumber = "Please enter an integer.";
  static constexpr const char* kOutOfRange = "Please enter an integer between 0 and 100.";

  // The dialog over the parent, modal: the parent takes no input until it ends, and the slot
  // holds the dialog meanwhile. On OK (the result kIdOk) the record holds what the dialog
  // shows; otherwise it is untouched. -1 when the dialog could not be made.
  static int RunModal(AddMobileRequest& record, plat::Window& parent, const std::string& dataFolder,
                      plat::Window*& slot);

  // Where the dialog's result goes when it ends (owned by RunModal).
  struct Outcome {
    int result = kIdCancel;
    AddMobileRequest record;
  };
  // The modal run's first half: the dialog over the parent, showing the record, active and
  // painted, in the slot until its window goes; it writes the outcome as it ends. Null (and
  // the slot empty) when it could not be made.
  static CAddShipDialog* Open(const AddMobileRequest& record, plat::Window& parent, const std::string& dataFolder,
                              Outcome& outcome, plat::Window*& slot);
  CAddShipDialog(const AddMobileRequest& record, const std::string& dataFolder, Outcome& outcome);

  void OnOK() override;
  void OnCancel() override;

  // The controls, for the window's own tests.
  CRadioButton& NationButton(size_t i) { return *nation_[i]; }
  CRadioButton& TypeButton(size_t i) { return *type_[i]; }
  CRadioButton& HeadingButton(size_t i) { return *heading_[i]; }
  CSliderCtrl& FurlingSlider() { return furling_; }
  CSpinEdit& CrewEdit(size_t i) { return crew_[i]; }
  CPushButton& OkButton() { return ok_; }
  CPushButton& CancelButton() { return cancel_; }

 protected:
  bool OnInitDialog() override;
  void PaintDialog(plat::DeviceContext& dc) override;
  bool PreTranslate(const plat::Message& message) override;

 private:
  using RadioGroup = std::vector<std::unique_ptr<CRadioButton>>;
  // The data exchange. Into the controls: a radio value outside its group checks no button.
  // Out of them, with the range checks: false (the message shown, the edit given the focus)
  // when a percentage is refused; a group with no button checked gives -1.
  void ExchangeIntoControls();
  bool ExchangeOutOfControls();
  void MakeGroup(RadioGroup& group, uint32_t firstId, const plat::Rect* places, const char* const* texts, size_t n,
                 int32_t* value);
  static void Check(RadioGroup& group, int32_t value);
  static int32_t Checked(const RadioGroup& group);
  void End(int result);

  Outcome& outcome_;
  // The record's fields as the dialog holds them.
  int32_t nationValue_;
  int32_t typeValue_;
  int32_t headingValue_;
  uint16_t furlingValue_;
  std::array<uint8_t, 6> crewValues_;
  RadioGroup nation_;
  RadioGroup type_;
  RadioGroup heading_;
  CSliderCtrl furling_;
  std::array<CSpinEdit, 6> crew_;
  CPushButton ok_;
  CPushButton cancel_;
  bool ended_ = false;
};
