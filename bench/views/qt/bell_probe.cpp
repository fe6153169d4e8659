// Asks the window named in argv[1] to close, as a window manager would, and prints how many bells
// the display server rang until shortly after. Used by beeps.sh; not a test.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// Windows come and go while the tree is read; their errors are no concern here.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

Window Find(Display* d, Window w, const char* name) {
  char* title = nullptr;
  if (XFetchName(d, w, &title) && title) {
    const bool same = std::strcmp(title, name) == 0;
    XFree(title);
    if (same) return w;
  }
  Window root, parent, *kids = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, w, &root, &parent, &kids, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) found = Find(d, kids[i], name);
  if (kids) XFree(kids);
  return found;
}

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 2;
  XSetErrorHandler(IgnoreErrors);
  int opcode, bellEvent, error, major = XkbMajorVersion, minor = XkbMinorVersion;
  if (!XkbQueryExtension(d, &opcode, &bellEvent, &error, &major, &minor)) return 2;
  XkbSelectEvents(d, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);

  Window w = 0;
  for (int i = 0; i < 800 && !w; ++i) {
    w = Find(d, DefaultRootWindow(d), argv[1]);
    if (!w) Pause(25);
  }
  if (!w) return 3;
  Pause(300);  // the window is up; its start-up is over

  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = w;
  close.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &close);
  XFlush(d);

  int bells = 0;
  for (int i = 0; i < 80; ++i) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == bellEvent) ++bells;
    }
    Pause(25);
  }
  std::printf("%d\n", bells);
  XCloseDisplay(d);
  return 0;
}
