#pragma once
// The Win32 window: a passive mirror of the model's form, the sibling of the Qt view. sync()
// copies the whole model onto the windows, touching only what changed; user input goes to the
// model only, which is where every rule lives. Controls that take input are real child windows;
// labels, images, shapes and frames' fills are painted by their container in z-order, so that
// they lie transparently over the background picture.

#include <windows.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "window/controls.h"
#include "views/win32/window.h"

namespace ks::views::win32 {

// A view speaks the window model\'s names.
using namespace ks::window;

class View;
class Container;
class ButtonView;

// The mirror of one control of the model.
class ControlView {
 public:
  ControlView(View& view, Control& control, Container& container)
      : view_(view), control_(control), container_(container) {}
  virtual ~ControlView() = default;
  ControlView(const ControlView&) = delete;
  ControlView& operator=(const ControlView&) = delete;

  Control& control() const { return control_; }
  Container& container() const { return container_; }
  // The control's own window; nullptr for what its container paints.
  virtual HWND window() const { return nullptr; }
  // Brings the mirror up to date; `force` re-applies everything (after a change of scale).
  virtual void sync(bool force) = 0;
  // Draws the control into its container's picture at `r`, container pixels.
  virtual void draw(HDC, const RECT& /*r*/) {}
  // A painted control that keeps a press for itself (shapes let it through to what lies below).
  virtual bool takesMouse() const { return false; }
  // Covers what lies below it completely.
  virtual bool opaque() const { return false; }
  // The rectangle in the container's client pixels.
  RECT rect() const;

 protected:
  View& view_;
  Control& control_;
  Container& container_;
};

// A window that paints its painted children in z-order and turns presses on them into clicks:
// the main window and every frame.
class Container : public Window {
 public:
  explicit Container(View& top) : top_(top) {}
  void adopt(ControlView* child) { children_.push_back(child); }
  const std::vector<ControlView*>& children() const { return children_; }

  // Paints everything of this container that lies in `dirty` (client pixels).
  void paintScene(HDC dc, const RECT& dirty);
  // Stacks the children by z, and cuts out of each child window what opaque painted controls
  // in front of it cover. Only what changed is touched.
  void arrange();
  // The painted control at `pt` that takes presses, topmost first; nullptr for none.
  ControlView* paintedAt(POINT pt) const;

 protected:
  virtual void paintBackground(HDC dc, const RECT& dirty) = 0;
  void onPaint(HDC dc, const RECT& dirty) override { paintScene(dc, dirty); }
  bool onMouseDown(int button, POINT pt) override;
  bool onMouseUp(int button, POINT pt) override;
  HCURSOR cursorAt(POINT pt) override;
  // A press on no control of this container.
  virtual bool onBarePress(int /*button*/) { return false; }
  virtual HCURSOR bareCursor() { return nullptr; }

  View& top_;

 private:
  std::vector<ControlView*> children_;
  std::vector<ControlView*> order_;  // children by z, back to front
  std::vector<HWND> stackApplied_;
  std::map<HWND, std::vector<RECT>> cutsApplied_;
  ControlView* pressed_ = nullptr;
};

class View : public Container {
 public:
  explicit View(Form& form);
  ~View() override;

  Form& form() const { return form_; }

  // Brings every window up to date with the model and shows the window once the model says so.
  void sync();
  // Runs a user action on the model once the event that produced it is finished, then syncs.
  void forward(std::function<void()> action);
  // Keyboard handling before a message is dispatched; true when it was used up.
  bool preTranslate(const MSG& msg);
  // Hands the press under way to the system's window moving.
  void startMove();

  UINT dpi() const { return dpi_; }
  double twipsPerPixel() const { return 1440.0 / dpi_; }
  RECT toPixels(double left, double top, double width, double height) const;
  HFONT font(const Font& f);
  HBRUSH brush(COLORREF colour);
  HWND tooltip() const { return tooltip_; }
  // Sets the tooltip text of a tool; an empty text shows none.
  void setTip(HWND owner, UINT_PTR id, bool isWindow, const std::string& text, const RECT& r);
  // The window of a control, for tests that drive the program from outside; nullptr for none.
  HWND windowOf(const std::string& name) const;
  // The button of the frontmost open panel, which Return presses.
  ButtonView* defaultButton() const;
  // Moves the keyboard away from a window about to be disabled or hidden.
  void releaseFocus(HWND window);
  // A text edit was forwarded and has not reached the model yet.
  int pendingEdits = 0;

 protected:
  LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  void paintBackground(HDC dc, const RECT& dirty) override;
  bool onBarePress(int button) override;
  HCURSOR bareCursor() override;

 private:
  void build();
  void applyWindow(bool force);
  void relayout(UINT dpi);

  Form& form_;
  UINT dpi_ = 96;
  HWND tooltip_ = nullptr;
  std::vector<std::unique_ptr<ControlView>> views_;
  std::deque<std::function<void()>> pending_;
  std::map<std::tuple<std::string, int, bool, bool, bool, UINT>, HFONT> fonts_;
  std::map<COLORREF, HBRUSH> brushes_;
  bool forceAll_ = true;
  bool centred_ = false;
  std::string captionApplied_;
  Pic iconApplied_ = Pic::None;
  UINT iconDpi_ = 0;
  Pic backgroundApplied_ = Pic::None;
  Rgb backApplied_;
  SIZE sizeApplied_{};
};

// Shared by the windowed controls: place, visibility, enabled state, tooltip and font.
class WindowedView : public ControlView, public Window {
 public:
  using ControlView::ControlView;
  HWND window() const override { return hwnd(); }

