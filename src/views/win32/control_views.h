#pragma once
// One mirror per control kind of the model, each with its own sync(): a windowed kind is a small
// Window over a system control or a window of the framework's own; the painted kinds (labels,
// images, shapes and pictures) draw into their container's scene.

#include <windows.h>

#include <string>
#include <vector>

#include "views/win32/view.h"
#include "views/win32/window.h"
#include "window/controls.h"

namespace ks::views::win32 {

// The mirror of one control of the model.
class ControlView {
 public:
  ControlView(View& view, Control& control, Container& container)
      : view_(view), control_(control), container_(container) {}
  virtual ~ControlView() = default;
  ControlView(const ControlView&) = delete;
  ControlView& operator=(const ControlView&) = delete;

  Control& control() const { return control_; }
  // The control's own window; nullptr for what its container paints.
  virtual HWND window() const { return nullptr; }
  // Brings the mirror up to date; `force` re-applies everything (after a change of scale).
  virtual void sync(bool force) = 0;
  // Draws the control into its container's picture at `r`, container pixels.
  virtual void draw(HDC, const RECT& /*r*/) {}
  // A painted control that keeps a press for itself (shapes let it through to what lies below).
  virtual bool takesMouse() const { return false; }
  // A painted control that hides the child windows behind it: they give up the part it covers.
  virtual bool opaque() const { return false; }
  // The rectangle in the container's client pixels.
  RECT rect() const;

 protected:
  View& view_;
  Control& control_;
  Container& container_;
};

// Shared by the windowed controls: place, visibility, enabled state, tooltip and font.
class WindowedView : public ControlView, public Window {
 public:
  using ControlView::ControlView;
  HWND window() const override { return hwnd(); }

 protected:
  // The style bits a window is created with, and its place noted as applied: the window starts as
  // the control is, so that the first sync has nothing to move, show or enable (under Wine each of
  // those is a round trip to the server).
  DWORD createdState();
  // Applies the common state; true when the font changed.
  bool syncCommon(bool force, int extraHeight = 0);
  HCURSOR cursorAt(POINT) override;
  virtual HCURSOR defaultCursor() const { return LoadCursorW(nullptr, IDC_ARROW); }
  bool first_ = true;
  RECT rectApplied_{};  // with the extra height below, where there is one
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

// What the list box and the drop-down list share: owner-drawn entries in the control's own
// colours, and the user's pick forwarded to the model.
class EntryListView : public WindowedView {
 public:
  void sync(bool force) override;

 protected:
  // The system's messages for the entries and the selection, which the two kinds number apart.
  struct Messages {
    UINT reset, add, getSelection, setSelection;
    WORD selectionChanged;  // the notification of a pick
  };
  EntryListView(View& view, ListControl& control, Container& container, const Messages& messages);

  bool onNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  // The height of one entry, in pixels: the model's row height, else the font's line height.
  int entryHeight() const;
  // How far the window reaches below the control.
  virtual int extraHeight(int /*entryHeight*/) const { return 0; }
  virtual void applyEntryHeight(int entryHeight) = 0;
  // Changes the entries that differ without refilling the list; false when it must be refilled.
  virtual bool renameInPlace() { return false; }
  // After the entries or their font changed.
  virtual void fitEntries() {}
  // The user is still picking, or a pick is on its way to the model: the window is ahead of it.
  virtual bool picking() const;

  ListControl& list_;
  std::vector<std::string> entriesApplied_;

 private:
  // True when the entries changed.
  bool syncEntries(bool force);
  void syncSelection();
  Messages messages_;
  int pendingPicks_ = 0;
};

class ListBoxView : public EntryListView {
 public:
  ListBoxView(View& view, ListControl& control, Container& container);

 protected:
  bool onNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  void applyEntryHeight(int entryHeight) override;
  bool renameInPlace() override;
};

// A drop-down list: its window also reaches over its open list, which is as wide as its widest entry.
class ComboBoxView : public EntryListView {
 public:
  ComboBoxView(View& view, ListControl& control, Container& container);

 protected:
  LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  int extraHeight(int entryHeight) const override;
  void applyEntryHeight(int entryHeight) override;
  void fitEntries() override;
  bool picking() const override;

 private:
  static constexpr int VisibleEntries = 18;  // of the open list
};

// The name box: typing is limited, a longer text from the program is shown whole.
class TextBoxView : public WindowedView {
 public:
  TextBoxView(View& view, TextControl& control, Container& container);
  void sync(bool force) override;

 protected:
  bool onNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  HCURSOR defaultCursor() const override { return LoadCursorW(nullptr, IDC_IBEAM); }

 private:
  TextControl& text_;
  std::wstring shown_;
  bool applying_ = false;
};

// A frame: a container window of its own, which fills itself with its colour and border.
class FrameView : public ControlView, public Container {
 public:
  FrameView(View& view, Control& control, Container& container);
  HWND window() const override { return hwnd(); }
  void sync(bool force) override;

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
  bool opaque() const override { return control_.fillsBack(); }

 protected:
  // The text drawn over it, UTF-8 or code page bytes as the control says.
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
  std::string caption() const override { return control_.caption; }
};

// An image: its picture only, never a back colour.
class ImageView : public PaintedView {
 public:
  using PaintedView::PaintedView;
};

// A shape lets a press through to what lies below it.
class ShapeView : public PaintedView {
 public:
  using PaintedView::PaintedView;
  bool takesMouse() const override { return false; }
};

// A picture box: painted by its container too, with no window of its own (under Wine every child
// window is dozens of round trips to the server whenever it is made, moved, shown or painted). It
// takes a press only while it is enabled, as a locked window would pass it on, and it covers the
// windows behind it, as its window did.
class PictureView : public PaintedView {
 public:
  using PaintedView::PaintedView;
  void draw(HDC dc, const RECT& r) override;
  bool takesMouse() const override { return control_.enabled; }
  bool opaque() const override { return true; }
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

}  // namespace ks::views::win32
