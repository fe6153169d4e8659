#pragma once
// The window's controls as plain state. Each view (Qt on Linux, Win32 on Windows) mirrors this state
// and forwards the user's input to it; every rule of the window lives above it, in the editor.
// Positions and sizes are in twips, relative to the parent control (or to the window when there is none).

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ks::window {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

struct Font {
  std::string family = "Verdana";
  double points = 8.25;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool operator==(const Font&) const = default;
};

// Pictures are ids; the view maps each to an image.
enum class Pic {
  None,
  Empty,
  No,
  Light,
  Medium,
  Heavy,
  Blaster,
  Chaingun,
  Spinfusor,
  Plasma,
  Grenade,
  Missile,
  Fusion,
  Elf,
  Shocklance,
  Laser,
  Ammopack,
  Energy,
  Repairpack,
  Shieldpack,
  Cloakpack,
  Sensorjammerpack,
  Satchelpack,
  Deploypack,
  Background,
  AboutOn,
  AboutOff,
  NoticeLeft,
  NoticeRight,
  Readme,
  AppIcon,
};

// The weapons' pictures in the order of their codes: index 0 is weapon 1, the Blaster.
inline constexpr std::array<Pic, 10> WeaponPics{Pic::Blaster,    Pic::Chaingun, Pic::Spinfusor, Pic::Plasma,
                                                Pic::Grenade,    Pic::Missile,  Pic::Fusion,    Pic::Elf,
                                                Pic::Shocklance, Pic::Laser};

// The picture's name among the window's pictures (assets/pics/<name>.svg), which both views load
// it by; nullptr for Pic::None.
const char* PicAssetName(Pic pic);

// The text of a locked button or text box, on its own face: grey, and readable on it.
inline constexpr Rgb LockedText{128, 128, 128};
// The face of a locked text box: its own back colour, darker, so that a name that looks editable
// does not invite typing; its text is LockedText.
constexpr Rgb LockedBoxBack(Rgb back) {
  auto dim = [](int c) { return static_cast<std::uint8_t>(c * 100 / 115); };
  return {dim(back.r), dim(back.g), dim(back.b)};
}
// The text of a locked list, which keeps its own colours: half way between its text and back
// colours, readable and plainly not live.
constexpr Rgb LockedListText(Rgb fore, Rgb back) {
  auto half = [](int a, int b) { return static_cast<std::uint8_t>((a + b) / 2); };
  return {half(fore.r, back.r), half(fore.g, back.g), half(fore.b, back.b)};
}

// The selected entry of every list and open drop-down list, alike in both views: white on a blue
// that stands out from each list's own back colour.
inline constexpr Rgb SelectedEntryBack{48, 140, 198};
inline constexpr Rgb SelectedEntryText{255, 255, 255};

enum class Cursor { Default, SizeAll, Hand };

// The size of one line of text, in twips: its width, and the height it takes among further lines
// (the font's line spacing).
struct TextSize {
  double width = 0, height = 0;
};

// A rough size of one line of UTF-8 text in the font, for where no view measures: a Verdana-like
// width per character, generous rather than tight, and the line height of the font's size.
TextSize EstimateTextSize(const std::string& utf8, const Font& font);

enum class Kind { Button, Label, ListBox, ComboBox, TextBox, Picture, Image, Frame, Shape, Timer };

enum class Align { Left, Center };

class Control {
 public:
  Control(Kind kind, std::string name) : kind_(kind), name_(std::move(name)) {}
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Kind kind() const { return kind_; }
  const std::string& name() const { return name_; }

  // Geometry in twips. Left may be fractional: a palette picture can sit half a twip off.
  double left = 0, top = 0, width = 0, height = 0;
  void move(double l, double t) {
    left = l;
    top = t;
  }

  bool visible = true;
  bool enabled = true;
  Control* parent = nullptr;  // a frame, or nullptr for the window
  // Stacking among siblings: higher is in front. bringToFront() is the only way to change it.
  int z = 0;

  // Texts are UTF-8, except where textIsAnsi says the text is a favourite name: bytes in the ANSI
  // code page, which the views turn into text through Platform::fromAnsiCodePage and back.
  std::string caption;
  std::string tooltip;
  bool textIsAnsi = false;

  Font font;
  Rgb fore{0, 0, 0};
  Rgb back{255, 255, 255};
  bool transparent = false;  // labels: no background
  Align align = Align::Left;
  Cursor cursor = Cursor::Default;
  Pic picture = Pic::None;
  bool defaultButton = false;  // Return presses it while it is live
  bool cancelButton = false;   // Escape presses it while it is live
  // Whether the back colour fills the control's rectangle: a painted control's look, decided here so
  // that both views draw it alike.
  bool fillsBack() const;

  // Shapes and panels: fill and outline.
  bool filled = true;
  Rgb borderColour{0, 0, 0};
  int borderWidth = 0;  // pixels; 0 = no border

  // Click of buttons, labels, pictures and images. The view calls click() for the user's click;
  // a disabled or hidden control does not react.
  std::function<void()> onClick;
  void click() {
    if (isLive() && onClick) onClick();
  }

  // Brings the control in front of its siblings.
  void bringToFront();

  // Visible and enabled, and so are all frames it lies in.
  bool isLive() const;

 private:
  friend class Form;
  Kind kind_;
  std::string name_;
  class Form* form_ = nullptr;
};

// A list box or a drop-down list without typing. The selection lives here, not in the widget.
// Only the user's pick raises onSelect, and only when it really changes the selection; the
// program's select() changes what is shown and raises nothing.
class ListControl : public Control {
 public:
  using Control::Control;

  std::vector<std::string> items;

  // Removes every entry; no selection afterwards. Raises nothing.
  void clear() {
    items.clear();
    value_ = -1;
  }
  void add(std::string item) { items.push_back(std::move(item)); }

  // The requested selection. For a drop-down list it may name an entry that does not exist (a
  // code read from a damaged file): the list then shows no selection, and the value is kept so
  // that the handler sees the code. A list box ignores a request for an entry it does not have.
  int value() const { return value_; }
  // The entry shown as selected, or -1.
  int shownIndex() const { return value_ >= 0 && value_ < static_cast<int>(items.size()) ? value_ : -1; }

  // Sets the selection without raising anything; true when it changed.
  bool select(int index);
  // The user's pick, as the view forwards it: a disabled or hidden list does not react, so that an
  // input already on its way when a panel locked the window changes nothing.
  void pick(int index) {
    if (isLive() && select(index) && onSelect) onSelect();
  }

  // List boxes keep only existing entries; drop-down lists keep any requested value.
  bool keepsMissingEntries = false;
  // Height of one entry in twips (of a drop-down list: of its open list), so that a set number of
  // entries fills the list as designed and both views draw the same rows; the view draws whole
  // pixels, rounded down. 0: the font's own line height.
  double rowHeight = 0;
  std::function<void()> onSelect;  // Click of the list

 private:
  int value_ = -1;
};

// A text box. Only the user's typing raises onChange, and only when it changes the text; the
// program's setText() raises nothing.
class TextControl : public Control {
 public:
  using Control::Control;

  const std::string& text() const { return text_; }
  // Sets the text without raising anything; true when it changed.
  bool setText(std::string text);
  // The user's typing, as the view forwards it: a disabled or hidden box does not take it.
  void type(std::string text) {
    if (isLive() && setText(std::move(text)) && onChange) onChange();
  }

  // The most characters the user may type; the program may put in more.
  int maxTypedLength = 0;  // 0 = no limit
  // What the user's edit leaves in the box, as both views apply it: typing never makes the text
  // longer than maxTypedLength characters, while deleting always works and a longer text the program
  // put in stays. Texts are UTF-8; `caret` is set, in characters, to just after what was kept of
  // the typing.
  std::string typedText(const std::string& before, const std::string& after, int* caret) const;
  // Twips from the box's outer edge to its text, left and right, frame included. 0: the
  // toolkit's own, which differs between the views.
  double textInset = 0;
  std::function<void()> onChange;

 private:
  std::string text_;
};

class TimerControl : public Control {
 public:
  TimerControl(std::string name, int interval) : Control(Kind::Timer, std::move(name)), intervalMs(interval) {
    visible = false;
  }
  int intervalMs;
  std::function<void()> onTimer;
  // The view calls tick() on every elapsed interval while the timer is enabled.
  void tick() {
    if (enabled && onTimer) onTimer();
  }
};

// The window: its own properties and every control on it, in creation order.
class Form {
 public:
  virtual ~Form() = default;

  std::string caption;
  double width = 0, height = 0;  // twips
  Rgb back{128, 128, 128};
  Pic background = Pic::None;
  Pic icon = Pic::None;
  Cursor cursor = Cursor::SizeAll;
  bool shown = false;

  // Every control, parents before their children.
  const std::vector<Control*>& controls() const { return controls_; }
  Control* find(const std::string& name) const;
  // The live default button, the frontmost if several are; nullptr if none.
  Control* liveDefaultButton() const;
  // The live button that Escape presses, the frontmost if several are; nullptr if none.
  Control* liveCancelButton() const;
  // The button that Return presses, in both views: the live button with the keyboard (`focused`,
  // nullptr where no control of the form has it), else the live default button; nullptr if none.
  Control* returnButton(Control* focused) const;

  // A mouse press on the background (not on a control), with any button.
  std::function<void()> onBackgroundPress;
  // The system asks the window to close.
  std::function<void()> onCloseRequest;
  // The process must end now, with no time to ask (a terminate signal, the session's end).
  std::function<void()> onTerminate;
  std::function<void(const std::vector<std::string>& paths)> onFilesDropped;
  // The keys of undo (Ctrl+Z) and redo (Ctrl+Y, Ctrl+Shift+Z), wherever the keyboard is in the
  // window: they belong to the favourites, not to the name box.
  std::function<void()> onUndo;
  std::function<void()> onRedo;

  // Supplied by the view: the size of one line of UTF-8 text in a font, as the view draws it, so
  // that the editor can size a panel to its text. Unset, measure() estimates.
  std::function<TextSize(const std::string& utf8, const Font& font)> measureText;
  TextSize measure(const std::string& utf8, const Font& font) const {
    return measureText ? measureText(utf8, font) : EstimateTextSize(utf8, font);
  }

 protected:
  // Registers a control; the first registered lies at the back.
  template <class C>
  C& add(C& control, Control* parent = nullptr) {
    control.parent = parent;
    control.z = ++zCounter_;
    control.form_ = this;
    controls_.push_back(&control);
    return control;
  }

 private:
  friend class Control;
  std::vector<Control*> controls_;
  int zCounter_ = 0;
};

}  // namespace ks::window
