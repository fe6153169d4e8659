#!/usr/bin/env python3
"""The real window on files that are not files: a pipe, a device, a huge or sparse file where the
game's preferences, the settings or the preset should be. For each case: the time until the window
shows, whether it keeps answering (a _NET_WM_PING every half second, as a window manager asks),
peak memory, and whether any link, pipe or device in the folders changed.

Usage: xvfb-run -a bench/hostile_files.py KITSMITH_BINARY [SCREENSHOT_FOLDER]
KS_SKIP="word|word" leaves out the cases whose names hold one of the words (an older build that reads
/dev/zero without end would take the machine's memory).
Not a test: it takes a minute and needs a display, xdotool and libX11."""
import ctypes, ctypes.util, os, shutil, stat, subprocess, sys, tempfile, time

tool = os.path.abspath(sys.argv[1])
shots = sys.argv[2] if len(sys.argv) > 2 else None
root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sample = os.path.join(root, "examples", "Tribes2")
PREFS = os.path.join("gamedata", "base", "prefs", "ClientPrefs.cs")
TWIPS = 15  # twips per pixel at 96 dpi, as Xvfb reports


# --- asking the window whether it answers ------------------------------------------------------

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]


class MapRequest(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("parent", ctypes.c_ulong), ("window", ctypes.c_ulong)]


class ConfigureRequest(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("parent", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("above", ctypes.c_ulong), ("detail", ctypes.c_int),
                ("value_mask", ctypes.c_ulong)]


class WindowChanges(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("sibling", ctypes.c_ulong), ("stack_mode", ctypes.c_int)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", ClientMessage), ("xmaprequest", MapRequest),
                ("xconfigurerequest", ConfigureRequest), ("pad", ctypes.c_long * 24)]


x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XConfigureWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.POINTER(WindowChanges)]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("no display: run under xvfb-run -a")
rootwin = x11.XDefaultRootWindow(display)
WM_PROTOCOLS = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
NET_WM_PING = x11.XInternAtom(display, b"_NET_WM_PING", 0)
# The answer goes to the root with the substructure masks; with no window manager running, selecting
# the redirect mask is what receives it. That makes this script the window manager while it asks,
# so whatever the window maps or moves meanwhile is done on its behalf.
NOTIFY, REDIRECT = 1 << 19, 1 << 20


def pass_on(ev):
    if ev.type == 20:  # MapRequest
        x11.XMapWindow(display, ev.xmaprequest.window)
    elif ev.type == 23:  # ConfigureRequest
        r = ev.xconfigurerequest
        ch = WindowChanges(r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail)
        x11.XConfigureWindow(display, r.window, r.value_mask, ctypes.byref(ch))


def answers(window, within=0.5):
    """Sends one ping; true when the window answers within the time."""
    stamp = int(time.monotonic() * 1000) & 0x7FFFFFFF
    ev = XEvent()
    ev.xclient.type = 33  # ClientMessage
    ev.xclient.window = window
    ev.xclient.message_type = WM_PROTOCOLS
    ev.xclient.format = 32
    ev.xclient.l[0] = NET_WM_PING
    ev.xclient.l[1] = stamp
    ev.xclient.l[2] = window
    x11.XSelectInput(display, rootwin, NOTIFY | REDIRECT)
    x11.XSendEvent(display, window, 0, 0, ctypes.byref(ev))
    x11.XFlush(display)
    end = time.monotonic() + within
    answered = False
    while time.monotonic() < end and not answered:
        while x11.XPending(display):
            got = XEvent()
            x11.XNextEvent(display, ctypes.byref(got))
            c = got.xclient
            if got.type == 33 and c.message_type == WM_PROTOCOLS and c.l[0] == NET_WM_PING and c.l[1] == stamp:
                answered = True
            pass_on(got)
        time.sleep(0.01)
    x11.XSelectInput(display, rootwin, 0)
    x11.XSync(display, 0)
    while x11.XPending(display):
        got = XEvent()
        x11.XNextEvent(display, ctypes.byref(got))
        pass_on(got)
    x11.XFlush(display)
    return answered


def visible_window(pid):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], capture_output=True, text=True)
    ids = out.stdout.split()
    return int(ids[0]) if ids else None


# --- the folders --------------------------------------------------------------------------------

def node(path):
    st = os.lstat(path)
    link = os.readlink(path) if stat.S_ISLNK(st.st_mode) else ""
    return (st.st_mode, st.st_ino, st.st_rdev, st.st_mtime_ns, link)


def foreign_nodes(folder):
    """Every link, pipe and device below the folder: what the tool must never change."""
    found = {}
    for base, dirs, files in os.walk(folder):
        for name in dirs + files:
            p = os.path.join(base, name)
            mode = os.lstat(p).st_mode
            if not stat.S_ISREG(mode) and not stat.S_ISDIR(mode):
                found[p] = node(p)
    return found


def settings_bytes(game):
    lines = ["// [QZW]-Kitsmith v1.0", "// x", "//", "// Configfile", "//", "// Do not change anything at all :-)", "//",
             "Lang=E", "Tribes2=" + game + "/"]
    return "".join(l + "\r\n" for l in lines).encode()


def fifo(path):
    if os.path.lexists(path):
        os.remove(path)
    os.mkfifo(path)


