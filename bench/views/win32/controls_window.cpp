// The floor of the start-up benchmark: the bare text window plus the system controls that Kitsmith's
// window is made of, made and filled as the program makes them (themed by the same manifest): the
// favourite list, the name box, three drop-down lists, eleven buttons and the tooltip. No pictures, no
// painted controls, no frames, no model. What this window costs over the bare text window under Wine
// is what those controls cost, whatever the program around them does.
//
// Arguments leave kinds out, to tell each kind's share: no-list, no-edit, no-combos, no-buttons,
// no-tooltip (e.g. `startup.sh controls_window.exe -- no-combos`).
#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <string>

namespace {

// Bold Verdana, set on every child through WM_SETFONT and selected for all painting.
HFONT font = nullptr;

// A child's position and size in client pixels.
struct Place {
  int left, top, width, height;
};

// Eleven places, each matched by index with the caption of the same position in Captions.
constexpr Place Buttons[] = {{8, 4, 109, 21},     {120, 4, 113, 21},  {8, 36, 109, 21},   {120, 36, 113, 21},
                             {244, 32, 157, 25},  {404, 32, 125, 25}, {44, 396, 189, 33}, {44, 440, 189, 37},
                             {204, 252, 137, 25}, {17, 176, 177, 33}, {209, 176, 177, 33}};
constexpr const wchar_t* Captions[] = {L"IMPORT FILE",    L"EXPORT FILE", L"IMPORT T2",  L"EXPORT T2",
                                       L"SAVE AS PRESET", L"LOAD PRESET", L"LAUNCH LAN", L"LAUNCH ONLINE",
                                       L"OK ?",           L"YES",         L"NO"};

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      HGDIOBJ old = SelectObject(dc, font);
      SetBkMode(dc, TRANSPARENT);
      static const wchar_t text[] = L"Favourite 1: Heavy, Mortar, Chaingun, Fusion Mortar";
      TextOutW(dc, 248, 80, text, static_cast<int>(sizeof text / sizeof text[0] - 1));
      SelectObject(dc, old);
      EndPaint(window, &paint);
      return 0;
    }
    // Every owner-drawn list and combo entry is 16 pixels high, the same figure used below in the
    // combos' heights.
    case WM_MEASUREITEM: reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 16; return TRUE;
    case WM_DRAWITEM: {
      // Owner-drawn entries and buttons, as the program draws them: a fill and a line of text.
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      RECT r = item->rcItem;
      // Buttons are filled with the button face colour, list and combo entries with the window
      // colour.
      FillRect(item->hDC, &r, GetSysColorBrush(item->CtlType == ODT_BUTTON ? COLOR_BTNFACE : COLOR_WINDOW));
      wchar_t text[64] = L"";
      if (item->CtlType == ODT_BUTTON) {
        GetWindowTextW(item->hwndItem, text, 64);
        DrawEdge(item->hDC, &r, EDGE_RAISED, BF_RECT);
      } else if (item->itemID != static_cast<UINT>(-1)) {
        const UINT get = item->CtlType == ODT_LISTBOX ? LB_GETTEXT : CB_GETLBTEXT;
        // List boxes and combo boxes fetch an entry's text through different messages; 64 wide
        // characters hold the longest entry, such as "Favourite 20".
        SendMessageW(item->hwndItem, get, item->itemID, reinterpret_cast<LPARAM>(text));
      }
      HGDIOBJ old = SelectObject(item->hDC, font);
      SetBkMode(item->hDC, TRANSPARENT);
      // A length of -1 draws up to the terminating null; DT_NOPREFIX keeps a '&' from turning into
      // an underline.
      DrawTextW(item->hDC, text, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      SelectObject(item->hDC, old);
      return TRUE;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

// Each child is visible and clips its siblings, carries its ID in the menu parameter, and gets the
// shared font with FALSE, so it is not redrawn at this point.
HWND Child(HWND parent, const wchar_t* className, DWORD exStyle, DWORD style, const Place& at, int id) {
  HWND child =
      CreateWindowExW(exStyle, className, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, at.left,
                      at.top, at.width, at.height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                      GetModuleHandleW(nullptr), nullptr);
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

// Adds count entries named stem plus 1 to count, e.g. "Favourite 1" up to "Favourite 20".
void Fill(HWND list, UINT add, int count, const wchar_t* stem) {
  for (int i = 1; i <= count; ++i) {
    const std::wstring entry = stem + std::to_wstring(i);
    SendMessageW(list, add, 0, reinterpret_cast<LPARAM>(entry.c_str()));
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR arguments, int show) {
  // A kind is left out when its text appears anywhere in the command line, as a plain substring.
  auto leftOut = [arguments](const char* kind) { return std::strstr(arguments, kind) != nullptr; };
  // DPI awareness is set before any window is made.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  // The common controls are initialised before the tooltip class is used.
  InitCommonControlsEx(&icc);
  font = CreateFontW(-11, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, VARIABLE_PITCH | FF_SWISS, L"Verdana");
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"ControlsWindow";
  if (!RegisterClassW(&windowClass)) return 1;

  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT frame{0, 0, 663, 487};
  AdjustWindowRect(&frame, style, FALSE);
  // WS_CLIPCHILDREN keeps the parent's painting from drawing over its children.
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Controls window", style | WS_CLIPCHILDREN,
                                CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                                frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  // A popup owned by the window; when the tooltip is left out it stays null, and the buttons' tips
  // are then not added.
  HWND tooltip = leftOut("no-tooltip")
                     ? nullptr
                     : CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                       WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                                       CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr, instance, nullptr);

  // IDs start at 1000 and go up by one per child made, so leaving a kind out shifts the IDs of
  // those made after it.
  int id = 1000;
  if (!leftOut("no-list")) {
    HWND list = Child(window, L"LISTBOX", 0,
                      WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                          LBS_NOINTEGRALHEIGHT,
                      {8, 60, 221, 324}, id++);
    Fill(list, LB_ADDSTRING, 20, L"Favourite ");
  }
  if (!leftOut("no-edit"))
    Child(window, L"EDIT", WS_EX_CLIENTEDGE, WS_TABSTOP | ES_AUTOHSCROLL, {248, 96, 269, 25}, id++);
  const Place combos[] = {
      {288, 336, 233, 24 + 16 * 18 + 2}, {248, 440, 269, 24 + 16 * 18 + 2}, {536, 32, 81, 21 + 16 * 18 + 2}};
  // Entry counts for the three combos, in the same order as their places.
  const int entries[] = {19, 6, 2};
  // The bound drops to 0 when combos are left out, so none are made.
  for (int i = 0; i < (!leftOut("no-combos") ? 3 : 0); ++i) {
    HWND combo = Child(window, L"COMBOBOX", 0,
                       WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                       combos[i], id++);
    Fill(combo, CB_ADDSTRING, entries[i], L"Entry ");
    // Selecting the first entry gives each closed combo something to draw through WM_DRAWITEM.
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
  }
  for (int i = 0; i < (!leftOut("no-buttons") ? 11 : 0); ++i) {
    HWND button = Child(window, L"BUTTON", 0, WS_TABSTOP | BS_OWNERDRAW, Buttons[i], id++);
    SetWindowTextW(button, Captions[i]);
    TOOLINFOW tip{};
    tip.cbSize = sizeof(tip);
    // With TTF_IDISHWND, uId holds the button's handle, so the tip covers the whole button with no
    // rectangle to give.
    tip.uFlags = TTF_IDISHWND;
    tip.hwnd = window;
    tip.uId = reinterpret_cast<UINT_PTR>(button);
    // The cast only fits the structure's non-const field; the caption is only read.
    tip.lpszText = const_cast<wchar_t*>(Captions[i]);
    if (tooltip) SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tip));
  }
  ShowWindow(window, show);
  UpdateWindow(window);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // Deleted after the loop, once the window and all its children have been destroyed.
  DeleteObject(font);
  return 0;
}
