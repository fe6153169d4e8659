/*
 * Gives the model's controls their behaviour: picture names, stacking, and liveness through
 * enclosing frames. The selection and text setters report whether anything changed, and the
 * callers in the header raise events only then. typedText() enforces the typing limit. Return and
 * Escape resolve to the frontmost live default or cancel button.
 */
#include "window/controls.h"

#include <algorithm>
#include <array>
#include <utility>

#include "misc/utf8.h"

namespace ks::window {

// Linear search over the table; Pic::None and any picture not listed give nullptr.
const char* PicAssetName(Pic pic) {
  static constexpr std::array<std::pair<Pic, const char*>, 30> Names{{
      {Pic::Empty, "empty"},
      {Pic::No, "no"},
      {Pic::Light, "light"},
      {Pic::Medium, "medium"},
      {Pic::Heavy, "heavy"},
      {Pic::Blaster, "blaster"},
      {Pic::Chaingun, "chaingun"},
      {Pic::Spinfusor, "spinfusor"},
      {Pic::Plasma, "plasma"},
      {Pic::Grenade, "grenade"},
      {Pic::Missile, "missile"},
      {Pic::Fusion, "fusion"},
      {Pic::Elf, "elf"},
      {Pic::Shocklance, "shocklance"},
      {Pic::Laser, "laser"},
      {Pic::Ammopack, "ammopack"},
      {Pic::Energy, "energy"},
      {Pic::Repairpack, "repairpack"},
      {Pic::Shieldpack, "shieldpack"},
      {Pic::Cloakpack, "cloakpack"},
      {Pic::Sensorjammerpack, "sensorjammerpack"},
      {Pic::Satchelpack, "satchelpack"},
      {Pic::Deploypack, "deploypack"},
      {Pic::Background, "background"},
      {Pic::AboutOn, "about_on"},
      {Pic::AboutOff, "about_off"},
      {Pic::NoticeLeft, "notice_left"},
      {Pic::NoticeRight, "notice_right"},
      {Pic::Readme, "readme"},
      {Pic::AppIcon, "app_icon"},
  }};
  for (const auto& [p, name] : Names) {
    if (p == pic) return name;
  }
  return nullptr;
}

// Takes the next value of the form's counter, which is above every z handed out so far by add() or
// earlier calls. A control never added to a form keeps its z.
void Control::bringToFront() {
  if (form_) z = ++form_->zCounter_;
}

bool Control::isLive() const {
  // Walks up to the outermost frame, so a visible, enabled control inside a hidden or disabled
  // frame is not live.
  for (const Control* c = this; c; c = c->parent) {
    if (!c->visible || !c->enabled) return false;
  }
  return true;
}

bool ListControl::select(int index) {
  // A list box accepts only -1 up to the number of entries minus one. A drop-down list keeps any
  // value: 57 among 10 entries is stored, and shownIndex() then gives -1.
  if (!keepsMissingEntries && (index < -1 || index >= static_cast<int>(items.size()))) return false;
  // Re-picking the current entry reports no change, so pick() raises nothing.
  if (index == value_) return false;
  value_ = index;
  return true;
}

bool TextControl::setText(std::string text) {
  if (text == text_) return false;
  text_ = std::move(text);
  return true;
}

std::string TextControl::typedText(const std::string& beforeUtf8, const std::string& afterUtf8,
                                   int* caret) const {
  const std::u32string before = Utf8ToCodePoints(beforeUtf8), after = Utf8ToCodePoints(afterUtf8);
  const auto limit = static_cast<std::size_t>(maxTypedLength);
  // Returns the edit unchanged when there is no limit, when it stays within the limit, or when it
  // did not lengthen the text. Deleting from, or replacing within, a program-set text that is over
  // the limit therefore still works.
  if (maxTypedLength <= 0 || after.size() <= limit || after.size() <= before.size()) return afterUtf8;
  // The edit replaced what lies between the common start and the common end.
  std::size_t prefix = 0;
  const std::size_t common = std::min(before.size(), after.size());
  while (prefix < common && before[prefix] == after[prefix]) ++prefix;
  std::size_t suffix = 0;
  // Bounding by common - prefix keeps the common start and end from overlapping in the shorter
  // text.
  while (suffix < common - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
    ++suffix;
  }
  // Worked example: the limit is 5, before is "abc" and after is "abXYZc". That gives prefix 2,
  // suffix 1 and inserted "XYZ". Then kept is 3, room is 2 and taken is 2, so the result is
  // "abXYc" with the caret at 4.
  const std::u32string inserted = after.substr(prefix, after.size() - prefix - suffix);
  const std::size_t kept = prefix + suffix;
  // Room is 0 when the kept text alone already exceeds the limit, so nothing typed is kept.
  const std::size_t room = limit > kept ? limit - kept : 0;
  const std::size_t taken = std::min(room, inserted.size());
  if (caret) *caret = static_cast<int>(prefix + taken);
  return CodePointsToUtf8(before.substr(0, prefix) + inserted.substr(0, taken) +
                          before.substr(before.size() - suffix));
}

TextSize EstimateTextSize(const std::string& utf8, const Font& font) {
  std::size_t characters = 0;
  // Counts code points by skipping the UTF-8 continuation bytes, those of the form 10xxxxxx.
  for (char c : utf8) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;  // not a continuation byte
  }
  const double em = font.points * 20;  // twips
  // For 8.25 points, em is 165 twips. "Name" then measures 4 × 165 × 0.65 = 429 twips wide and
  // 206.25 high.
  return {static_cast<double>(characters) * em * (font.bold ? 0.7 : 0.65), em * 1.25};
}

// The first control in registration order with that name, or nullptr.
Control* Form::find(const std::string& name) const {
  for (Control* c : controls_) {
    if (c->name() == name) return c;
  }
  return nullptr;
}

bool Control::fillsBack() const {
  switch (kind_) {
    case Kind::Label: return !transparent;
    // Our pictures have soft, transparent edges meant to show what lies behind them, so a picture
    // box's back colour shows only while it holds no picture.
    case Kind::Picture: return !transparent && picture == Pic::None;
    case Kind::Image: return false;  // its picture only
    case Kind::Shape: return filled;
    default: return true;
  }
}

Control* Form::returnButton(Control* focused) const {
  // A live focused button beats the default button.
  if (focused && focused->kind() == Kind::Button && focused->isLive()) return focused;
  return liveDefaultButton();
}

namespace {

// The frontmost live control that `marked` picks: by the stacking of the control's outermost frame
// first, then by its own among its siblings.
Control* FrontmostLive(const std::vector<Control*>& controls, bool Control::*marked) {
  auto depth = [](const Control* c) {
    const Control* top = c;
    while (top->parent) top = top->parent;
    // Pairs compare the outermost frame's z first. A child with z 5 in a frame with z 40 gives
    // (40, 5), which beats a top-level button with z 30, giving (30, 30).
    return std::pair(top->z, c->z);
  };
  Control* front = nullptr;
  for (Control* c : controls) {
    if (c->*marked && c->isLive() && (!front || depth(c) > depth(front))) front = c;
  }
  return front;
}

}  // namespace

Control* Form::liveDefaultButton() const { return FrontmostLive(controls_, &Control::defaultButton); }

Control* Form::liveCancelButton() const { return FrontmostLive(controls_, &Control::cancelButton); }

}  // namespace ks::window