def link(path, target):
    if os.path.lexists(path):
        os.remove(path)
    os.symlink(target, path)


def big_name_line(path, size):
    """The sample with its first name line made `size` bytes long: well formed, just huge."""
    with open(path, "rb") as f:
        lines = f.read().split(b"\r\n")
    with open(path, "wb") as out:
        for line in lines:
            if line.startswith(b"$pref::FavNames0 ="):
                out.write(b'$pref::FavNames0 = "')
                chunk = b"A" * (1 << 20)
                left = size
                while left > 0:
                    out.write(chunk[:min(left, len(chunk))])
                    left -= len(chunk)
                out.write(b'";\r\n')
            else:
                out.write(line + b"\r\n")


def button_centre(left, top, width, height):
    return (left + width // 2) // TWIPS, (top + height // 2) // TWIPS


SAVE_PRESET = button_centre(3660, 480, 2355, 375)
LOAD_PRESET = button_centre(6060, 480, 1875, 375)
EXPORT_T2 = button_centre(1800, 540, 1695, 315)

# (name, what to do before start, what to do once the window answers (or None), button to click)
cases = [
    ("sample (for comparison)", lambda w: None, None, None),
    ("ClientPrefs.cs is a FIFO", lambda w: fifo(w["prefs"]), None, None),
    ("ClientPrefs.cs links to /dev/zero", lambda w: link(w["prefs"], "/dev/zero"), None, None),
    ("ClientPrefs.cs is a 2 GiB sparse file", lambda w: os.truncate(w["prefs"], 2 << 30), None, None),
    ("ClientPrefs.cs has a 200 MB name line", lambda w: big_name_line(w["prefs"], 200_000_000), None, None),
    ("kitsmith.dat is a FIFO", lambda w: fifo(w["settings"]), None, None),
    ("preset.dat is a FIFO, LOAD PRESET", lambda w: fifo(w["preset"]), None, LOAD_PRESET),
    ("preset.dat links to a FIFO, SAVE PRESET", lambda w: (fifo(w["pipe"]), link(w["preset"], w["pipe"])), None,
     SAVE_PRESET),
    ("preset.dat links to a device, SAVE PRESET",
     lambda w: (os.mknod(w["device"], 0o644 | stat.S_IFCHR, os.makedev(1, 5)), link(w["preset"], w["device"])), None,
     SAVE_PRESET),
    ("ClientPrefs.cs links to a FIFO, EXPORT T2", lambda w: fifo(w["pipe"]),
     lambda w: link(w["prefs"], w["pipe"]), EXPORT_T2),
]


def run(name, before, after_start, click):
    work = tempfile.mkdtemp(prefix="ks-hostile-")
    program = os.path.join(work, "program")
    game = os.path.join(work, "Tribes2")
    os.makedirs(program)
    os.makedirs(os.path.join(work, "elsewhere"))
    shutil.copytree(sample, game)
    exe = os.path.join(program, "kitsmith")
    shutil.copy(tool, exe)
    w = {"prefs": os.path.join(game, PREFS), "settings": os.path.join(program, "kitsmith.dat"),
         "preset": os.path.join(program, "preset.dat"), "pipe": os.path.join(work, "elsewhere", "pipe"),
         "device": os.path.join(work, "elsewhere", "zero")}
    with open(w["settings"], "wb") as f:
        f.write(settings_bytes(game))
    before(w)
    t0 = time.monotonic()
    proc = subprocess.Popen([exe], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    ended = None  # (status, usage) once the program has ended by itself

    def running():
        nonlocal ended
        if ended is None:
            pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
            if pid:
                ended = (status, usage)
        return ended is None

    window, shown = None, None
    while time.monotonic() - t0 < 40 and running():
        window = visible_window(proc.pid)
        if window:
            shown = time.monotonic() - t0
            break
        time.sleep(0.05)
    pings = []
    if window:
        time.sleep(0.3)
        if after_start:
            after_start(w)
        nodes = foreign_nodes(work)
        if click:
            subprocess.run(["xdotool", "mousemove", "--window", str(window), str(click[0]), str(click[1]),
                            "click", "1"])
        for _ in range(6):
            pings.append(answers(window))
            time.sleep(0.5)
        if shots:
            subprocess.run(["import", "-window", str(window),
                            os.path.join(shots, name.split(",")[0].replace(" ", "_").replace("/", "") + ".png")])
    else:
        nodes = foreign_nodes(work)
    exit_note = ""
    if running():
        proc.kill()
        _, _, usage = os.wait4(proc.pid, 0)
    else:
        usage = ended[1]
        exit_note = f"  ended by itself (status {ended[0]:#x})"
    changed = [p for p, n in nodes.items() if not os.path.lexists(p) or node(p) != n]
    shutil.rmtree(work)
    shown_text = f"{shown:6.2f} s" if shown is not None else "  never"
    answered = f"{sum(pings)}/{len(pings)}" if pings else "-"
    print(f"{name:45s} window {shown_text}  answers {answered:5s}  peak {usage.ru_maxrss / 1024:7.1f} MiB  "
          f"foreign nodes {len(nodes)}, changed {len(changed)}{exit_note}", flush=True)


skip = [w for w in os.environ.get("KS_SKIP", "").split("|") if w]
for case in cases:
    if not any(w in case[0] for w in skip):
        run(*case)
