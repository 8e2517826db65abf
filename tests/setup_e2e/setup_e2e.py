#!/usr/bin/env python3
"""Installer cases under Wine (setup_e2e.sh makes the fresh prefix).

  product    wine build/win32/dist/Setup.exe as a user runs it, the client it
             starts, then the uninstaller as the Uninstall entry names it
  reinstall  two Setups started together (one installs, the other refuses),
             add a game, install again, uninstall with /S
  failures   a truncated package, a relative install folder, a folder where a
             file goes, a run ended mid-copy
"""
import glob
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from e2e_support import read_text, wait_for  # noqa: E402

BIN = os.environ["ZUVO_BIN"]
PRODUCT = os.environ["ZUVO_PRODUCT"]
ROOT = os.environ.get("ZUVO_ROOT", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
HOST = os.environ.get("ZUVO_HOST_TOOLS", os.path.join(ROOT, "build", "native", "bin"))
ART = os.path.join(os.environ.get("ZUVO_ARTIFACTS", "/tmp"), "setup_e2e")
PREFIX = os.environ["WINEPREFIX"]
HOME = os.environ["HOME"]
DRIVE_C = os.path.join(PREFIX, "drive_c")
# The headless variant: the product's settings without the wizard, so these
# cases drive the direct install (the wizard has its own cases).
DIST_SETUP = os.path.join(os.path.dirname(BIN), "dist", "Setup-headless.exe")
PRODUCT_NAME = "Zuvo盒子"
INSTALL_WIN = "C:\\Program Files\\Zuvo盒子"
INSTALL = os.path.join(DRIVE_C, "Program Files", PRODUCT_NAME)
UNINSTALLER = "卸载Zuvo盒子"
UNINSTALL_KEY = "6B1D5E2A-93C4-4F07-A8E2-5D0C71B3F948"

WORK = tempfile.mkdtemp(prefix="zuvo-setup-e2e.")
EVENTS = os.path.join(WORK, "events.log")
LAUNCHES = os.path.join(WORK, "launch.log")
failures = []
case_name = sys.argv[1]


def log(msg):
    print(msg, flush=True)


def screenshot(name):
    os.makedirs(ART, exist_ok=True)
    subprocess.run(["import", "-window", "root", os.path.join(ART, name)], capture_output=True)


def check(ok, what):
    if ok:
        log("ok: " + what)
    else:
        failures.append(what)
        log("FAIL: " + what)
        screenshot("%s-failure-%d.png" % (case_name, len(failures)))
    return ok


def skip(what):
    """A check this machine cannot set up. CI (CI=true) runs as root on a
    machine that can make every one of them, so there a skip is a failure."""
    if os.environ.get("CI") == "true":
        check(False, "under CI every check runs, but: " + what)
    else:
        log("skip: " + what)


def winpath(unix_path):
    return subprocess.check_output(["winepath", "-w", unix_path], stderr=subprocess.DEVNULL).decode().strip()


def wine_env(**extra):
    env = dict(os.environ)
    env.update({
        "ZUVO_EVENT_LOG": winpath(EVENTS),
        "ZUVO_LAUNCH_LOG": winpath(LAUNCHES),
        "ZUVO_BROWSER_ENGINE": "builtin",
        "ZUVO_PORTAL_URL": "http://127.0.0.1:9/",
    })
    env.update(extra)
    return env




# --- windows -------------------------------------------------------------

def find_windows(name, by="name"):
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--" + by, name], capture_output=True, text=True)
    return [w for w in r.stdout.split() if w]


def answer_box(title, shot, key="Return", seconds=60, by="name"):
    """Waits for a visible window titled `title` (or of that window class),
    screenshots it, presses key."""
    def find(t):
        return find_windows(t, by)
    ids = []
    if not wait_for(lambda: bool(find(title)), seconds):
        return False
    time.sleep(0.8)
    ids = find(title)
    screenshot(shot)
    gone = lambda: not (set(find(title)) & set(ids))
    for attempt in range(3):
        for w in ids[-1:]:
            subprocess.run(["xdotool", "windowactivate", "--sync", w], capture_output=True, timeout=10)
            subprocess.run(["xdotool", "key", "--window", w, key], capture_output=True, timeout=10)
            if wait_for(gone, 3):
                return True
            # Without the focus (another program's window took it) the key is
            # lost: click the box's default button, bottom centre.
            geo = subprocess.run(["xdotool", "getwindowgeometry", "--shell", w], capture_output=True, text=True).stdout
            g = dict(line.split("=", 1) for line in geo.split() if "=" in line)
            if g:
                x, y = int(g["X"]) + int(g["WIDTH"]) // 2, int(g["Y"]) + int(g["HEIGHT"]) - 22
                if key == "Return" and len(find(title)) and "YESNO" not in shot:
                    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], capture_output=True, timeout=10)
            if wait_for(gone, 3):
                return True
    return gone()


# --- prefix state --------------------------------------------------------