 protected:
  // Applies the common state; true when the font changed.
  bool syncWindow(bool force, int extraHeight = 0);
  HCURSOR cursorAt(POINT) override;
  virtual HCURSOR defaultCursor() const { return LoadCursorW(nullptr, IDC_ARROW); }
  bool first_ = true;
  RECT rectApplied_{};
  bool visibleApplied_ = false, enabledApplied_ = false;
  std::string tipApplied_;
  Font fontApplied_;
  UINT fontDpi_ = 0;
  Rgb foreApplied_, backApplied_;
};

// An owner-drawn push button in the window's colours and fonts.
class ButtonView : public WindowedView {
 public:
  ButtonView(View& view, Control& control, Container& container);
  void sync(bool force) override;
  void press() {
    view_.forward([c = &control_] { c->click(); });
  }

 protected:
  LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  bool onNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  std::string captionApplied_;
};

// The list box and the drop-down lists: owner-drawn entries in the control's own colours.
class ListView : public WindowedView {
 public:
  ListView(View& view, ListControl& control, Container& container);
  void sync(bool force) override;

 protected:
  LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  bool onNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  static constexpr int VisibleEntries = 18;  // of an open drop-down list
  bool combo() const { return control_.kind() == Kind::ComboBox; }
  int itemHeight() const;
  void applyEntryHeight(int entryHeight);
  void syncEntries(bool force);
  // The open list of a drop-down list.
  void syncDropWidth(bool force);
  void syncSelection();
  ListControl& list_;
  std::vector<std::string> entriesApplied_;
  int pendingPicks_ = 0;
  bool widthStale_ = true;
};

// The name box: typing is limited, a longer text from the program is shown whole.
class TextView : public WindowedView {
 public:
  TextView(View& view, TextControl& control, Container& container);
  void sync(bool force) override;

 protected:
  bool onNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  HCURSOR defaultCursor() const override { return LoadCursorW(nullptr, IDC_IBEAM); }

 private:
  TextControl& text_;
  std::wstring shown_;
  bool applying_ = false;
  int limitApplied_ = -1;
};

// A picture box: its own window for the clicks, drawn from its container's scene so that the
// picture's soft edges lie over whatever is behind it.
class PictureView : public WindowedView {
 public:
  PictureView(View& view, Control& control, Container& container);
  void sync(bool force) override;
  void draw(HDC dc, const RECT& r) override;

 protected:
  void onPaint(HDC dc, const RECT& dirty) override;
  bool onMouseDown(int button, POINT pt) override;
  bool onMouseUp(int button, POINT pt) override;

 private:
  Pic pictureApplied_ = Pic::None;
  bool fillApplied_ = false;
  bool pressed_ = false;
};

// A frame: a container window of its own, filled with its colour.
class FrameView : public ControlView, public Container {
 public:
  FrameView(View& view, Control& control, Container& container);
  HWND window() const override { return hwnd(); }
  void sync(bool force) override;
  bool opaque() const override { return true; }

 protected:
  void paintBackground(HDC dc, const RECT& dirty) override;
  HCURSOR bareCursor() override;

 private:
  bool first_ = true;
  RECT rectApplied_{};
  bool visibleApplied_ = false;
  Rgb backApplied_, borderApplied_;
  int borderWidthApplied_ = 0;
};

// Labels, images and shapes, painted by their container.
class PaintedView : public ControlView {
 public:
  using ControlView::ControlView;
  void sync(bool force) override;
  void draw(HDC dc, const RECT& r) override;
  bool takesMouse() const override { return true; }
  bool opaque() const override { return fills(); }

 protected:
  // The back colour fills the control's rectangle.
  virtual bool fills() const = 0;
  // The text drawn over it, UTF-8 or Windows-1252 as the control says.
  virtual std::string caption() const { return {}; }

 private:
  struct Look {
    RECT rect{};
    bool visible = false;
    std::string caption;
    Rgb fore, back, border;
    bool fill = false;
    int borderWidth = 0;
    Align align = Align::Left;
    Font font;
    Pic picture = Pic::None;
    UINT dpi = 0;
    bool operator==(const Look& o) const;
  };
  Look look() const;
  bool first_ = true;
  Look applied_;
  std::string tipApplied_;
  RECT tipRect_{};
};

class LabelView : public PaintedView {
 public:
  using PaintedView::PaintedView;

 protected:
  bool fills() const override { return !control_.transparent; }
  std::string caption() const override { return control_.caption; }
};

// An image: its picture only, never a back colour.
class ImageView : public PaintedView {
 public:
  using PaintedView::PaintedView;

 protected:
  bool fills() const override { return false; }
};

// A shape lets a press through to what lies below it.
class ShapeView : public PaintedView {
 public:
  using PaintedView::PaintedView;
  bool takesMouse() const override { return false; }

 protected:
  bool fills() const override { return control_.filled; }
};

// The timer: the window's system timer, ticking the model.
class TimerView : public ControlView {
 public:
  TimerView(View& view, TimerControl& control, Container& container, UINT_PTR id)
      : ControlView(view, control, container), timer_(control), id_(id) {}
  void sync(bool force) override;
  UINT_PTR id() const { return id_; }
  void tick() { timer_.tick(); }

 private:
  TimerControl& timer_;
  UINT_PTR id_;
  bool running_ = false;
  int intervalApplied_ = 0;
};

// Draws a picture of the model scaled into `r`, over what is already there.
void DrawPicture(HDC dc, Pic pic, const RECT& r);
COLORREF ToColour(Rgb c);

}  // namespace ks::views::win32
