#pragma once
// The Win32 window: a passive mirror of the model's form, the sibling of the Qt view. sync()
// copies the whole model onto the windows, touching only what changed; user input goes to the
// model only, which is where every rule lives. Buttons, lists, the name box and frames are windows
// of their own; labels, images, shapes and pictures are painted by their container in z-order, so
// that they lie transparently over the background picture or the frame's fill.

#include <windows.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "misc/platform.h"
#include "views/win32/window.h"
#include "window/controls.h"

namespace ks::views::win32 {

// A view speaks the window model's names.
using namespace ks::window;

class View;
class ControlView;

// A window that paints its painted children in z-order and turns presses on them into clicks:
// the main window and every frame.
class Container : public Window {
 public:
  explicit Container(View& top) : top_(top) {}
  void adopt(ControlView* child) { children_.push_back(child); }

  // Paints everything of this container that lies in `dirty` (client pixels).
  void paintScene(HDC dc, const RECT& dirty);
  // Stacks the children by z, and cuts out of each child window what opaque painted controls
  // in front of it cover. Only what changed is touched.
  void arrange();
  // The stacking alone.
  void restack();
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
  void cut();

  std::vector<ControlView*> children_;
  std::vector<ControlView*> order_;  // children by z, back to front
  std::vector<HWND> stackApplied_;   // the child windows as the system stacks them, back to front
  bool stackKnown_ = false;
  std::map<HWND, std::vector<RECT>> cutsApplied_;
  ControlView* pressed_ = nullptr;
};

class View : public Container {
 public:
  View(Form& form, const Platform& platform);
  ~View() override;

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
  // A control's text as shown: bytes in the code page favourite names are stored in, or UTF-8.
  std::wstring shownText(const std::string& text, bool isAnsi) const;
  // Typed text as the control keeps it, the other way round.
  std::string storedText(const std::wstring& typed, bool isAnsi) const;
  // Sets the tooltip text of a tool; an empty text shows none.
  void setTip(HWND owner, UINT_PTR id, bool isWindow, const std::string& text, const RECT& r);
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
  // The window of the button Return presses, the model's choice; nullptr for none.
  HWND defaultButtonWindow() const;
  void applyWindow(bool force);
  void applyIcons(bool force);
  // What the window needs only once it is painted: its tooltip and its icons.
  void finishStart();
  void relayout(UINT dpi);

  Form& form_;
  const Platform& platform_;
  UINT dpi_ = 96;
  HWND tooltip_ = nullptr;
  std::size_t longestTip_ = 0;
  // Tips given before the tooltip is made.
  struct Tip {
    HWND owner;
    UINT_PTR id;
    bool isWindow;
    std::string text;
    RECT rect;
  };
  std::vector<Tip> earlyTips_;
  bool startFinished_ = false;
  std::vector<std::unique_ptr<ControlView>> views_;
  std::deque<std::function<void()>> pending_;
  std::map<std::tuple<std::string, int, bool, bool, bool, UINT>, HFONT> fonts_;
  std::map<COLORREF, HBRUSH> brushes_;
  // The first sync applies no more than each view's first state needs: the windows are made as their
  // controls are, and re-applying all of it was a thousand round trips to the Wine server.
  bool forceAll_ = false;
  bool windowApplied_ = false;
  bool centred_ = false;
  std::string captionApplied_;
  Pic iconApplied_ = Pic::None;
  UINT iconDpi_ = 0;
  Pic backgroundApplied_ = Pic::None;
  Rgb backApplied_;
  SIZE sizeApplied_{};
};

// Draws a picture of the model scaled into `r`, over what is already there.
void DrawPicture(HDC dc, Pic pic, const RECT& r);
COLORREF ToColour(Rgb c);

}  // namespace ks::views::win32