def hash_file(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def file_state():
    """Windows path (lower case) -> sha256, "dir", or "link"; the desktop ($HOME) included."""
    users = glob.glob(os.path.join(DRIVE_C, "users", "*", "Desktop"))
    desktop_win = "c:\\users\\%s\\desktop" % os.path.basename(os.path.dirname(users[0])).lower() if users else None
    state = {}
    for base, prefix in ((DRIVE_C, "c:"), (HOME, desktop_win)):
        if not prefix:
            continue
        for dirpath, dirnames, filenames in os.walk(base):
            rel = os.path.relpath(dirpath, base)
            winrel = "" if rel == "." else "\\" + rel.replace("/", "\\")
            for d in dirnames:
                full = os.path.join(dirpath, d)
                state[(prefix + winrel + "\\" + d).lower()] = "link" if os.path.islink(full) else "dir"
            for fn in filenames:
                full = os.path.join(dirpath, fn)
                key = (prefix + winrel + "\\" + fn).lower()
                state[key] = "link" if os.path.islink(full) else hash_file(full)
    return state


def reg_export(key):
    out = os.path.join(WORK, "export.reg")
    if os.path.exists(out):
        os.remove(out)
    subprocess.run(["wine", "reg", "export", key, winpath(out), "/y"], capture_output=True, timeout=120)
    values = {}
    if not os.path.exists(out):
        return values
    raw = open(out, "rb").read()
    text = raw.decode("utf-16") if raw[:2] in (b"\xff\xfe", b"\xfe\xff") else raw.decode("utf-8", "replace")
    current = None
    pending = ""
    for line in text.splitlines():
        if pending:
            line = pending + line.strip()
            pending = ""
        if line.endswith("\\") and "=" in line:
            pending = line[:-1]
            continue
        if line.startswith("[") and line.endswith("]"):
            current = line[1:-1].lower()
            values[current + "|"] = "<key>"
        elif current and "=" in line:
            m = re.match(r'^(@|"((?:[^"\\]|\\.)*)")=(.*)$', line)
            if m:
                name = "@" if m.group(1) == "@" else m.group(2).replace("\\\\", "\\").replace('\\"', '"')
                values[current + "|" + name.lower()] = m.group(3)
    return values


def registry_state():
    state = reg_export("HKLM\\Software")
    state.update(reg_export("HKCU\\Software"))
    return state


def snapshot():
    return {"files": file_state(), "registry": registry_state()}


# Wine's own bookkeeping and temporary files: not the installer's.
FILE_EXCLUSIONS = [
    r"^c:\\users\\[^\\]+\\temp(\\|$)",               # TEMP: setup-time files, the uninstaller's copy
    r"^c:\\users\\[^\\]+\\appdata\\local\\temp(\\|$)",
    r"^c:\\windows\\temp(\\|$)",
    r"^c:\\windows\\system32\\gecko|^c:\\windows\\system32\\mono",
    r"^c:\\users\\[^\\]+\\appdata\\local\\microsoft\\windows\\(inetcache|inetcookies|history|temporary internet files)",
    r"^c:\\users\\[^\\]+\\(appdata\\roaming\\microsoft\\windows\\)?(cookies|recent)(\\|$)",
    r"^c:\\windows\\(inf|logs)\\",
]
REG_EXCLUSIONS = [
    r"^hkey_local_machine\\software\\wine",          # Wine's own settings
    r"^hkey_current_user\\software\\wine",
    r"^hkey_current_user\\software\\microsoft\\windows\\currentversion\\explorer",
    r"^hkey_current_user\\software\\microsoft\\windows\\currentversion\\internet settings",
    r"^hkey_local_machine\\software\\microsoft\\windows\\currentversion\\internet settings",
    r"^hkey_current_user\\software\\microsoft\\windows nt\\currentversion\\windows",
    r"^hkey_local_machine\\software\\microsoft\\cryptography\\rng",
    r"^hkey_local_machine\\software\\microsoft\\windows nt\\currentversion\\perflib",
    r"^hkey_current_user\\software\\zuvo",           # the client's own settings, written as it runs
]


def excluded(key, patterns):
    return any(re.search(p, key) for p in patterns)


def diff(before, after):
    """(added, removed, changed) keys of files and registry, outside the exclusions."""
    out = {}
    for part, patterns in (("files", FILE_EXCLUSIONS), ("registry", REG_EXCLUSIONS)):
        b, a = before[part], after[part]
        out[part] = (
            sorted(k for k in a if k not in b and not excluded(k, patterns)),
            sorted(k for k in b if k not in a and not excluded(k, patterns)),
            sorted(k for k in b if k in a and a[k] != b[k] and b[k] not in ("dir", "<key>") and not excluded(k, patterns)),
        )
    return out


# --- tools ---------------------------------------------------------------

def dump_log(path):
    r = subprocess.run([os.path.join(HOST, "uninstall_log_dump"), path], capture_output=True, text=True)
    return r.returncode, r.stdout.splitlines(), r.stderr


def read_links(*paths):
    r = subprocess.run(["wine", os.path.join(BIN, "lnk_reader.exe")] + [winpath(p) for p in paths],
                       capture_output=True, timeout=60)
    links, current = [], None
    for line in r.stdout.decode("utf-8", "replace").splitlines():
        k, _, v = line.partition("=")
        if k == "path":
            current = {}
            links.append(current)
        if current is not None:
            current[k] = v
    return links


def run_setup(exe, args=(), timeout=300, **env):
    p = subprocess.Popen(["wine", exe] + list(args), env=wine_env(**env), stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    return p


def wait_code(p, seconds):
    """The process's exit code, or None when it had to be killed after the time."""
    try:
        return p.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        p.kill()
        return None


def end_client():
    subprocess.run(["wine", "taskkill", "/F", "/IM", "Zuvo.exe"], capture_output=True, timeout=60)
    wait_for(lambda: not find_windows("^Zuvo盒子$"), 15)


def product_files():
    out = {}
    for dirpath, _, filenames in os.walk(PRODUCT):
        for fn in filenames:
            rel = os.path.relpath(os.path.join(dirpath, fn), PRODUCT)
            out[rel] = hash_file(os.path.join(dirpath, fn))
    return out


def installed_files():
    out, dirs = {}, []
    for dirpath, dirnames, filenames in os.walk(INSTALL):
        for d in dirnames:
            dirs.append(os.path.relpath(os.path.join(dirpath, d), INSTALL))
        for fn in filenames:
            rel = os.path.relpath(os.path.join(dirpath, fn), INSTALL)
            out[rel] = hash_file(os.path.join(dirpath, fn))
    return out, dirs


def reg_value(state, key, name):
    return state.get(key.lower() + "|" + name.lower())


def reg_text(raw):
    """The data of a REG_SZ export line ("..." with escapes) as text."""
    if raw is None or not raw.startswith('"'):
        return raw
    return raw[1:-1].replace('\\"', '"').replace("\\\\", "\\")


def to_win_record(path):
    return path.lower()


# --- cases ---------------------------------------------------------------

def check_installed(before, setup_code):
    check(setup_code == 0, "Setup ended with exit code 0 (got %s)" % setup_code)
    after = snapshot()
    files, dirs = installed_files()
    expected = product_files()
    extra = sorted(set(files) - set(expected) - {UNINSTALLER + ".exe", UNINSTALLER + ".log"})
    missing = sorted(set(expected) - set(files))
    check(not missing, "every product file is installed (missing: %s)" % missing)
    check(not extra, "nothing but the product, the uninstaller and its log (extra: %s)" % extra)
    check(all(files.get(k) == v for k, v in expected.items()), "each installed file equals the product's")
    for d in ("Games", "Jpgs"):
        # The folders hold what the product ships in them (the loader movies) and nothing more.
        shipped = sorted(k.split(os.sep)[-1].lower() for k in expected if k.lower().startswith(d.lower() + os.sep))
        here = os.path.join(INSTALL, d)
        listed = sorted(n.lower() for n in os.listdir(here)) if os.path.isdir(here) else None
        check(listed == shipped, "the %s folder holds only the product's files (got %s, want %s)" % (d, listed, shipped))
    check(os.path.getsize(os.path.join(INSTALL, UNINSTALLER + ".exe")) > 0, "the uninstaller is written")

    reg = after["registry"]
    check(reg_text(reg_value(reg, "HKEY_LOCAL_MACHINE\\Software\\Zuvo", "InstallDir")) == INSTALL_WIN, "InstallDir names the folder")
    run = reg_text(reg_value(reg, "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", "Zuvo"))
    check(run == '"%s\\Zuvo.exe"' % INSTALL_WIN, "the Run value \"Zuvo\" is the quoted client path (got %s)" % run)
    ukey = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + UNINSTALL_KEY
    uexe = INSTALL_WIN + "\\" + UNINSTALLER + ".exe"
    want = {"DisplayIcon": uexe, "DisplayName": "Zuvo盒子3.0", "DisplayVersion": "3.0", "URLInfoAbout": "http://www.zuvo.cn/",
            "Publisher": "Zuvo Game Studio", "UninstallString": '"%s"' % uexe, "Install Dir": INSTALL_WIN}
    for name, value in want.items():
        got = reg_text(reg_value(reg, ukey, name))
        check(got == value, "Uninstall value %s = %s (got %s)" % (name, value, got))

    start_links = glob.glob(os.path.join(DRIVE_C, "users", "*", "**", "Programs", PRODUCT_NAME, "*.lnk"), recursive=True)
    desktop = os.path.join(HOME, PRODUCT_NAME + ".lnk")
    check(os.path.exists(desktop), "the desktop link is made")
    names = sorted(os.path.basename(p) for p in start_links)
    check(names == sorted([PRODUCT_NAME + ".lnk", UNINSTALLER + ".lnk"]), "the Start-menu links (got %s)" % names)
    links = read_links(desktop, *sorted(start_links))
    targets = {os.path.basename(l["path"].replace("\\", "/")): l for l in links}
    client = INSTALL_WIN + "\\Zuvo.exe"
    for name in (PRODUCT_NAME + ".lnk",):
        l = targets.get(name, {})
        check(l.get("target", "").lower() == client.lower() and l.get("workdir", "").lower() == INSTALL_WIN.lower(),
              "%s points at the installed client, working in its folder (%s)" % (name, l))
    l = targets.get(UNINSTALLER + ".lnk", {})
    check(l.get("target", "").lower() == uexe.lower(), "the uninstaller's link points at it (%s)" % l)

    code, lines, err = dump_log(os.path.join(INSTALL, UNINSTALLER + ".log"))
    check(code == 0, "the log decodes (%s)" % err.strip())
    check("product " + PRODUCT_NAME in lines and "key " + UNINSTALL_KEY in lines, "the log header names product and key")
    recorded = set()
    for line in lines:
        if line.startswith(("file ", "folder ")):
            recorded.add(line.split(" ", 2 if line.startswith("file ") else 1)[-1].lower())
    reg_recorded = set()
    for line in lines:
        if line.startswith("reg "):
            key, _, value = line[4:].partition("|")
            parts = key.split("\\")[1:]
            reg_recorded.add(("\\".join(parts)).lower() + "|" + value.lower())
    changes = diff(before, after)
    allowed = {(INSTALL_WIN + "\\" + UNINSTALLER + ".exe").lower(), (INSTALL_WIN + "\\" + UNINSTALLER + ".log").lower()}
    unknown = [k for k in changes["files"][0] if k not in recorded and k not in allowed]
    check(not unknown, "every new file or folder is in the log or is the uninstaller (unknown: %s)" % unknown[:10])
    # A new key shows as "<key>|"; a key-only record names exactly that.
    unknown_reg = [k for k in changes["registry"][0] if not k.startswith(ukey.lower()) and k not in reg_recorded]
    check(not unknown_reg, "every new registry value is in the log or the Uninstall entry (unknown: %s)" % unknown_reg[:10])
    return after, lines


def run_uninstaller(silent=False, client_running=False):
    uexe = os.path.join(INSTALL, UNINSTALLER + ".exe")
    p = subprocess.Popen(["wine", uexe] + (["/S"] if silent else []), env=wine_env(), stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    if client_running:
        # The client's window has the product's name too: the uninstaller's
        # boxes are found by their program (Wine's window class).
        boxes = "_uninstall\\.exe$"
        check(answer_box(boxes, "uninstall-confirm.png", by="class"), "the uninstaller asks for confirmation")
        check(wait_for(lambda: "box 以下程序正在运行" in read_text(EVENTS), 60), "the uninstaller asks to close the client")
        files_before, _ = installed_files()
        time.sleep(1)
        check(installed_files()[0] == files_before, "nothing is deleted while it waits")
        subprocess.run(["wine", "taskkill", "/F", "/IM", "Zuvo.exe"], capture_output=True, timeout=60)
        check(answer_box(boxes, "uninstall-running.png", by="class"), "retry once the client is closed")
        check(answer_box(boxes, "uninstall-done.png", by="class"), "the uninstaller's closing message")
    elif not silent:
        check(answer_box("^" + PRODUCT_NAME + "$", "uninstall-confirm.png"), "the uninstaller asks for confirmation")
        check(answer_box("^" + PRODUCT_NAME + "$", "uninstall-done.png"), "the uninstaller's closing message")
    try:
        return p.wait(timeout=180)
    except subprocess.TimeoutExpired:
        p.kill()
        return None


def check_uninstalled(before, log_lines, user_files):
    after = snapshot()
    left = []
    for line in log_lines:
        if line.startswith(("file ", "folder ")):
            path = line.split(" ", 2)[-1] if line.startswith("file ") else line.split(" ", 1)[1]
            if path.lower() in [u.lower() for u in user_files] or path.lower() in (INSTALL_WIN.lower(), (INSTALL_WIN + "\\Games").lower()):
                continue
            unix = subprocess.check_output(["winepath", "-u", path], stderr=subprocess.DEVNULL).decode().strip()
            if os.path.exists(unix):
                left.append(path)
    check(not left, "every recorded file and folder is gone (left: %s)" % left[:10])
    for u in user_files:
        unix = subprocess.check_output(["winepath", "-u", u], stderr=subprocess.DEVNULL).decode().strip()
        check(os.path.isfile(unix), "the user's file stays: " + u)
    changes = diff(before, after)
    added, removed, changed = changes["files"]
    keep = {u.lower() for u in user_files} | {INSTALL_WIN.lower(), (INSTALL_WIN + "\\games").lower()}
    leftover = [k for k in added if k not in keep]
    check(not leftover, "nothing else is left behind (%s)" % leftover[:10])
    check(not removed and not changed, "every file of the snapshot is unchanged (removed %s, changed %s)" % (removed[:5], changed[:5]))
    added, removed, changed = changes["registry"]
    check(not added, "no registry value is left (%s)" % added[:10])
    check(not removed and not changed, "every value of the snapshot is unchanged (removed %s, changed %s)" % (removed[:5], changed[:5]))


def case_product():
    before = snapshot()
    p = run_setup(DIST_SETUP)  # no argument, as a user starts it: the elevation path
    try:
        code = p.wait(timeout=300)
    except subprocess.TimeoutExpired:
        p.kill()
        code = None
    launches = read_text(LAUNCHES)
    check('runas "' in launches and " -1" in launches, "Setup started its elevated copy with -1")
    temp_now = file_state()
    left_in_temp = [k for k in temp_now if k not in before["files"] and re.search(r"\\temp\\", k)
                    and re.search(r"[0-9a-f]{8}-[0-9a-f]{4}-", k)]
    check(not left_in_temp, "Setup left none of its TEMP files or folders (%s)" % left_in_temp[:5])
    after, lines = check_installed(before, code)
    check(wait_for(lambda: re.search(r"^ready$", read_text(EVENTS), re.M), 60), "the finish action started the client (ready)")
    check(("open " + INSTALL_WIN + "\\Zuvo.exe") in read_text(LAUNCHES), "it was opened from the install folder")
    time.sleep(2)
    screenshot("product-client-started.png")
    end_client()

    # The Desktop link starts the client as a user starts it, by the
    # Desktop's own path (Wine's shell does not resolve links by the Z: path
    # of $HOME, which Desktop links to).
    readies = len(re.findall(r"^ready$", read_text(EVENTS), re.M))
    desktops = [d for d in glob.glob(os.path.join(DRIVE_C, "users", "*", "Desktop")) if os.path.islink(d)]
    user = os.path.basename(os.path.dirname(desktops[0]))
    subprocess.run(["wine", "start", "C:\\users\\%s\\Desktop\\%s.lnk" % (user, PRODUCT_NAME)], env=wine_env(),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    started = lambda: len(re.findall(r"^ready$", read_text(EVENTS), re.M)) > readies
    if not check(wait_for(started, 60), "the Desktop link started the client (ready)"):
        subprocess.Popen(["wine", os.path.join(INSTALL, "Zuvo.exe")], env=wine_env(), stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
        check(wait_for(started, 60), "the client started from its file (ready)")

    # While the client runs, the uninstaller deletes nothing and names it.
    files_before, _ = installed_files()
    start = len(read_text(EVENTS))
    p = subprocess.run(["wine", os.path.join(INSTALL, UNINSTALLER + ".exe"), "/S"], env=wine_env(), capture_output=True,
                       timeout=180)
    events = read_text(EVENTS)[start:]
    check(p.returncode == 4, "with the client running the silent uninstall ends with 4 (got %s)" % p.returncode)
    check(("running " + INSTALL_WIN + "\\Zuvo.exe") in events, "the event log names the running client (%s)" % events.strip()[-300:])
    check(installed_files()[0] == files_before, "nothing is deleted while the client runs")
    check(reg_text(reg_value(registry_state(), "HKEY_LOCAL_MACHINE\\Software\\Zuvo", "InstallDir")) == INSTALL_WIN,
          "the registry values stay while the client runs")

    user_files = [INSTALL_WIN + "\\我的笔记.txt", INSTALL_WIN + "\\Games\\mygame.swf"]
    for u in user_files:
        unix = subprocess.check_output(["winepath", "-u", u]).decode().strip()
        with open(unix, "w") as f:
            f.write("the user's own file\n")
    uninstall = reg_text(reg_value(after["registry"], "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + UNINSTALL_KEY, "UninstallString"))
    check(uninstall == '"%s\\%s.exe"' % (INSTALL_WIN, UNINSTALLER), "UninstallString is the quoted uninstaller")
    # The uninstaller with its boxes, the client still running: it asks to
    # close it and goes on once it is closed.
    start = len(read_text(EVENTS))
    code = run_uninstaller(client_running=True)
    check(code == 0, "the uninstaller ended with 0 (got %s)" % code)
    wait_for(lambda: not find_windows("^" + PRODUCT_NAME + "$"), 15)
    # The game list stays with the user's games and the closing message says so.
    catalogue = INSTALL_WIN + "\\npGameData.DLL"
    check(catalogue in read_text(EVENTS)[start:], "the closing message names the kept game list")
    check_uninstalled(before, lines, user_files + [catalogue])


# --- fixture packages ----------------------------------------------------

FIXTURE_NAME = "Zuvo测试"
FIXTURE_DIR_WIN = "C:\\Program Files\\Zuvo测试"
FIXTURE_DIR = os.path.join(DRIVE_C, "Program Files", FIXTURE_NAME)
FIXTURE_KEY = "2C7E9A41-5B3D-4E8F-9A60-1D2E3F405162"


# The test build of the stub reads the engine's test hooks (the kill after N
# files, the wait limit) from the environment; the shipped stub does not.
TEST_STUB = "setup_stub_test.exe"


def pack_fixture(name, install_path="%PROGRAMFILES%\\%产品名称%", pages="", shape="appended", coding="zlib",
                 stub="setup_stub.exe"):
    """Packs tests/setup_e2e/fixture into WORK/<name>; returns the Setup path."""
    src = os.path.join(WORK, name + "-src")
    shutil.copytree(os.path.join(ROOT, "tests", "setup_e2e", "fixture"), src)
    with open(os.path.join(src, "files", "big.bin"), "wb") as f:
        f.write(bytes((i * 7919) % 251 for i in range(600000)))
    text = open(os.path.join(src, "manifest.in"), encoding="utf-8").read()
    text = text.replace("@INSTALL_PATH@", install_path).replace("@PAGES@", pages).replace("@BIN@", BIN)
    with open(os.path.join(src, "manifest.txt"), "w", encoding="utf-8") as f:
        f.write(text)
    out = os.path.join(WORK, name)
    args = [os.path.join(HOST, "zuvo_pack"), os.path.join(src, "manifest.txt"), "--shape", shape, "--coding", "zlib",
            "--stub", os.path.join(BIN, stub), "--block-size", "16384"]
    args[args.index("zlib")] = coding
    if coding == "codec":
        args += ["--codec-dll", os.path.join(BIN, "kelzip.dll")]
    if shape == "volumes":
        args += ["--out", out, "--volume-size", "200000"]
        exe = os.path.join(out, "Setup.exe")
    else:
        exe = out + ".exe"
        args += ["--out", exe]
    r = subprocess.run(args, capture_output=True, text=True)
    if r.returncode != 0:
        raise RuntimeError("packing %s failed: %s %s" % (name, r.stdout, r.stderr))
    return exe


def run_and_answer(exe, args, boxes, shot_prefix, env=None, timeout=180):
    """Runs exe, answering each message box (window titles matching a regex)
    in turn with a screenshot; returns (exit code, boxes answered)."""
    p = subprocess.Popen(["wine", exe] + list(args), env=env or wine_env(ZUVO_LAUNCH_DRY_RUN="1"),
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    answered = 0
    for i, title in enumerate(boxes):
        if answer_box(title, "%s-%d.png" % (shot_prefix, i + 1), seconds=60):
            answered += 1
    try:
        code = p.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        p.kill()
        code = None
    return code, answered


def finish_records():
    text = read_text(LAUNCHES)
    return [l for l in text.splitlines() if l.startswith(("open ", "weblink ", "reboot", "startpage "))]


def uninstall_key_exists(key):
    return any(k.startswith(("hkey_local_machine\\software\\microsoft\\windows\\currentversion\\uninstall\\" + key).lower())
               for k in reg_export("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"))


def program_files_names():
    return sorted(os.listdir(os.path.join(DRIVE_C, "Program Files")))


def case_failures():
    errors = "^(Setup|" + FIXTURE_NAME + ")$"
    baseline = program_files_names()

    # A truncated package installs nothing.
    exe = pack_fixture("truncated")
    size = os.path.getsize(exe)
    with open(exe, "r+b") as f:
        f.truncate(size - 5000)
    open(LAUNCHES, "w").close()
    code, boxes = run_and_answer(exe, ["-1"], [errors], "failure-truncated")
    check(boxes == 1, "a truncated package shows its message")
    check(code == 2, "a truncated package ends with 2 (got %s)" % code)
    check(program_files_names() == baseline, "a truncated package installs nothing")
    check(not finish_records(), "no finish step after a truncated package")

    # A relative install folder creates nothing.
    exe = pack_fixture("relative", install_path="Zuvo测试")
    code, boxes = run_and_answer(exe, ["-1"], [errors], "failure-relative-folder")
    check(boxes == 1 and code == 4, "a relative install folder is refused with a message and 4 (got %s)" % code)
    check(program_files_names() == baseline, "a relative install folder creates nothing")
    check(not finish_records(), "no finish step after a refused folder")

    # The folder the registry search finds (InstallDir) gets the wizard's
    # checks too, before anything is made: a device name, a path too long.
    search = ("%PROGRAMFILES%\\%产品名称%\n自动定位默认安装路径 = HKEY_LOCAL_MACHINE\\SOFTWARE\\ZuvoFixtureDir | Path "
              "| 0 | 0 | | 0 | | 0")
    exe = pack_fixture("searched", install_path=search)
    for name, folder, text in (("device name", "C:\\Program Files\\aux\\Zuvo测试", "安装文件夹中含有不允许的字符或设备名称"),
                               ("too long", "C:\\Program Files\\" + "长" * 240, "安装文件夹的路径太长")):
        subprocess.run(["wine", "reg", "add", "HKLM\\SOFTWARE\\ZuvoFixtureDir", "/v", "Path", "/d", folder, "/f"],
                       capture_output=True, timeout=60)
        open(EVENTS, "w").close()
        before = snapshot()
        code, boxes = run_and_answer(exe, ["-1"], [errors], "failure-searched-" + name.replace(" ", "-"))
        check(boxes == 1 and code == 4, "a searched folder with a %s is refused with a message and 4 (got %s)" % (name, code))
        changes = diff(before, snapshot())
        check(not any(changes["files"]) and not any(changes["registry"]),
              "a searched folder with a %s creates nothing (%s)" % (name, changes))
        check(any(text in e for e in error_events()), "the refusal says why (%s): %s" % (name, error_events()))
    subprocess.run(["wine", "reg", "delete", "HKLM\\SOFTWARE\\ZuvoFixtureDir", "/f"], capture_output=True, timeout=60)

    # A folder where a file goes: the log and the uninstaller clean up.
    # The user's own e.txt, named like a later payload file, stands there
    # before the run: the run never reaches it, so the uninstaller keeps it.
    exe = pack_fixture("blocked")
    os.makedirs(os.path.join(FIXTURE_DIR, "b.txt"))
    users_file = put_users_file("e.txt")
    code, boxes = run_and_answer(exe, ["-1"], [errors], "failure-folder-in-the-way")
    check(boxes == 1 and code == 4, "a folder in the way fails the install with a message and 4 (got %s)" % code)
    check(not finish_records(), "no finish step after a failed copy")
    check(not uninstall_key_exists(FIXTURE_KEY), "no Uninstall entry after a failed install")
    shown = error_events()
    check(any("安装程序无法完成安装" in e and UNINSTALLER_OF_FIXTURE in e for e in shown),
          "the message, in Chinese, names the uninstaller that removes what is left (%s)" % shown)
    check_cleanup_by_uninstaller("blocked", keep=[os.path.join(FIXTURE_DIR, "b.txt"), users_file])
    check_users_file("blocked", users_file)
    shutil.rmtree(FIXTURE_DIR, ignore_errors=True)

    # Setup ended abruptly after the third file.
    exe = pack_fixture("killed", stub=TEST_STUB)
    users_file = put_users_file("e.txt")
    code, boxes = run_and_answer(exe, ["-1"], [], "failure-killed",
                                 env=wine_env(ZUVO_LAUNCH_DRY_RUN="1", ZUVO_SETUP_TEST_KILL_AFTER="3"))
    check(code not in (0, None), "the killed run ends non-zero (got %s)" % code)
    check(not finish_records(), "no finish step after a killed run")
    check(not uninstall_key_exists(FIXTURE_KEY), "no Uninstall entry after a killed run")
    check(os.path.exists(os.path.join(FIXTURE_DIR, "b.txt")) and not os.path.exists(os.path.join(FIXTURE_DIR, "d.txt")),
          "the run ended after the third file")
    check_cleanup_by_uninstaller("killed", keep=[users_file])
    check_users_file("killed", users_file)
    shutil.rmtree(FIXTURE_DIR, ignore_errors=True)
    check(program_files_names() == baseline, "nothing of the fixture is left in Program Files")

    # The shipped stub holds no kill switch: the same environment installs whole.
    exe = pack_fixture("not-killed")
    code, _ = run_and_answer(exe, ["-1"], [], "failure-not-killed",
                             env=wine_env(ZUVO_LAUNCH_DRY_RUN="1", ZUVO_SETUP_TEST_KILL_AFTER="3"))
    check(code == 0 and os.path.exists(os.path.join(FIXTURE_DIR, "e.txt")),
          "the shipped stub ignores ZUVO_SETUP_TEST_KILL_AFTER (exit %s)" % code)
    p = subprocess.run(["wine", os.path.join(FIXTURE_DIR, "卸载" + FIXTURE_NAME + ".exe"), "/S"], env=wine_env(),
                       capture_output=True, timeout=180)
    shutil.rmtree(FIXTURE_DIR, ignore_errors=True)

    # A byte changed in a late file's data: found before anything is made.
    exe = pack_fixture("damaged-payload", coding="codec")
    damaged = damage_last_file(exe)
    open(LAUNCHES, "w").close()
    before = snapshot()
    code, boxes = run_and_answer(exe, ["-1"], [errors], "failure-damaged-payload")
    check(boxes == 1 and code == 2, "a damaged payload ends with a message and 2 (got %s)" % code)
    changes = diff(before, snapshot())
    check(not any(changes["files"]), "a damaged payload leaves the files as they were (%s)" % (changes["files"],))
    check(not any(changes["registry"]), "a damaged payload leaves the registry as it was (%s)" % (changes["registry"],))
    check(not finish_records(), "no finish step after a damaged payload")
    shown = error_events()
    check(any("安装包已损坏" in e and "没有安装任何内容" in e for e in shown),
          "the message says, in Chinese, that the package is damaged and nothing was installed (%s)" % shown)
    check(("a compressed block of file %d is corrupt" % damaged) in read_text(EVENTS),
          "the check before the install found the damaged file %d" % damaged)

    # The same with the product's own headless Setup: nothing of it on disk.
    product = os.path.join(WORK, "Setup-headless.exe")
    shutil.copy(DIST_SETUP, product)
    damaged = damage_last_file(product)
    open(EVENTS, "w").close()
    before = snapshot()
    code, boxes = run_and_answer(product, ["-1"], ["^(Setup|" + PRODUCT_NAME + ")$"], "failure-damaged-product")
    check(boxes == 1 and code == 2, "the damaged product ends with a message and 2 (got %s)" % code)
    changes = diff(before, snapshot())
    check(not any(changes["files"]) and not any(changes["registry"]),
          "the damaged product leaves files and registry as they were (%s)" % (changes,))
    check(not os.path.exists(INSTALL), "no install folder of the damaged product")
    check(("a compressed block of file %d is corrupt" % damaged) in read_text(EVENTS),
          "the check before the install found the damaged file %d (%s)" % (damaged, error_events()))

    # A damaged log deletes nothing.
    exe = pack_fixture("damaged-log")
    code, _ = run_and_answer(exe, ["-1"], [], "damaged-log")
    check(code == 0, "the fixture installs (exit %s)" % code)
    log_path = os.path.join(FIXTURE_DIR, "卸载" + FIXTURE_NAME + ".log")
    with open(log_path, "r+b") as f:
        f.truncate(600)
    before = sorted(os.listdir(FIXTURE_DIR))
    p = subprocess.run(["wine", os.path.join(FIXTURE_DIR, "卸载" + FIXTURE_NAME + ".exe"), "/S"], env=wine_env(),
                       capture_output=True, timeout=180)
    check(p.returncode == 2, "the uninstaller refuses a damaged log with 2 (got %s)" % p.returncode)
    check(sorted(os.listdir(FIXTURE_DIR)) == before, "a damaged log deletes nothing")


UNINSTALLER_OF_FIXTURE = FIXTURE_DIR_WIN + "\\卸载" + FIXTURE_NAME + ".exe"


def put_users_file(name):
    """A file of the user's in the fixture's folder, named like a payload file."""
    os.makedirs(FIXTURE_DIR, exist_ok=True)
    path = os.path.join(FIXTURE_DIR, name)
    with open(path, "w") as f:
        f.write("the user's own %s\n" % name)
    return path


def check_users_file(what, path):
    name = os.path.basename(path)
    check(os.path.isfile(path) and open(path).read() == "the user's own %s\n" % name,
          "%s: the user's %s is kept as it was" % (what, name))


def error_events():
    return [l for l in read_text(EVENTS).splitlines() if l.startswith("setup: error")]


def damage_last_file(exe):
    """XORs bytes in the middle of the chunk that lies last in an appended
    payload (a late installed file's data)."""
    import struct
    import zlib
    data = bytearray(open(exe, "rb").read())
    words = struct.unpack("<24I", bytes(data[-96:]))
    index = zlib.decompress(bytes(data[words[19]:words[19] + words[20]]))
    records = [struct.unpack_from("<5I", index, words[4] + 20 * n) for n in range(words[3])]
    file_id, _, _, offset, length = max(records, key=lambda r: r[3])
    for i in range(offset + length // 2, offset + length // 2 + 4):
        data[i] ^= 0x5A
    open(exe, "wb").write(bytes(data))
    return file_id


def check_cleanup_by_uninstaller(what, keep=()):
    uexe = os.path.join(FIXTURE_DIR, "卸载" + FIXTURE_NAME + ".exe")
    log_path = os.path.join(FIXTURE_DIR, "卸载" + FIXTURE_NAME + ".log")
    check(os.path.exists(uexe) and os.path.exists(log_path), "%s: the uninstaller and its log are there" % what)
    code, lines, err = dump_log(log_path)
    check(code == 0 and any(l.startswith("file ") for l in lines), "%s: the write-ahead log names the files" % what)
    # What the failed run made: each copied file is in its log, for the uninstaller.
    recorded = {l.split(" ", 2)[-1].lower() for l in lines if l.startswith("file ")}
    made = []
    for dirpath, dirnames, filenames in os.walk(FIXTURE_DIR):
        for fn in filenames:
            full = os.path.join(dirpath, fn)
            if full in keep or any(full.startswith(k + os.sep) for k in keep) or full in (uexe, log_path):
                continue
            made.append(full)
    check(bool(made), "%s: the failed run copied files before it ended" % what)
    unlogged = [m for m in made if (FIXTURE_DIR_WIN + "\\" + os.path.relpath(m, FIXTURE_DIR).replace("/", "\\")).lower()
                not in recorded]
    check(not unlogged, "%s: the log names every file the run copied (not: %s)" % (what, unlogged))
    p = subprocess.run(["wine", uexe, "/S"], env=wine_env(), capture_output=True, timeout=180)
    check(p.returncode == 0, "%s: the uninstaller ends with 0 (got %s)" % (what, p.returncode))
    left = []
    for dirpath, dirnames, filenames in os.walk(FIXTURE_DIR) if os.path.exists(FIXTURE_DIR) else []:
        for fn in filenames + dirnames:
            full = os.path.join(dirpath, fn)
            if full not in keep and not any(full.startswith(k + os.sep) for k in keep):
                left.append(full)
    check(not left, "%s: the uninstaller removed what was copied (left %s)" % (what, left[:5]))


def case_reinstall():
    # Two Setups of the product started together: one installs, the other
    # says that one runs and ends with 6, having made nothing.
    start = len(read_text(EVENTS))
    pair = [run_setup(DIST_SETUP, ["-1"]) for _ in range(2)]
    refusal = "[Ss]etup-headless\\.exe$"
    check(answer_box(refusal, "reinstall-two-setups.png", by="class", seconds=120), "the second Setup's message is answered")
    codes = [wait_code(p, 300) for p in pair]
    end_client()
    events = read_text(EVENTS)[start:]
    check(sorted(codes, key=str) == [0, 6], "two Setups at once: one installs (0), the other refuses (6) (got %s)" % codes)
    check("另一个安装程序正在运行" in events, "the refusal says that another Setup runs (%s)" % error_events())
    check(events.count("setup: installed") == 1 and "setup: install failed" not in events,
          "exactly one install ran, and it did not fail (%s)" % error_events())
    catalogue = os.path.join(INSTALL, "npGameData.DLL")
    r = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "seed_catalogue", "seed_catalogue.py"), "--product",
                        INSTALL, "--count", "1", "--no-thumbs"], capture_output=True, text=True)
    check(r.returncode == 0, "a game is added to the catalogue (%s)" % r.stderr.strip())
    with_game = hash_file(catalogue)
    check(with_game != hash_file(os.path.join(PRODUCT, "npGameData.DLL")), "the catalogue now differs from the product's")
    open(LAUNCHES, "w").close()
    p = run_setup(DIST_SETUP, ["-1"])
    check(p.wait(timeout=300) == 0, "the second install succeeds")
    end_client()
    check(hash_file(catalogue) == with_game, "the reinstall kept the user's game library")
    launches = read_text(LAUNCHES).splitlines()
    ocx = INSTALL_WIN + "\\TarnelRada.ocx"
    unreg = 'regsvr32.exe /s /u "%s"' % ocx
    reg = 'regsvr32.exe /s "%s"' % ocx
    check(unreg in launches and reg in launches and launches.index(unreg) < launches.index(reg),
          "the old control was unregistered before its overwrite, registered after (%s)" % launches[:6])
    code, lines, _ = dump_log(os.path.join(INSTALL, UNINSTALLER + ".log"))
    # Started in the install folder, as its Start-menu link starts it.
    p = subprocess.run(["wine", os.path.join(INSTALL, UNINSTALLER + ".exe"), "/S"], env=wine_env(), capture_output=True,
                       timeout=180, cwd=INSTALL)
    check(p.returncode == 0, "the silent uninstall ends with 0 (got %s)" % p.returncode)
    left = []
    for line in lines:
        if line.startswith(("file ", "folder ")):
            path = line.split(" ", 2)[-1] if line.startswith("file ") else line.split(" ", 1)[1]
            unix = subprocess.check_output(["winepath", "-u", path], stderr=subprocess.DEVNULL).decode().strip()
            if os.path.exists(unix):
                left.append(path)
    check(not left, "everything recorded is gone (left %s)" % left[:5])
    remaining = [os.path.relpath(os.path.join(d, f), INSTALL) for d, ds, fs in os.walk(INSTALL) for f in fs + ds]
    check(not os.path.exists(INSTALL), "the install folder is gone (holds %s)" % remaining[:5])
    check(not uninstall_key_exists(UNINSTALL_KEY), "the Uninstall entry is gone")


def case_volumes():
    temp = glob.glob(os.path.join(DRIVE_C, "users", "*", "Temp"))[0]
    media = pack_fixture("media", shape="volumes", coding="stored")
    check(os.path.exists(os.path.join(os.path.dirname(media), "Data", "_0003.dat")), "the fixture spans three volumes or more")
    open(LAUNCHES, "w").close()
    code, _ = run_and_answer(media, [], [], "volumes")
    check(code == 0, "Setup from the media folder installs (exit %s)" % code)
    launches = read_text(LAUNCHES)
    check(re.search(r'runas "C:\\users\\[^\\]+\\Temp\\Setup\.exe"', launches) is not None,
          "the copy in TEMP was started (%s)" % launches.splitlines()[:4])
    check(os.path.exists(os.path.join(FIXTURE_DIR, "数据", "big.bin")) and
          open(os.path.join(FIXTURE_DIR, "数据", "big.bin"), "rb").read() ==
          open(os.path.join(WORK, "media-src", "files", "big.bin"), "rb").read(),
          "the file spanning the volumes is installed whole")
    check(not os.path.exists(os.path.join(temp, "Setup.exe.bpt")), "the .bpt note is gone at the end")
    check(uninstall_key_exists(FIXTURE_KEY), "the Uninstall entry is written")
    p = subprocess.run(["wine", os.path.join(FIXTURE_DIR, "卸载" + FIXTURE_NAME + ".exe"), "/S"], env=wine_env(),
                       capture_output=True, timeout=180)
    check(p.returncode == 0 and not os.path.exists(FIXTURE_DIR) and not uninstall_key_exists(FIXTURE_KEY),
          "the uninstaller removes the volume install")

    # A missing volume: three prompts, exit 3, no finish step, no entry.
    os.remove(os.path.join(os.path.dirname(media), "Data", "_0002.dat"))
    open(LAUNCHES, "w").close()
    prompt = "^" + FIXTURE_NAME + "$"
    code, prompts = run_and_answer(media, [], [prompt, prompt, prompt], "volumes-prompt")
    check(prompts == 3, "three prompts for the missing volume (saw %d)" % prompts)
    check(code == 3, "a missing volume ends with 3 (got %s)" % code)
    check(not finish_records(), "no finish step after a missing volume")
    check(not uninstall_key_exists(FIXTURE_KEY), "no Uninstall entry after a missing volume")
    check(not os.path.exists(os.path.join(temp, "Setup.exe.bpt")), "the .bpt note is gone after the abort")
    check_cleanup_by_uninstaller("missing volume")


ACTIONS_NAME = "Zuvo动作"
ACTIONS_DIR_WIN = "C:\\Program Files\\Zuvo动作"
ACTIONS_DIR = os.path.join(DRIVE_C, "Program Files", ACTIONS_NAME)
ACTIONS_KEY = "3E8F0B52-6C4D-4F90-8B71-2E3F40516273"


def pack_actions():
    src = os.path.join(WORK, "actions-src")
    os.makedirs(os.path.join(src, "files"))
    os.makedirs(os.path.join(src, "pkg"))
    marker = os.path.join(BIN, "setup_marker.exe")
    for name in ("files/marker.exe", "files/runme.exe", "pkg/before.exe", "pkg/after.exe", "pkg/skipped.exe"):
        shutil.copy(marker, os.path.join(src, name))
    shutil.copy(os.path.join(BIN, "setup_marker_dll.dll"), os.path.join(src, "files", "marker.dll"))
    for name in ("readonly.txt", "hidden.txt", "xp-only.txt", "readme.txt"):
        with open(os.path.join(src, "files", name), "w") as f:
            f.write(name + "\n")
    reg = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\ZuvoImported]\r\n\"V\"=\"imported\"\r\n"
    with open(os.path.join(src, "files", "import.reg"), "wb") as f:
        f.write(b"\xff\xfe" + reg.encode("utf-16-le"))
    text = open(os.path.join(ROOT, "tests", "setup_e2e", "actions", "manifest.in"), encoding="utf-8").read()
    with open(os.path.join(src, "manifest.txt"), "w", encoding="utf-8") as f:
        f.write(text.replace("@BIN@", BIN))
    exe = os.path.join(WORK, "actions.exe")
    r = subprocess.run([os.path.join(HOST, "zuvo_pack"), os.path.join(src, "manifest.txt"), "--shape", "appended",
                        "--stub", os.path.join(BIN, TEST_STUB), "--out", exe], capture_output=True, text=True)
    if r.returncode != 0:
        raise RuntimeError("packing the action fixture failed: %s %s" % (r.stdout, r.stderr))
    return exe


def attributes(win_path):
    r = subprocess.run(["wine", "cmd", "/c", "attrib", win_path], capture_output=True, timeout=60)
    out = r.stdout.decode("utf-8", "replace")
    return out[:out.find(":\\") - 1] if ":\\" in out else out


def case_every_action():
    markers = os.path.join(WORK, "markers.log")
    exe = pack_actions()
    open(LAUNCHES, "w").close()
    title = "^" + ACTIONS_NAME + "$"
    # The phase-1 component runs for 4 s, past the 1 s limit the test build
    # sets for the programs waited for apart from components.
    code, boxes = run_and_answer(exe, ["-1"], [title, title], "every-action-message",
                                 env=wine_env(ZUVO_LAUNCH_DRY_RUN="1", ZUVO_MARKER_LOG=winpath(markers),
                                              ZUVO_MARKER_SLEEP="after.exe:4000", ZUVO_SETUP_TEST_WAIT_LIMIT_MS="1000"))
    check(code == 0, "the install succeeds (exit %s)" % code)
    check(boxes == 2, "the start and finish messages were shown and answered (%d)" % boxes)
    d = ACTIONS_DIR_WIN
    ran = [l.strip() for l in read_text(markers).splitlines()]
    log("markers: %s" % ran)
    # The components and the helper programs Setup waits for run without a
    # console window over the wizard; the files the script asks to run
    # (runme.exe, the finish step) are shown as the user starts them.
    waited = [l for l in ran if l.split(" ")[0] in ("before.exe", "after.exe") or l.startswith("marker.exe -Install")]
    check(len(waited) >= 3 and not [l for l in waited if "[console window]" in l],
          "components and helpers got no console window of their own (%s)" % waited)
    ran = [l.replace(" [console window]", "") for l in ran]
    launch_lines = read_text(LAUNCHES).splitlines()
    ended = launch_lines.index("marker ended: after.exe") if "marker ended: after.exe" in launch_lines else None
    first_finish = next((i for i, l in enumerate(launch_lines) if l.startswith(("open ", "weblink ", "reboot", "startpage "))),
                        len(launch_lines))
    check(ended is not None and ended < first_finish,
          "the slow component was waited for to its end before any finish step (%s)" % launch_lines)
    where = [l[len("after.exe ended in "):] for l in ran if l.startswith("after.exe ended in ")]
    check(bool(where) and re.search(r"\\temp\\[0-9a-f-]{36}\\?$", where[0].lower()) is not None,
          "the component ran in its own folder in TEMP (%s)" % where)
    if where:
        unix = subprocess.check_output(["winepath", "-u", where[0]], stderr=subprocess.DEVNULL).decode().strip()
        check(not os.path.exists(unix), "the component's TEMP folder is gone after Setup ends (%s)" % where[0])
    want = ["before.exe", "marker.exe -Install", "marker.dll register", "runme.exe", "after.exe", "marker.exe"]
    positions = [ran.index(w) if w in ran else -1 for w in want]
    check(-1 not in positions and positions == sorted(positions),
          "phase-0 component, -Install, DllRegisterServer, the run flag, phase-1 component, then the run program")
    check("skipped.exe" not in ran, "a component whose detection value exists is skipped")

    reg = reg_export("HKLM\\Software\\ZuvoActions")
    key = "hkey_local_machine\\software\\zuvoactions"
    check(reg_text(reg.get(key + "|text")) == d + "\\x;[Windwos]", "text: only the first placeholder (%s)" % reg.get(key + "|text"))
    check(reg_text(reg.get(key + "|win")).lower() == "c:\\windows\\y", "text: [Windwos] is SYSTEMROOT (%s)" % reg.get(key + "|win"))
    check(reg.get(key + "|dword") == "dword:0000001a", "dword 1A is 26 (%s)" % reg.get(key + "|dword"))
    check(reg.get(key + "|binary") == "hex:ab,c0", "binary ABC is AB C0 (%s)" % reg.get(key + "|binary"))
    check(reg_text(reg.get(key + "|@")) == "默认", "\"@\" writes the default value (%s)" % reg.get(key + "|@"))
    imported = reg_export("HKCU\\Software\\ZuvoImported")
    check(reg_text(imported.get("hkey_current_user\\software\\zuvoimported|v")) == "imported", "the .reg file was imported")
    check(not os.path.exists(os.path.join(ACTIONS_DIR, "import.reg")), "the .reg file is deleted after its import")

    urls = glob.glob(os.path.join(HOME, "Zuvo网站.url")) + glob.glob(os.path.join(DRIVE_C, "users", "*", "Desktop", "Zuvo网站.url"))
    data = open(urls[0], "rb").read() if urls else None
    # An empty icon takes the target, so the .url names its own address as icon.
    check(data == b"[InternetShortcut]\r\nURL=http://127.0.0.1/\r\nIconFile=http://127.0.0.1/\r\nIconIndex=0\r\n",
          "the .url shortcut on the desktop (%s %s)" % (urls, data))
    check(not glob.glob(os.path.join(DRIVE_C, "users", "*", "**", "空目标.lnk"), recursive=True),
          "a link-if-target shortcut with an empty target makes nothing")
    check("R" in attributes(d + "\\readonly.txt"), "readonly.txt is read-only (%s)" % attributes(d + "\\readonly.txt"))
    check("H" in attributes(d + "\\hidden.txt"), "hidden.txt is hidden (%s)" % attributes(d + "\\hidden.txt"))
    check(not os.path.exists(os.path.join(ACTIONS_DIR, "xp-only.txt")), "the XP-only file is skipped on 6.1")

    finish = finish_records()
    want = ["open " + d + "\\marker.exe", "open " + d + "\\readme.txt", "startpage http://127.0.0.1/home",
            "weblink http://127.0.0.1/finish [SW_SHOWMAXIMIZED]", "reboot"]
    check(finish == want, "run program, read-me, start page, dry-run URL and reboot in order (%s)" % finish)
    main = reg_export("HKCU\\Software\\Microsoft\\Internet Explorer\\Main")
    check(reg_text(main.get("hkey_current_user\\software\\microsoft\\internet explorer\\main|start page")) ==
          "http://127.0.0.1/home", "the Start Page value is set")

    code, lines, _ = dump_log(os.path.join(ACTIONS_DIR, "卸载" + ACTIONS_NAME + ".log"))
    uninstall_killed_midway(markers)
    check_uninstall_actions(markers, lines)

    # Told to quit while it waits for the first component: Setup lets the
    # component end, then goes no further (no files, no finish step).
    open(markers, "w").close()
    open(LAUNCHES, "w").close()
    code, boxes = run_and_answer(exe, ["-1"], [title], "every-action-quit",
                                 env=wine_env(ZUVO_LAUNCH_DRY_RUN="1", ZUVO_MARKER_LOG=winpath(markers),
                                              ZUVO_MARKER_QUIT_PARENT="before.exe"))
    ran = [l.strip().replace(" [console window]", "") for l in read_text(markers).splitlines()]
    check(code == 3, "a quit during a component's wait ends Setup with 3 once it ends (got %s)" % code)
    check(ran == ["before.exe"], "nothing ran after the component (%s)" % ran)
    check(not finish_records(), "no finish step after the quit (%s)" % finish_records())
    check(not os.path.exists(ACTIONS_DIR), "nothing was installed after the quit")


def wine_pids(pattern):
    """Unix ids of this prefix's Wine processes whose command line matches."""
    out = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            cmd = open("/proc/%s/cmdline" % pid, "rb").read().replace(b"\0", b" ").decode("utf-8", "replace")
            env = open("/proc/%s/environ" % pid, "rb").read().split(b"\0")
        except OSError:
            continue
        if ("WINEPREFIX=" + PREFIX).encode() in env and re.search(pattern, cmd):
            out.append(int(pid))
    return out


def uninstall_killed_midway(markers):
    """The uninstaller's working copy killed while it waits for a program of
    the install: its launcher says the uninstall did not finish and ends
    non-zero; nothing tells of a success."""
    open(markers, "w").close()
    hold = os.path.join(WORK, "hold-uninstall")
    open(hold, "w").close()
    start = len(read_text(EVENTS))
    title = "^" + ACTIONS_NAME + "$"
    launcher = subprocess.Popen(["wine", os.path.join(ACTIONS_DIR, "卸载" + ACTIONS_NAME + ".exe")],
                                env=wine_env(ZUVO_MARKER_LOG=winpath(markers), ZUVO_MARKER_HOLD=winpath(hold)),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    check(answer_box(title, "uninstall-killed-confirm.png"), "the uninstaller asks its question")
    check(wait_for(lambda: "marker.exe -unInstall" in read_text(markers), 60), "the uninstall runs marker.exe -unInstall")
    copies = wine_pids(r"_uninstall\.exe")
    check(len(copies) == 1, "one working copy runs in TEMP (%s)" % copies)
    for pid in copies:
        os.kill(pid, 9)
    shown = wait_for(lambda: "box 卸载未完成" in read_text(EVENTS)[start:], 60)
    screenshot("uninstall-killed-message.png")
    check(shown, "the launcher says the uninstall did not finish (%s)" % read_text(EVENTS)[start:].strip()[-300:])
    check("可再次运行" in read_text(EVENTS)[start:], "and that it can be run again")
    check("已成功" not in read_text(EVENTS)[start:], "no success message after the kill")
    answer_box(title, "uninstall-killed-answered.png")
    os.remove(hold)
    code = wait_code(launcher, 120)
    check(code == 4, "the launcher of the killed working copy ends with 4 (got %s)" % code)
    check(os.path.exists(os.path.join(ACTIONS_DIR, "卸载" + ACTIONS_NAME + ".log")), "the log stays for the next run")


def check_uninstall_actions(markers, lines):
    open(markers, "w").close()
    p = subprocess.run(["wine", os.path.join(ACTIONS_DIR, "卸载" + ACTIONS_NAME + ".exe"), "/S"],
                       env=wine_env(ZUVO_MARKER_LOG=winpath(markers)), capture_output=True, timeout=180)
    check(p.returncode == 0, "the uninstaller ends with 0 (got %s)" % p.returncode)
    ran = [l.strip() for l in read_text(markers).splitlines()]
    check("marker.exe -unInstall" in ran and "marker.dll unregister" in ran, "-unInstall and DllUnregisterServer ran (%s)" % ran)
    check(not os.path.exists(ACTIONS_DIR), "the install folder is gone")
    left = []
    for line in lines:
        if line.startswith("file "):
            unix = subprocess.check_output(["winepath", "-u", line.split(" ", 2)[2]], stderr=subprocess.DEVNULL).decode().strip()
            if os.path.exists(unix):
                left.append(line)
    check(not left, "every recorded file is gone (%s)" % left[:5])
    check(not reg_export("HKLM\\Software\\ZuvoActions"), "the registry key and its values are gone")
    check(not uninstall_key_exists(ACTIONS_KEY), "the Uninstall entry is gone")


# --- the uninstaller against a hostile world ------------------------------

def pending_at_restart():
    """The paths Wine will delete at the next restart (lower case)."""
    reg = reg_export("HKLM\\System\\CurrentControlSet\\Control\\Session Manager")
    raw = reg.get("hkey_local_machine\\system\\currentcontrolset\\control\\session manager|pendingfilerenameoperations", "")
    if not raw.startswith("hex(7):"):
        return []
    data = bytes(int(h, 16) for h in raw[len("hex(7):"):].replace("\\", "").split(",") if h.strip())
    names = [n for n in data.decode("utf-16-le").split("\0")]
    # Pairs of (source, target); an empty target is a delete. Sources carry "\??\".
    return [names[i].replace("\\??\\", "").lower() for i in range(0, len(names) - 1, 2) if names[i] and not names[i + 1]]


def tree(path):
    out = []
    for dirpath, dirnames, filenames in os.walk(path):
        out += [os.path.join(dirpath, n) for n in dirnames + filenames]
    return sorted(out)


def uninstall_silent(folder, name, cwd=None, extra=()):
    """Runs the fixture's uninstaller with /S; returns (exit code, new event lines)."""
    start = len(read_text(EVENTS))
    p = subprocess.run(["wine", os.path.join(folder, "卸载" + name + ".exe")] + list(extra) + ["/S"], env=wine_env(), cwd=cwd,
                       capture_output=True, timeout=180)
    return p.returncode, read_text(EVENTS)[start:]


def second_drive():
    """D: on another filesystem (a tmpfs under /dev/shm), or None with the reason."""
    if not os.path.isdir("/dev/shm"):
        return None, "there is no /dev/shm"
    shm = tempfile.mkdtemp(prefix="zuvo-e2e-d.", dir="/dev/shm")
    if os.stat(shm).st_dev == os.stat(PREFIX).st_dev:
        shutil.rmtree(shm, ignore_errors=True)
        return None, "/dev/shm is on the prefix's filesystem"
    link = os.path.join(PREFIX, "dosdevices", "d:")
    if os.path.lexists(link):
        os.remove(link)
    os.symlink(shm, link)
    return shm, ""


ANOTHER_UNINSTALLER = "另一个卸载程序正在运行"


def two_uninstallers(exe, key_export):
    """One uninstaller at a time per install: a second one, started while the
    first waits at its question, refuses with 6 and deletes nothing; two
    started at the same moment leave one clean removal. Ends uninstalled."""
    installed = tree(FIXTURE_DIR)
    entry = reg_export(key_export)
    title = "^" + FIXTURE_NAME + "$"
    first = subprocess.Popen(["wine", os.path.join(FIXTURE_DIR, "卸载" + FIXTURE_NAME + ".exe")], env=wine_env(),
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    check(wait_for(lambda: find_windows(title), 60), "the first uninstaller asks its question")
    code, events = uninstall_silent(FIXTURE_DIR, FIXTURE_NAME)
    check(code == 6, "a second uninstaller meanwhile refuses with 6 (got %s)" % code)
    check(ANOTHER_UNINSTALLER in events, "it says that the other one still runs (%s)" % events.strip()[-300:])
    check(tree(FIXTURE_DIR) == installed and reg_export(key_export) == entry,
          "the second uninstaller deletes nothing (%s)" % sorted(set(installed) - set(tree(FIXTURE_DIR)))[:5])
    check(answer_box(title, "uninstall-two-confirm.png"), "the first uninstaller's question is answered")
    check(answer_box(title, "uninstall-two-done.png"), "the first uninstaller's closing message")
    code = wait_code(first, 180)
    check(code == 0, "the first uninstaller finishes with 0 (got %s)" % code)
    check(not os.path.exists(FIXTURE_DIR) and not uninstall_key_exists(FIXTURE_KEY),
          "after it nothing of the install is left (%s)" % tree(FIXTURE_DIR)[:5])

    # Started together: one removes the install, the other refuses (or,
    # started after the first ended, finds no log: 2, or no program: Wine's
    # 53); nothing stays.
    code, _ = run_and_answer(exe, ["-1"], [], "uninstall-two-reinstall")
    check(code == 0, "the fixture installs again (exit %s)" % code)
    start = len(read_text(EVENTS))
    uexe = os.path.join(FIXTURE_DIR, "卸载" + FIXTURE_NAME + ".exe")
    pair = [subprocess.Popen(["wine", uexe, "/S"], env=wine_env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(2)]
    codes = [wait_code(p, 180) for p in pair]
    events = read_text(EVENTS)[start:]
    check(sorted(codes, key=str) in ([0, 6], [0, 2], [0, 53]), "two at once: one removes (0), the other refuses (got %s)" % codes)
    check("not removed" not in events and "无法删除" not in events,
          "neither names a file as not deleted (%s)" % events.strip()[-300:])
    check(not os.path.exists(FIXTURE_DIR) and not uninstall_key_exists(FIXTURE_KEY),
          "two at once: nothing of the install is left (%s)" % tree(FIXTURE_DIR)[:5])


def case_uninstall():
    key_export = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + FIXTURE_KEY
    uexe = os.path.join(FIXTURE_DIR, "卸载" + FIXTURE_NAME + ".exe")
    log_path = os.path.join(FIXTURE_DIR, "卸载" + FIXTURE_NAME + ".log")
    exe = pack_fixture("hostile")
    code, _ = run_and_answer(exe, ["-1"], [], "uninstall-install")
    check(code == 0 and uninstall_key_exists(FIXTURE_KEY), "the fixture installs with its Uninstall entry (exit %s)" % code)
    installed = tree(FIXTURE_DIR)
    entry = reg_export(key_export)

    # A damaged header, or no log at all: nothing is deleted, exit 2.
    original = open(log_path, "rb").read()
    flips = [("a flipped Uninstall key name", 256 + 1 + 2, 0x01, "卸载记录已损坏"),
             ("a flipped product name", 1 + 1, 0x01, "卸载记录已损坏"),
             ("a flipped product name length", 0, 0x08, "卸载记录已损坏"),
             ("a deleted log", None, 0, "卸载记录不存在")]
    for what, offset, mask, text in flips:
        if offset is None:
            os.remove(log_path)
        else:
            data = bytearray(original)
            data[offset] ^= mask
            open(log_path, "wb").write(bytes(data))
        code, events = uninstall_silent(FIXTURE_DIR, FIXTURE_NAME)
        check(code == 2, "%s: the uninstaller refuses with 2 (got %s)" % (what, code))
        check(text in events, "%s: the event log says \"%s\" (%s)" % (what, text, events.strip()[-200:]))
        check("cannot be read" not in events and "damaged" not in events,
              "%s: the reason is in Chinese (%s)" % (what, events.strip()[-200:]))
        now = installed if offset is not None else [f for f in installed if f != log_path]
        kept = tree(FIXTURE_DIR) == now and reg_export(key_export) == entry
        if os.path.isdir(FIXTURE_DIR):
            open(log_path, "wb").write(original)
        check(kept, "%s: nothing is deleted, the Uninstall entry stays" % what)
        if not kept:  # the next case needs the install back
            run_and_answer(exe, ["-1"], [], "uninstall-reinstall")
            original = open(log_path, "rb").read()

    two_uninstallers(exe, key_export)
    code, _ = run_and_answer(exe, ["-1"], [], "uninstall-after-two")
    check(code == 0 and uninstall_key_exists(FIXTURE_KEY), "the fixture installs again (exit %s)" % code)

    # The install folder's uninstaller started as its own working copy: the
    # folder is not its current folder, so the folder goes too.
    code, events = uninstall_silent(FIXTURE_DIR, FIXTURE_NAME, extra=["/original", UNINSTALLER_OF_FIXTURE])
    check(code == 0, "the uninstaller as its own working copy ends with 0 (got %s; %s)" % (code, events.strip()[-300:]))
    check(not os.path.exists(FIXTURE_DIR), "it removes the install folder too (%s)" % tree(FIXTURE_DIR)[:5])
    check(not uninstall_key_exists(FIXTURE_KEY), "and the Uninstall entry")
    code, _ = run_and_answer(exe, ["-1"], [], "uninstall-after-own-copy")
    check(code == 0 and uninstall_key_exists(FIXTURE_KEY), "the fixture installs again (exit %s)" % code)
    entry = reg_export(key_export)

    # A file that cannot be deleted (immutable, even for root): named, exit 4,
    # the log and the entry stay; once it can go, a second run finishes.
    target = os.path.join(FIXTURE_DIR, "a.txt")
    if subprocess.run(["chattr", "+i", target], capture_output=True).returncode != 0:
        skip("chattr +i is not allowed here, the undeletable-file check does not run")
    else:
        try:
            code, events = uninstall_silent(FIXTURE_DIR, FIXTURE_NAME)
        finally:
            subprocess.run(["chattr", "-i", target], capture_output=True)
        check(code == 4, "an undeletable file: exit 4 (got %s)" % code)
        check(("not removed " + FIXTURE_DIR_WIN + "\\a.txt") in events, "the file is named as not deleted (%s)" % events.strip()[-300:])
        check("已成功" not in events, "no success message")
        check(os.path.exists(target) and os.path.exists(uexe) and os.path.exists(log_path),
              "the file, the uninstaller and its log stay")
        check(reg_export(key_export) == entry, "the Uninstall entry stays")
        code, events = uninstall_silent(FIXTURE_DIR, FIXTURE_NAME)
        check(code == 0, "the second run finishes (exit %s)" % code)
        check(not os.path.exists(FIXTURE_DIR), "the folder is gone (%s)" % tree(FIXTURE_DIR)[:5])
        check(not uninstall_key_exists(FIXTURE_KEY), "the Uninstall entry is gone")

    # The install on a second drive, another filesystem: removed completely,
    # the uninstaller's own file at the latest at the next restart.
    shm, why = second_drive()
    if shm is None:
        skip("no second drive on another filesystem (%s)" % why)
        return
    try:
        d_dir_win = "D:\\" + FIXTURE_NAME
        d_dir = os.path.join(shm, FIXTURE_NAME)
        exe = pack_fixture("second-drive", install_path=d_dir_win)
        code, _ = run_and_answer(exe, ["-1"], [], "uninstall-second-drive")
        check(code == 0 and os.path.exists(os.path.join(d_dir, "a.txt")), "the fixture installs on D: (exit %s)" % code)
        code, events = uninstall_silent(d_dir, FIXTURE_NAME)
        check(code == 0, "the uninstaller on D: ends with 0 (got %s; %s)" % (code, events.strip()[-300:]))
        check(not uninstall_key_exists(FIXTURE_KEY), "the Uninstall entry is gone")
        check(not os.path.exists(os.path.join(d_dir, "卸载" + FIXTURE_NAME + ".log")), "the log is gone")
        check(not os.path.exists(d_dir), "the install folder on D: is gone (%s)" % tree(d_dir)[:5])
        # Anything left on D: (the uninstaller's own file, held by its
        # launcher, moved out of the folder on its volume) goes at restart.
        pending = pending_at_restart()
        left_win = ["d:\\" + os.path.relpath(p, shm).replace("/", "\\").lower() for p in tree(shm)]
        check(all(p in pending for p in left_win), "what stays is deleted at restart (left %s, pending %s)" % (left_win, pending))
        if left_win:
            check("重新启动" in events, "the closing message says what goes at restart (%s)" % events.strip()[-300:])
        subprocess.run(["wine", "wineboot", "-r"], capture_output=True, timeout=120)
        subprocess.run(["wineserver", "-w"], capture_output=True, timeout=120)
        check(not tree(shm), "after a restart nothing of the install is left on D: (%s)" % tree(shm)[:5])
    finally:
        os.remove(os.path.join(PREFIX, "dosdevices", "d:"))
        shutil.rmtree(shm, ignore_errors=True)


CASES = {"product": case_product, "every_action": case_every_action, "volumes": case_volumes, "reinstall": case_reinstall, "failures": case_failures, "uninstall": case_uninstall}

if __name__ == "__main__":
    try:
        CASES[case_name]()
    finally:
        shutil.rmtree(WORK, ignore_errors=True)
    if failures:
        log("%d check(s) failed" % len(failures))
        sys.exit(1)
    log("PASS")
