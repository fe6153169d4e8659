#!/usr/bin/env python3
"""One start of a Windows program under Wine, watched from the X display (startup.sh runs it).

    watch.py SETTLE_SECONDS FOLDER PROGRAM.exe [ARGS...]

Prints "<ms to mapped> <ms to painted> <peak kB> <processor ms>":
  mapped   the program's first top-level window is viewable on the display (what xdotool --onlyvisible
           sees): the window exists, whether or not anything has been drawn into it yet;
  painted  the window's pixels have reached what they show once it has settled: from then on, every
           look at the window differs from the settled picture in under 1 % of the sampled pixels (a
           blinking caret stays under that);
  peak     VmHWM of the Linux process that runs the .exe, read after SETTLE_SECONDS;
  cpu      the processor time that process had used when its window was painted (all its threads,
           user and system, in steps of the kernel's clock tick): less at the mercy of what else the
           machine is doing than the times, though it leaves out the work done for the program by
           the Wine server and the X server.
The window's pixels are read from the root window every few milliseconds with XGetImage (libX11
through ctypes: no package beyond what Wine already brings)."""
import ctypes
import os
import subprocess
import sys
import time

POLL = 0.004  # seconds between looks at the display
STRIDE = 61  # every 61st byte of the window's pixels is compared; prime, so columns do not align
LIMIT = 60.0  # no window after this long is a failure

settle = float(sys.argv[1])
folder, exe, args = sys.argv[2], sys.argv[3], sys.argv[4:]

x = ctypes.cdll.LoadLibrary("libX11.so.6")
c_ulong_p = ctypes.POINTER(ctypes.c_ulong)


class WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class Image(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, c_ulong_p, c_ulong_p,
                         ctypes.POINTER(c_ulong_p), ctypes.POINTER(ctypes.c_uint)]
x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(WindowAttributes)]
x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
                                 ctypes.c_int, ctypes.c_ulong, c_ulong_p, ctypes.POINTER(ctypes.c_int), c_ulong_p,
                                 c_ulong_p, ctypes.POINTER(ctypes.c_void_p)]
x.XGetImage.restype = ctypes.POINTER(Image)
x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                        ctypes.c_ulong, ctypes.c_int]
x.XDestroyImage.argtypes = [ctypes.POINTER(Image)]
x.XFree.argtypes = [ctypes.c_void_p]

display = None
for _ in range(50):  # a display that xvfb-run has only just started may not take connections yet
    display = x.XOpenDisplay(None)
    if display:
        break
    time.sleep(0.1)
if not display:
    sys.exit("watch.py: no X display")
# The pointer rests in the screen's corner, off every window: a window that appears under it would
# show the tooltip of what it lands on half a second later, which is no part of the start.
x.XWarpPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                           ctypes.c_uint, ctypes.c_uint, ctypes.c_int, ctypes.c_int]
x.XWarpPointer(display, 0, x.XDefaultRootWindow(display), 0, 0, 0, 0, 0, 0)
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XSync(display, 0)
# Windows come and go while we look (Wine's own short-lived ones): an error about one is no failure.
ErrorHandler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
ignore_errors = ErrorHandler(lambda _display, _event: 0)
x.XSetErrorHandler(ignore_errors)
root = x.XDefaultRootWindow(display)
pid_atom = x.XInternAtom(display, b"_NET_WM_PID", 0)


def window_pid(window):
    kind, fmt, count, after, data = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
    if x.XGetWindowProperty(display, window, pid_atom, 0, 1, 0, 0, ctypes.byref(kind), ctypes.byref(fmt),
                            ctypes.byref(count), ctypes.byref(after), ctypes.byref(data)) != 0 or not data.value:
        return None
    pid = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[0] if count.value else None
    x.XFree(data)
    return pid


def viewable_window(pid):
    """The viewable top-level window of `pid` as (x, y, width, height), or None."""
    parent, root_out, children, n = ctypes.c_ulong(), ctypes.c_ulong(), c_ulong_p(), ctypes.c_uint()
    if not x.XQueryTree(display, root, ctypes.byref(root_out), ctypes.byref(parent), ctypes.byref(children),
                        ctypes.byref(n)):
        return None
    found = None
    for i in range(n.value):
        attributes = WindowAttributes()
        if not x.XGetWindowAttributes(display, children[i], ctypes.byref(attributes)):
            continue
        # IsViewable; the 1x1 windows Wine maps for itself are not the program's window.
        if attributes.map_state == 2 and attributes.width > 1 and window_pid(children[i]) == pid:
            found = (attributes.x, attributes.y, attributes.width, attributes.height)
    if children:
        x.XFree(children)
    return found


def sample(rect):
    left, top, width, height = rect
    image = x.XGetImage(display, root, left, top, width, height, 0xFFFFFFFF, 2)  # ZPixmap
    if not image:
        return b""
    data = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * image.contents.height)
    x.XDestroyImage(image)
    return data[::STRIDE]


def cpu_ms(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except OSError:
        return 0.0
    return (int(fields[11]) + int(fields[12])) * 1000 / os.sysconf("SC_CLK_TCK")


def state(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except OSError:
        return "Z"


start = time.perf_counter()
process = subprocess.Popen(["wine", os.path.join(folder, exe), *args], cwd=folder, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
rect = None
while rect is None:
    if state(process.pid) == "Z" or process.poll() is not None:
        sys.exit(f"watch.py: {exe} ended without showing a window")
    if time.perf_counter() - start > LIMIT:
        process.kill()
        sys.exit(f"watch.py: {exe} showed no window within a minute")
    rect = viewable_window(process.pid)
    if rect is None:
        time.sleep(POLL)
mapped = time.perf_counter() - start

looks = []
while time.perf_counter() - start < mapped + settle:
    looks.append((time.perf_counter() - start, sample(rect), cpu_ms(process.pid)))
    time.sleep(POLL)
settled = looks[-1][1]


def differs(a, b):
    if a == b:
        return False
    if len(a) != len(b):
        return True
    same = sum(1 for p, q in zip(a, b) if p == q)
    return len(a) - same > len(a) // 100


painted, cpu = looks[-1][0], looks[-1][2]
for t, look, used in reversed(looks):
    if differs(look, settled):
        break
    painted, cpu = t, used

with open(f"/proc/{process.pid}/status") as f:
    peak = next(int(line.split()[1]) for line in f if line.startswith("VmHWM:"))
process.kill()
process.wait()
# Wine's server tidies up after the ended process; the next start should not share the processor with it.
time.sleep(0.5)
print(f"{mapped * 1000:.0f} {painted * 1000:.0f} {peak} {cpu:.0f}")
