#!/usr/bin/env python3
"""The product's Setup.exe with its wizard, under Wine (setup_wizard_e2e.sh
makes the fresh prefix). xdotool makes the clicks and keys; wizard_probe.exe
reads the windows' controls and sets edit text (xdotool types only ASCII).

  walk   walk_en and walk_hk: the language dialog re-labels itself, every page
         up to the summary in that language, then cancel; walk_cn: every page
         in order, a renamed start-menu folder, an install folder with blanks
         and Chinese characters, the desktop task unticked, the install, the
         details list (each installed file once), Return on the finish page
         ending Setup and starting the installed Zuvo.exe
  rules  cancel on each page 0..7 leaves nothing; sequencing (a fixture with
         only the folder, summary, progress and finish pages); the folder
         checks, each refusal with its own text; the low-space question (a
         test hook sets the free space): no stays, yes goes on; the links; a
         folder in the way gives the failure page, which Return ends, and no
         finish step; the headless variant installs without any window
  edges  search: the registry search's message, its quit flag (two messages,
         Setup ends), a found folder in the edit box, the drive search with
         the prefix's z: mapping removed; Esc after each search; a damaged
         data block gives the failure page; close_rules: the window's close on
         a page asks, a close during an install kept busy by a component is
         refused and the install completes
Waits go by the event log ("setup: ready page N"), not by fixed delays.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "setup_e2e"))
from e2e_support import read_text, wait_for  # noqa: E402

BIN = os.environ["ZUVO_BIN"]
PRODUCT = os.environ["ZUVO_PRODUCT"]
ARTIFACTS = os.path.join(os.environ.get("ZUVO_ARTIFACTS", "/tmp"), "setup_wizard")
PREFIX = os.environ["WINEPREFIX"]
HOME = os.environ["HOME"]
DRIVE_C = os.path.join(PREFIX, "drive_c")
DIST_SETUP = os.path.join(os.path.dirname(BIN), "dist", "Setup.exe")
PROBE = os.path.join(BIN, "wizard_probe.exe")
PRODUCT_NAME = "Zuvo盒子"
DEFAULT_DIR = os.path.join(DRIVE_C, "Program Files", PRODUCT_NAME)
UNINSTALL_KEY = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\6B1D5E2A-93C4-4F07-A8E2-5D0C71B3F948"

WORK = tempfile.mkdtemp(prefix="zuvo-wizard-e2e.")
EVENTS = os.path.join(WORK, "events.log")
LAUNCHES = os.path.join(WORK, "launch.log")
failures = []
run_name = sys.argv[1]
shot_dir = [os.path.join(ARTIFACTS, run_name)]

# Texts per language: the frame caption ("059"), the buttons, the dialog.
LANGS = {
    "cn": {"index": 0, "caption": "“Zuvo盒子”安装向导", "dialog": "语言选择", "back": "<-上一步(&P)", "next": "下一步(&N)->",
           "cancel": "取消(&C)", "agree": "我同意(&T)", "install": "安装(&I)", "finish": "完成(&F)",
           "titles": ["欢迎使用“Zuvo盒子”安装向导", "软件许可协议书", "软件自述说明", "选择开始菜单文件夹", "选择安装组件",
                      "选择软件的安装目录", "附加任务", "准备安装", "安装程序正在进行安装操作，请稍候...", "“Zuvo盒子”安装向导已完成安装"]},
    "hk": {"index": 1, "caption": "“Zuvo盒子”安裝向導", "dialog": "語言選擇", "back": "<-上一步(&P)", "next": "下一步(&N)->",
           "cancel": "取消(&C)", "agree": "我同意(&T)", "install": "安裝(&I)", "finish": "完成(&F)",
           "titles": ["歡迎使用“Zuvo盒子”安裝向導", "軟件許可協議書", "軟件自述說明", "選擇開始菜單文件夾", "選擇安裝組件",
                      "選擇軟件的安裝目錄", "附加任務", "準備安裝"]},
    "en": {"index": 2, "caption": "Zuvo盒子 Setup", "dialog": "Select Language", "back": "<- &Back", "next": "&Next ->",
           "cancel": "&Cancel", "agree": "I &Agree", "install": "&Install", "finish": "&Finish",
           "titles": ["Welcome to the Zuvo盒子 Setup Wizard", "License Agreement", "Read Me", "Select Start Menu Folder",
                      "Select Components", "Select Destination Folder", "Additional Tasks", "Ready to Install"]},
}
PAGE_NAMES = ["welcome", "agreement", "readme", "startmenu", "components", "folder", "tasks", "summary", "progress", "finish"]
SITE = "http://www.zuvo.cn/"  # the maker's site: the welcome page's link and the author link
# The label texts each page shows, by text id (the product's script shows
# every optional label).
PAGE_TEXT_IDS = [["001", "002", "003"], ["004", "005", "006", "007"], ["011", "012", "013", "014"],
                 ["015", "016", "017", "018", "056"], ["019", "020", "021", "047"], ["022", "023", "024", "025", "048", "049"],
                 ["026", "027", "028", "029", "050"], ["030", "031", "032"], ["033", "034"], ["035", "036", "037"]]
# The product offers no Quick Launch task (it makes no Quick Launch shortcut).
PAGE_HIDDEN_TEXT_IDS = {6: ["051"]}
# Labels that were cut short in a language: their last line must show.
LAST_LINE_SHOWN = {"cn": ("003", "007", "014"), "hk": ("003", "007"), "en": ("007", "021")}
# Labels whose last line sat on the rule the page's picture draws in its last
# 3 rows (it looked cut off there): their ink ends above the rule.
PAGE_RULE_ROWS = 3
ABOVE_PAGE_RULE = {1: ("007",)}
# Simplified characters of the wizard's texts whose traditional forms differ.
SIMPLIFIED_ONLY = set("装导这将请选择该说读启动载页过会现错误设务组击钮继协议书细阅单关闭创时执后准电脑应径长称无驱间览确语类资进没问图标开头余")


def language_file_texts():
    """The product's built Language.ini read as Setup reads it:
    {"cn"|"hk"|"en": {id: text}}, "\\n" in a text a line break."""
    path = os.path.join(os.path.dirname(BIN), "setup-assets", "Language.ini")
    sections, current = {}, None
    with open(path, encoding="gbk") as f:
        for line in f.read().splitlines():
            line = line.strip()
            if line.startswith("[") and "]" in line:
                current = sections.setdefault(line[1:line.index("]")].strip().upper(), {})
            elif current is not None and "=" in line and not line.startswith(";"):
                key, value = line.split("=", 1)
                value = re.sub(r"\\(n|\\)", lambda m: "\r\n" if m.group(1) == "n" else "\\", value.strip())
                current.setdefault(key.strip(), value)
    return {lang: sections.get(section, {}) for lang, section in (("cn", "CN"), ("hk", "HK"), ("en", "EN"))}


TEXTS = language_file_texts()


def text_of(lang, tid):
    return re.sub("%s", PRODUCT_NAME, TEXTS[lang].get(tid, "<missing %s>" % tid), flags=re.I)


def dark_pixels(png, rect, top, bottom):
    """Text ink (dark pixels) in rows top..bottom-1 of the screen rectangle
    `rect` of a screenshot."""
    l, t, r, b = rect
    if r <= l or bottom <= top:
        return 0
    ppm = subprocess.run(["convert", png, "-crop", "%dx%d+%d+%d" % (r - l, bottom - top, l, t + top), "+repage", "-depth", "8",
                          "ppm:-"], capture_output=True).stdout
    parts = ppm.split(b"\n", 3)  # P6, size, depth, pixels
    if len(parts) < 4 or parts[0] != b"P6":
        return 0
    px = parts[3]
    return sum(1 for i in range(0, len(px) - 2, 3) if px[i] + px[i + 1] + px[i + 2] < 200)
ID_BACK, ID_NEXT, ID_CANCEL, ID_AUTHOR = 101, 102, 103, 104
ID_EDIT, ID_DESKTOP, ID_QUICK_LAUNCH, ID_MEMO, ID_DETAILS, ID_RUN_OPTION = 40, 42, 43, 60, 62, 70


def marked_rows(png, rect):
    """The screen rows of `rect` in a screenshot where some pixel is much darker
    than the row's commonest colour: text ink, faint anti-aliased ink on a
    coloured rule too."""
    l, t, r, b = rect
    w = r - l
    px = subprocess.run(["convert", png, "-crop", "%dx%d+%d+%d" % (w, b - t, l, t), "+repage", "-depth", "8", "rgb:-"],
                        capture_output=True).stdout
    rows = []
    for y in range(len(px) // (3 * w) if w > 0 else 0):
        sums = [px[i] + px[i + 1] + px[i + 2] for i in range(3 * w * y, 3 * w * (y + 1), 3)]
        common = max(set(sums), key=sums.count)
        if any(v < common - 150 for v in sums):
            rows.append(t + y)
    return rows


def log(msg):
    print(msg, flush=True)


def screenshot(name):
    os.makedirs(shot_dir[0], exist_ok=True)
    subprocess.run(["import", "-window", "root", os.path.join(shot_dir[0], name)], capture_output=True)


def check(ok, what):
    log(("ok: " if ok else "FAIL: ") + what)
    if not ok:
        failures.append(what)
        screenshot("failure-%d.png" % len(failures))
    return ok


def winpath(unix_path):
    return subprocess.check_output(["winepath", "-w", unix_path], stderr=subprocess.DEVNULL).decode().strip()


def unixpath(win_path):
    return subprocess.check_output(["winepath", "-u", win_path], stderr=subprocess.DEVNULL).decode().strip()


def wine_env(**extra):
    env = dict(os.environ)
    env.update({"ZUVO_EVENT_LOG": winpath(EVENTS), "ZUVO_LAUNCH_LOG": winpath(LAUNCHES), "ZUVO_BROWSER_ENGINE": "builtin",
                "ZUVO_PORTAL_URL": "http://127.0.0.1:9/"})
    env.update(extra)
    return env




# --- the probe and input ---------------------------------------------------

def probe(*args):
    r = subprocess.run(["wine", PROBE] + list(args), capture_output=True, timeout=60, env=wine_env())
    return [json.loads(line) for line in r.stdout.decode("utf-8", "replace").splitlines() if line.startswith("{")]


def controls(title):
    return probe("list", title)


def control(items, cid=None, text=None):
    for c in items[1:]:
        if (cid is None or c["id"] == cid) and (text is None or c["text"] == text) and c["visible"]:
            return c
    return None


def click(c):
    l, t, r, b = c["rect"]
    subprocess.run(["xdotool", "mousemove", str((l + r) // 2), str((t + b) // 2), "click", "1"], capture_output=True)


def click_id(title, cid):
    c = control(controls(title), cid)
    if c:
        click(c)
    return c


def top_titles():
    return [w["title"] for w in probe("windows")]


def answer_box(button_id, shot):
    """The next message box captioned with the product name: screenshot, then
    its button (6 yes, 7 no, 2 or 1 OK)."""
    items = wait_for(lambda: [c for c in controls(PRODUCT_NAME) if c["class"] == "Button"] and controls(PRODUCT_NAME), 30)
    if not items:
        return None
    text = " ".join(c["text"] for c in items if c["class"] == "Static")
    screenshot(shot)
    button = control(items, button_id) or control(items, 1) or control(items, 2)
    if button:
        click(button)
    wait_for(lambda: PRODUCT_NAME not in top_titles(), 10)
    return text


def events():
    return read_text(EVENTS)


def shown_page():
    """The index of the page the wizard showed last, or None."""
    lines = [l for l in events().splitlines() if l.startswith("setup: page ")]
    return int(lines[-1].split()[2]) if lines else None


def wait_page(index, seconds=60):
    return wait_for(lambda: shown_page() == index, seconds)


def page_count(index):
    return events().count("setup: page %d " % index)


def wait_ready(index, seconds=60):
    """Waits until the last showing of page `index` has done its work (a
    document page has made its view), then lets it paint."""
    ok = wait_for(lambda: events().count("setup: ready page %d\n" % index) >= page_count(index) > 0, seconds, 0.1)
    time.sleep(0.2)
    return ok


def start_setup(exe, args=(), **extra_env):
    open(EVENTS, "w").close()
    return subprocess.Popen(["wine", exe] + list(args), env=wine_env(ZUVO_LAUNCH_DRY_RUN="1", **extra_env),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def finish(p, seconds=120):
    try:
        return p.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        p.kill()
        return None


def choose_language(lang, quick=False):
    """Answers the language dialog: each Down re-labels it; Enter keeps the choice."""
    d = LANGS[lang]
    if not wait_for(lambda: "setup: language dialog shown" in events(), 90):
        return check(False, "the language dialog shows")
    if quick:  # the first language, as the dialog opens
        time.sleep(0.3)
        subprocess.run(["xdotool", "key", "Return"], capture_output=True)
        return True
    time.sleep(0.5)
    check("setup: loading window shown" in events(), "the loading window was shown before the dialog")
    check("加载进度" in top_titles(), "the loading window is on the screen while the language dialog waits")
    screenshot("%s-language-dialog.png" % lang)
    combo = control(controls("语言选择"), 20)
    check(combo is not None and combo["text"] == "中文简体", "the dialog opens on 中文简体 in simplified Chinese")
    if combo:
        click(combo)
        time.sleep(0.3)
        subprocess.run(["xdotool", "key", "Escape"], capture_output=True)
    for _ in range(d["index"]):
        subprocess.run(["xdotool", "key", "Down"], capture_output=True)
        time.sleep(0.4)
    items = wait_for(lambda: controls(d["dialog"]), 10)
    check(bool(items), "the dialog re-labelled itself as \"%s\"" % d["dialog"])
    if items:
        ok = next((c for c in items if c["class"] == "Button" and c["id"] == 1), None)
        check(ok is not None and ok["text"] == {"cn": "确定(&O)", "hk": "確定(&O)", "en": "&OK"}[lang], "OK in the chosen language")
        screenshot("%s-language-chosen.png" % lang)
        click(ok)
    return True


def check_page(lang, index, kind_buttons):
    """The frame on page `index`: caption, the page title label, the buttons."""
    d = LANGS[lang]
    items = wait_for(lambda: controls(d["caption"]), 20)
    if not check(bool(items), "%s page %d: the frame is captioned %s" % (lang, index, d["caption"])):
        return []
    title = d["titles"][index] if index < len(d["titles"]) else None
    if title:
        check(control(items, text=title) is not None, "%s page %d shows its title %s" % (lang, index, title))
    for cid, (text, visible, enabled) in zip((ID_BACK, ID_NEXT, ID_CANCEL), kind_buttons):
        c = [x for x in items if x["id"] == cid and x["class"] == "Button"]
        check(bool(c) and c[0]["text"] == text and c[0]["visible"] == visible and c[0]["enabled"] == enabled,
              "%s page %d button %d: %s visible=%s enabled=%s (got %s)" % (lang, index, cid, text, visible, enabled, c[:1]))
    shot = "%s-%d-%s.png" % (lang, index, PAGE_NAMES[index])
    screenshot(shot)
    check_page_texts(lang, index, items, os.path.join(shot_dir[0], shot))
    return items


def check_page_texts(lang, index, items, png):
    """Every label of the page shows its text of the language file; where a
    text was cut short its last line has ink on the screen; in the 繁体 and
    English runs no label, button or text box shows a simplified-Chinese text."""
    for tid in PAGE_HIDDEN_TEXT_IDS.get(index, []):
        check(control(items, text=text_of(lang, tid)) is None and control(items, ID_QUICK_LAUNCH) is None,
              "%s page %d does not offer %s" % (lang, index, tid))
    for tid in PAGE_TEXT_IDS[index]:
        want = text_of(lang, tid)
        c = control(items, text=want)
        if not check(c is not None, "%s page %d shows %s whole: %r" % (lang, index, tid, want)):
            continue
        if tid in LAST_LINE_SHOWN[lang]:
            l, t, r, b = c["rect"]
            ink = dark_pixels(png, c["rect"], (b - t) - 10, (b - t) - 3)
            check(ink > 10, "%s page %d: the last line of %s shows on the screen (%d dark pixels at %s)" % (lang, index, tid, ink, c["rect"]))
        if tid in ABOVE_PAGE_RULE.get(index, ()):
            page = [x for x in items if x["class"] == "ZuvoWizardPage" and x["visible"]]
            if check(len(page) == 1, "%s page %d: one page shows (%s)" % (lang, index, page)):
                l, t, r, b = c["rect"]
                rule = page[0]["rect"][3] - PAGE_RULE_ROWS
                last = max(marked_rows(png, (l, t, r, max(b, rule + PAGE_RULE_ROWS))), default=None)
                check(last is not None and rule - 14 <= last < rule,
                      "%s page %d: the last line of %s ends above the page's rule at %d (lowest ink row %s)" % (lang, index, tid, rule, last))
    if lang != "cn":
        shown = [c["text"] for c in items[1:]
                 if c["visible"] and c["class"] in ("ZuvoWizardLabel", "Button", "Edit") and set(c["text"]) & SIMPLIFIED_ONLY]
        check(not shown, "%s page %d: no simplified-Chinese label or button (%s)" % (lang, index, shown))


def buttons_for(lang, index):
    d = LANGS[lang]
    back = (d["back"], index != 0, index != 0)
    nxt = (d["agree"] if index == 1 else d["install"] if index == 7 else d["next"], True, True)
    return back, nxt, (d["cancel"], True, True)


def next_page(lang, index):
    """Clicks next on page `index` and waits for the page after it."""
    before = page_count(index + 1)
    click_id(LANGS[lang]["caption"], ID_NEXT)
    return wait_for(lambda: page_count(index + 1) > before, 60)


def cancel_and_answer(lang, yes, shot):
    click_id(LANGS[lang]["caption"], ID_CANCEL)
    return answer_box(6 if yes else 7, shot)


def press_return_to_end(p, what):
    """Return, a real key press, on a last page (finish or failure) ends Setup."""
    subprocess.run(["xdotool", "key", "Return"], capture_output=True)
    ended = wait_for(lambda: p.poll() is not None, 30)
    check(bool(ended), what + ": Return ends Setup")
    if not ended:
        click_id(LANGS["cn"]["caption"], ID_CANCEL)


def desktop_link():
    """The desktop shortcut, read through its Windows path (Wine links Desktop to $HOME)."""
    users = [u for u in os.listdir(os.path.join(DRIVE_C, "users")) if u != "Public"]
    return os.path.join(DRIVE_C, "users", users[0], "Desktop", PRODUCT_NAME + ".lnk") if users else ""


def quick_launch_links():
    """The product's Quick Launch shortcuts anywhere in the users' profiles."""
    import glob
    return glob.glob(os.path.join(DRIVE_C, "users", "*", "**", "Quick Launch", PRODUCT_NAME + ".lnk"), recursive=True)


def uninstall_key_exists():
    return subprocess.run(["wine", "reg", "query", UNINSTALL_KEY], capture_output=True, timeout=60).returncode == 0


def temp_setup_folders():
    temp = unixpath("C:\\users\\%s\\Temp" % os.environ.get("USER", "root"))
    return sorted(n for n in os.listdir(temp)) if os.path.isdir(temp) else []


def check_nothing_left(what, temp_before, registry=True):
    check(not os.path.exists(DEFAULT_DIR), what + ": no install folder")
    check(not os.path.exists(desktop_link()), what + ": no desktop shortcut")
    check("open " not in read_text(LAUNCHES), what + ": no program started")
    check(temp_setup_folders() == temp_before, what + ": no file of Setup's left in TEMP")
    if registry:  # two Wine starts: checked once after all the cancel runs
        check(not uninstall_key_exists(), what + ": no Uninstall entry")
        check(subprocess.run(["wine", "reg", "query", "HKLM\\Software\\Zuvo"], capture_output=True, timeout=60).returncode != 0,
              what + ": no registry value")


# --- walk ------------------------------------------------------------------

def walk_to_summary_and_cancel(lang, user_copy):
    p = start_setup(user_copy)
    choose_language(lang)
    for index in range(8):
        if not check(wait_page(index), "%s: page %d shows" % (lang, index)):
            break
        wait_ready(index)
        check_page(lang, index, buttons_for(lang, index))
        if index < 7:
            next_page(lang, index)
    asked = cancel_and_answer(lang, True, "%s-cancel-question.png" % lang)
    check((asked or "").strip() == text_of(lang, "062"), "%s: the cancel question is 062 of the language (got %r)" % (lang, asked))
    code = finish(p)
    check(code not in (0, None), "%s: cancel ends Setup with a non-zero code (got %s)" % (lang, code))


def walk_cn(user_copy):
    lang = "cn"
    temp_before = temp_setup_folders()
    p = start_setup(user_copy)
    choose_language(lang)
    check(wait_for(lambda: "背景窗口" in top_titles(), 20), "the background window shows")
    target_win = "C:\\Zuvo 安装 目录\\游戏 盒子"
    installed_lines = []
    start_folder = "Zuvo 游戏\\盒子"
    for index in range(10):
        if not check(wait_page(index, 120), "cn: page %d shows" % index):
            break
        if index != 8:  # the progress page is ready only after the install
            wait_ready(index)
        if index == 8:
            items = controls(LANGS[lang]["caption"])
            states = [(c["id"], c["enabled"]) for c in items if c["id"] in (ID_BACK, ID_NEXT, ID_CANCEL)]
            check(states and not any(e for _, e in states), "progress page: the three buttons are disabled")
            screenshot("cn-8-progress.png")
            check_page_texts(lang, 8, items, os.path.join(shot_dir[0], "cn-8-progress.png"))
            check(wait_for(lambda: (control(controls(LANGS[lang]["caption"]), ID_DETAILS) or {}).get("text"), 30),
                  "progress page: the details list fills")
            continue
        if index == 9:
            items = check_page(lang, 9, ((LANGS[lang]["back"], False, False), (LANGS[lang]["next"], False, False),
                                          (LANGS[lang]["finish"], True, True)))
            run = control(items, ID_RUN_OPTION)
            check(run is not None and run["checked"] == 1, "finish page: the run-program option is ticked")
            details = next((c for c in items if c["class"] == "Edit" and c["id"] == ID_DETAILS), {})
            installed_lines = details.get("text", "").split("\r\n")
            press_return_to_end(p, "finish page")
            break
        items = check_page(lang, index, buttons_for(lang, index))
        if index == 0:
            asked = cancel_and_answer(lang, False, "cn-cancel-no.png")
            check((asked or "").strip() == text_of(lang, "062"), "cancel on welcome asks 062 (got %r)" % asked)
            check(control(controls(LANGS[lang]["caption"]), text=LANGS[lang]["titles"][0]) is not None,
                  "\"no\" stays on the welcome page")
        if index == 3:
            probe("settext", LANGS[lang]["caption"], str(ID_EDIT), start_folder)
        if index == 5:
            probe("settext", LANGS[lang]["caption"], str(ID_EDIT), target_win)
            time.sleep(0.3)
            screenshot("cn-5-folder-typed.png")
        if index == 6:
            click_id(LANGS[lang]["caption"], ID_DESKTOP)
            q = wait_for(lambda: (lambda c: c if c is not None and c["checked"] == 0 else None)(
                control(controls(LANGS[lang]["caption"]), ID_DESKTOP)), 10, 0.1)
            check(q is not None, "the desktop task unticked")
        if index == 7:
            memo = (control(items, ID_MEMO) or {}).get("text", "").split("\r\n")
            check(memo == ["", "  “Zuvo盒子”安装到“%s”文件夹中。" % target_win, "",
                           "  创建快捷方式到开始菜单的“%s”文件夹中" % start_folder],
                  "the summary names the folder and the renamed start-menu folder, no desktop (got %r)" % memo)
        next_page(lang, index)
    code = finish(p, 180)
    check(code == 0, "完成 ends Setup with 0 (got %s)" % code)
    target = unixpath(target_win)
    for dirpath, _, files in os.walk(PRODUCT):
        for f in files:
            src = os.path.join(dirpath, f)
            dst = os.path.join(target, os.path.relpath(src, PRODUCT))
            same = os.path.exists(dst) and open(src, "rb").read() == open(dst, "rb").read()
            if not same:
                check(False, "installed %s equals the product's" % os.path.relpath(src, PRODUCT))
                break
    check(os.path.exists(os.path.join(target, "Zuvo.exe")), "Zuvo.exe installed in the typed folder")
    # The progress page's details list: each installed file once, one line each, the last one whole.
    product_files = sorted(target_win + "\\" + os.path.relpath(os.path.join(dp, f), PRODUCT).replace("/", "\\")
                           for dp, _, fs in os.walk(PRODUCT) for f in fs)
    listed_product = sorted(l for l in installed_lines if l in product_files)
    check(len(installed_lines) == len(set(installed_lines)), "details list: no line twice (%d lines, %d different)"
          % (len(installed_lines), len(set(installed_lines))))
    check(listed_product == product_files, "details list: each of the %d product files is listed (missing %r)"
          % (len(product_files), sorted(set(product_files) - set(listed_product))[:5]))
    check(bool(installed_lines) and os.path.exists(unixpath(installed_lines[-1])),
          "details list: its last line is a whole installed file (%r)" % installed_lines[-1:])
    check(uninstall_key_exists(), "the Uninstall entry is there")
    programs = unixpath("C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs")
    users_programs = [os.path.join(dp, f) for base in (programs, DRIVE_C) for dp, _, fs in os.walk(base) for f in fs
                      if f == PRODUCT_NAME + ".lnk" and os.path.join("Zuvo 游戏", "盒子") in dp]
    check(bool(users_programs), "the start-menu shortcut is in the renamed folder")
    check(not os.path.exists(desktop_link()), "the desktop task unticked: no desktop shortcut")
    check(not quick_launch_links(), "no Quick Launch shortcut (got %s)" % quick_launch_links())
    check(("open " + target_win + "\\Zuvo.exe") in read_text(LAUNCHES), "the finish option opened the installed Zuvo.exe")
    check(wait_for(lambda: re.search(r"^ready$", read_text(EVENTS), re.M), 60), "the installed client started (ready)")
    time.sleep(2)
    screenshot("cn-client-started.png")
    subprocess.run(["wine", "taskkill", "/F", "/IM", "Zuvo.exe"], capture_output=True, timeout=60)


def case_walk():
    folder = os.path.join(WORK, "下载 文件夹")
    os.makedirs(folder)
    user_copy = os.path.join(folder, "Setup.exe")
    shutil.copy(DIST_SETUP, user_copy)
    for lang in ("en", "hk"):
        walk_to_summary_and_cancel(lang, user_copy)
    walk_cn(user_copy)


# --- fixtures --------------------------------------------------------------

def pack_fixture(name, drop_pages=(), keep_files=("product/Zuvo.exe",), settings=None, extra_files=(), sections=""):
    """The product's manifest without the given pages and with only the given
    files, packed into WORK/<name>/Setup.exe (its relative paths reach the
    build tree through links). `settings` replaces `key = value` lines,
    `extra_files` are added to [files] (local paths under WORK/<name>) and
    `sections` is appended."""
    settings = settings or {}
    build = os.path.dirname(BIN)
    folder = os.path.join(WORK, name)
    os.makedirs(folder, exist_ok=True)
    for d in ("product", "setup-assets", "setup-images", "bin"):
        os.symlink(os.path.join(build, d), os.path.join(folder, d))
    lines, skip = [], False
    with open(os.path.join(build, "Setup.manifest"), encoding="utf-8") as f:
        for line in f.read().splitlines():
            m = re.match(r"\[page (.*)\]$", line)
            if m:
                skip = m.group(1) in drop_pages
            elif line.startswith("["):
                skip = False
            if skip or (line.startswith("file |") and line.split("|")[1].strip() not in keep_files):
                continue
            key = line.split("=")[0].strip() if "=" in line and not line.startswith("#") else None
            if key in settings:
                line = "%s = %s" % (key, settings[key])
            lines.append(line)
            if line == "[files]":
                lines.extend(extra_files)
    lines.append(sections)
    manifest = os.path.join(folder, "Setup.manifest")
    with open(manifest, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    exe = os.path.join(folder, "Setup.exe")
    packer = os.environ.get("ZUVO_PACK") or os.path.join(os.path.dirname(build), "native", "bin", "zuvo_pack")
    stub = os.environ.get("ZUVO_SETUP_STUB") or os.path.join(BIN, "setup_stub.exe")
    r = subprocess.run([packer, manifest, "--shape", "appended", "--stub", stub,
                        "--coding", "zlib", "--out", exe], capture_output=True)
    check(r.returncode == 0, "fixture %s packs (%s)" % (name, r.stderr.decode("utf-8", "replace").strip()))
    return exe


def case_sequencing(temp_before):
    """Only 安装文件夹, 确认安装, 安装进程, 安装结束 enabled: the wizard still opens
    on welcome (back hidden); next goes to the folder page; back there, with no
    enabled page before it, shows the folder page again."""
    lang, caption = "cn", LANGS["cn"]["caption"]
    exe = pack_fixture("sequencing", drop_pages=("欢迎页面", "安装协议", "软件使用说明", "开始菜单文件夹", "安装组件包", "附加任务"))
    p = start_setup(exe, ["-1"])
    choose_language(lang, quick=True)
    check(wait_page(0) and wait_ready(0), "sequencing: opens on the welcome page")
    items = controls(caption)
    back = control(items, ID_BACK)
    check(back is None, "sequencing: back is hidden on welcome")
    screenshot("sequencing-0-welcome.png")
    click_id(caption, ID_NEXT)
    check(wait_page(5) and wait_ready(5), "sequencing: next goes to the folder page (got page %s)" % shown_page())
    check(page_count(1) + page_count(2) + page_count(3) + page_count(4) == 0, "sequencing: the disabled pages are skipped")
    screenshot("sequencing-5-folder.png")
    before, welcomes = page_count(5), page_count(0)
    click_id(caption, ID_BACK)
    check(wait_for(lambda: page_count(5) > before, 30) and wait_ready(5), "sequencing: back on the folder page shows it again")
    check(page_count(0) == welcomes and shown_page() == 5, "sequencing: back does not return to the disabled welcome page")
    screenshot("sequencing-5-folder-again.png")
    # Esc right after the folder search held (and freed) the buttons.
    subprocess.run(["xdotool", "key", "Escape"], capture_output=True)
    check(answer_box(6, "sequencing-question.png") is not None, "sequencing: Esc after the folder search asks 062")
    code = finish(p)
    check(code not in (0, None), "sequencing: cancel ends Setup non-zero (got %s)" % code)
    check_nothing_left("sequencing", temp_before, registry=False)


NOT_IN_LOG = "文件夹名称中含有卸载记录无法保存的字符，请选择其它文件夹。"
KOREAN_DIR = "C:\\게임 폴더\\Zuvo盒子"


def case_headless():
    """The variant packed without pages, loading window, background and
    language choice refuses a recorded folder (InstallDir) the uninstall log
    cannot hold before it makes anything, then installs directly into the
    default folder and maps no window at all."""
    shutil.rmtree(DEFAULT_DIR, ignore_errors=True)
    headless = os.path.join(os.path.dirname(DIST_SETUP), "Setup-headless.exe")
    subprocess.run(["wine", "reg", "add", "HKLM\\Software\\Zuvo", "/v", "InstallDir", "/d", KOREAN_DIR, "/f"],
                   capture_output=True, timeout=60)
    p = start_setup(headless, ["-1"])
    text = answer_box(1, "headless-korean-folder.png")
    code = finish(p, 60)
    check(text is not None and NOT_IN_LOG in text and "安装文件夹无效：" in text and KOREAN_DIR in text,
          "headless: the Korean InstallDir is refused with 085 in Chinese (%s)" % text)
    check(code == 4, "headless: the refused folder exits 4 (got %s)" % code)
    check(not os.path.exists(unixpath("C:\\게임 폴더")) and not os.path.exists(DEFAULT_DIR) and not uninstall_key_exists(),
          "headless: the refused folder installs nothing")
    subprocess.run(["wine", "reg", "delete", "HKLM\\Software\\Zuvo", "/f"], capture_output=True, timeout=60)
    p = start_setup(headless, ["-1"])
    seen, end = set(), time.time() + 180
    while p.poll() is None and time.time() < end:  # X windows of the program, polled until it ends
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--classname", "setup"], capture_output=True)
        seen.update(r.stdout.split())
        time.sleep(0.05)
    code = finish(p, 5)
    check(code == 0, "headless: installs with exit 0 (got %s)" % code)
    check(not seen, "headless: shows no window (saw %d)" % len(seen))
    check("setup: page " not in events() and "setup: loading window shown" not in events(), "headless: no page or loading window")
    check(os.path.exists(os.path.join(DEFAULT_DIR, "Zuvo.exe")), "headless: Zuvo.exe installed")


# --- rules -----------------------------------------------------------------

def case_rules():
    lang = "cn"
    caption = LANGS[lang]["caption"]
    temp_before = temp_setup_folders()
    # Cancel on each page before the install: yes ends Setup, nothing is left.
    for page in range(8):
        p = start_setup(DIST_SETUP, ["-1"])
        choose_language(lang, quick=True)
        for index in range(page):  # Enter presses next (the buttons are held while a browser view is made)
            wait_page(index)
            wait_ready(index)
            subprocess.run(["xdotool", "key", "Return"], capture_output=True)
        check(wait_page(page), "cancel_page_%d: on the page" % page)
        wait_ready(page)
        screenshot("cancel_page_%d.png" % page)
        subprocess.run(["xdotool", "key", "Escape"], capture_output=True)
        check(answer_box(6, "cancel_page_%d-question.png" % page) is not None, "cancel_page_%d asks 062" % page)
        code = finish(p)
        check(code not in (0, None), "cancel_page_%d: non-zero exit (got %s)" % (page, code))
        check_nothing_left("cancel_page_%d" % page, temp_before, registry=page == 7)

    shot_dir[0] = os.path.join(ARTIFACTS, "sequencing")
    case_sequencing(temp_before)
    shot_dir[0] = os.path.join(ARTIFACTS, run_name)

    # Links, folder checks and a failed install in one run; every drive
    # reports 1000 bytes free, so a good folder gets the low-space question.
    os.makedirs(os.path.join(DEFAULT_DIR, "Zuvo.exe"))  # a folder where a file goes
    p = start_setup(DIST_SETUP, ["-1"], ZUVO_SETUP_TEST_FREE_BYTES="1000")
    choose_language(lang)
    wait_page(0)
    wait_ready(0)
    items = controls(caption)
    for what, c in (("welcome link", control(items, text=SITE)), ("author link", control(items, ID_AUTHOR))):
        if check(c is not None, what + " shows"):
            click(c)
            want = 1 if what == "welcome link" else 2
            check(wait_for(lambda: read_text(LAUNCHES).splitlines().count("weblink %s [SW_SHOWMAXIMIZED]" % SITE) >= want, 10),
                  what + " goes to the launch log, opened maximised (%r)" % read_text(LAUNCHES))
    for index in range(5):
        wait_page(index)
        wait_ready(index)
        if index == 3:  # start-menu folders refused with "070" and "085", then a good one
            start_before = (control(controls(caption), ID_EDIT) or {}).get("text", "")
            for typed, want, shot in (("..\\Zuvo", "开始菜单文件夹名称无效。", "folder_checks-startmenu.png"),
                                      ("게임\\Zuvo", NOT_IN_LOG, "folder_checks-startmenu-korean.png")):
                probe("settext", caption, str(ID_EDIT), typed)
                before = page_count(4)
                click_id(caption, ID_NEXT)
                text = answer_box(1, shot)
                check(text is not None and want in text, "start-menu check: %r shows %r (%s)" % (typed, want, text))
                time.sleep(0.5)
                check(page_count(4) == before and shown_page() == 3, "start-menu check: %r stays on the page" % typed)
            probe("settext", caption, str(ID_EDIT), start_before)
        next_page(lang, index)
    wait_page(5)
    wait_ready(5)
    not_absolute = "安装文件夹必须是完整的路径，例如 C:\\Program Files\\Zuvo盒子"
    unreachable = "无法在该位置创建安装文件夹。"
    for n, (typed, want) in enumerate([("Zuvo", not_absolute), ("C:", not_absolute), ("Q:\\x", unreachable),
                                       ("C:\\windows\\win.ini\\sub", unreachable),
                                       ("C:\\x\\con\\y", "安装文件夹中含有不允许的字符或设备名称。"),
                                       ("C:\\" + "a" * 250, "安装文件夹的路径太长。"),
                                       (KOREAN_DIR, NOT_IN_LOG)]):
        probe("settext", caption, str(ID_EDIT), typed)
        before = page_count(6)
        click_id(caption, ID_NEXT)
        text = answer_box(1, "folder_checks-%d.png" % n)
        check(text is not None and want in text, "folder check: %r shows %r (%s)" % (typed, want, text))
        time.sleep(0.5)
        items = controls(caption)
        check(page_count(6) == before and shown_page() == 5 and (control(items, ID_EDIT) or {}).get("text") == typed
              and control(items, text=LANGS[lang]["titles"][5]) is not None,
              "folder check: %r stays on the folder page with the typed folder" % typed)
    probe("settext", caption, str(ID_EDIT), "C:\\Program Files\\Zuvo盒子")
    # Low space: "no" stays on the folder page, "yes" goes on.
    for answer, shot in ((7, "low_space-no.png"), (6, "low_space-yes.png")):
        before = page_count(6)
        click_id(caption, ID_NEXT)
        text = answer_box(answer, shot)
        check(text is not None and "目标驱动器的剩余空间不足，仍要继续安装吗？" in text and "1000.00Byte" in text,
              "low space: the question shows 069 and the free space (%s)" % text)
        if answer == 7:
            time.sleep(0.5)
            check(page_count(6) == before and shown_page() == 5, "low space: \"no\" stays on the folder page")
        else:
            check(wait_for(lambda: page_count(6) > before, 30), "low space: \"yes\" goes on to the tasks page")
    for index in (6, 7):
        wait_ready(index)
        next_page(lang, index)
    check(wait_for(lambda: "setup: install failed" in events(), 120), "install_failure: the install failed")
    time.sleep(1)
    screenshot("install_failure-page.png")
    items = controls(caption)
    check(control(items, text="“Zuvo盒子”安装未完成") is not None, "install_failure: the failure page's title")
    check(control(items, ID_NEXT) is None and control(items, ID_BACK) is None, "install_failure: back and next hidden")
    check(wait_for(lambda: "setup: ready failure page" in events(), 30), "install_failure: the failure page is ready")
    press_return_to_end(p, "install_failure page")
    code = finish(p)
    check(code not in (0, None), "install_failure: non-zero exit (got %s)" % code)
    check("open " not in read_text(LAUNCHES), "install_failure: no finish action, Zuvo.exe not started")

    shot_dir[0] = os.path.join(ARTIFACTS, "headless")
    case_headless()


# --- edges -----------------------------------------------------------------

def pages_by_return(last, first=0):
    """From page `first`, Enter (next) on each page before `last`."""
    for index in range(first, last):
        wait_page(index)
        wait_ready(index)
        subprocess.run(["xdotool", "key", "Return"], capture_output=True)
    return wait_page(last) and wait_ready(last)


def no_box_for(seconds):
    return not wait_for(lambda: PRODUCT_NAME in top_titles(), seconds)


def edit_text():
    return (control(controls(LANGS["cn"]["caption"]), ID_EDIT) or {}).get("text")


def escape_and_cancel(what, p):
    """Esc on the page (after a search held the buttons), yes to 062."""
    subprocess.run(["xdotool", "key", "Escape"], capture_output=True)
    check(answer_box(6, what + "-question.png") is not None, what + ": Esc asks 062")
    code = finish(p)
    check(code not in (0, None), what + ": cancel ends Setup non-zero (got %s)" % code)


def search_setting(show, quit, message, drives, files="Zuvo.exe", key="HKEY_LOCAL_MACHINE\\SOFTWARE\\ZuvoNone"):
    return " | ".join([key, "InstallDir", str(show), str(quit), message, str(drives), files, "0"])


def case_search(temp_before):
    caption = LANGS["cn"]["caption"]
    # Not found, with its message: one box, then the page stays usable.
    exe = pack_fixture("search_message", settings={"自动定位默认安装路径": search_setting(1, 0, "没有找到已安装的 Zuvo盒子", 0)})
    p = start_setup(exe, ["-1"])
    choose_language("cn", quick=True)
    pages_by_return(5)
    text = answer_box(1, "search-not-found-message.png")
    check(text is not None and "没有找到已安装的 Zuvo盒子" in text, "search: not found shows its message (%s)" % text)
    check(no_box_for(2) and shown_page() == 5 and edit_text() is not None, "search: one message, the folder page stays")
    screenshot("search-not-found-page.png")
    escape_and_cancel("search-not-found", p)

    # With the quit flag: the message twice, then Setup ends; nothing installed.
    exe = pack_fixture("search_quit", settings={"自动定位默认安装路径": search_setting(1, 1, "请先安装 Zuvo盒子", 0)})
    p = start_setup(exe, ["-1"])
    choose_language("cn", quick=True)
    pages_by_return(5)
    texts = [answer_box(1, "search-quit-message-%d.png" % n) for n in (1, 2)]
    check(all(t is not None and "请先安装 Zuvo盒子" in t for t in texts), "search quit: the message shows twice (%s)" % texts)
    code = finish(p, 60)
    check(code not in (0, None), "search quit: Setup ends non-zero (got %s)" % code)
    check("setup: install" not in events(), "search quit: no install ran")
    check_nothing_left("search quit", temp_before)

    # Found in the registry: the folder page's edit shows it.
    found = "C:\\找到的 目录\\Zuvo 盒子"
    subprocess.run(["wine", "reg", "add", "HKLM\\Software\\Zuvo", "/v", "InstallDir", "/d", found, "/f"], capture_output=True, timeout=60)
    p = start_setup(DIST_SETUP, ["-1"])
    choose_language("cn", quick=True)
    pages_by_return(5)
    shown = wait_for(lambda: edit_text() == found and edit_text(), 20)
    check(shown == found, "search found: the edit shows %s (got %r)" % (found, edit_text()))
    screenshot("search-found.png")
    escape_and_cancel("search-found", p)
    subprocess.run(["wine", "reg", "delete", "HKLM\\Software\\Zuvo", "/f"], capture_output=True, timeout=60)


def case_drive_search():
    """The drive search over the prefix's drives, with z: (the host's root)
    unmapped: the folder holding the wanted file lands in the edit box."""
    global EVENTS, LAUNCHES, PROBE
    hidden = os.path.join(DRIVE_C, "Zuvo 搜索", "深处")
    os.makedirs(hidden, exist_ok=True)
    open(os.path.join(hidden, "zuvo_find_me.dat"), "w").close()
    exe = pack_fixture("search_drives", settings={"自动定位默认安装路径": search_setting(0, 0, "", 1, "zuvo_find_me.dat")})
    local = os.path.join(DRIVE_C, "zuvo-e2e")
    os.makedirs(local, exist_ok=True)
    shutil.copy(exe, os.path.join(local, "Setup.exe"))
    shutil.copy(PROBE, os.path.join(local, "wizard_probe.exe"))
    saved = (EVENTS, LAUNCHES, PROBE)
    EVENTS, LAUNCHES, PROBE = (os.path.join(local, n) for n in ("events.log", "launch.log", "wizard_probe.exe"))
    zlink = os.path.join(PREFIX, "dosdevices", "z:")
    ztarget = os.readlink(zlink) if os.path.islink(zlink) else None
    if ztarget:
        os.unlink(zlink)
    try:
        log("drives: %s" % sorted(os.listdir(os.path.join(PREFIX, "dosdevices"))))
        p = start_setup("C:\\zuvo-e2e\\Setup.exe", ["-1"])
        choose_language("cn", quick=True)
        pages_by_return(5)
        want = "C:\\Zuvo 搜索\\深处"
        got = wait_for(lambda: edit_text() == want and want, 120, 0.5)
        check(got == want, "drive search: the edit shows %s (got %r)" % (want, edit_text()))
        screenshot("search-drives-found.png")
        escape_and_cancel("search-drives", p)
    finally:
        if ztarget:
            os.symlink(ztarget, zlink)
        EVENTS, LAUNCHES, PROBE = saved
        shutil.rmtree(local, ignore_errors=True)
        shutil.rmtree(os.path.join(DRIVE_C, "Zuvo 搜索"), ignore_errors=True)


def damage_first_file(exe):
    """XORs bytes in the middle of the data of file id 1 (Zuvo.exe, the only
    installed file) of an appended payload: the zlib block check must see it."""
    import struct
    import zlib
    data = bytearray(open(exe, "rb").read())
    words = struct.unpack("<24I", bytes(data[-96:]))
    index = zlib.decompress(bytes(data[words[19]:words[19] + words[20]]))
    for n in range(words[3]):
        file_id, _, _, offset, length = struct.unpack_from("<5I", index, words[4] + 20 * n)
        if file_id == 1:
            check(data[offset + 4] == 0x78, "damaged: the chunk of file 1 starts with a zlib block")
            for i in range(offset + length // 2, offset + length // 2 + 32):
                data[i] ^= 0x5A
            open(exe, "wb").write(bytes(data))
            return True
    return check(False, "damaged: the payload has a chunk for file 1")


def case_damaged(temp_before):
    caption = LANGS["cn"]["caption"]
    exe = pack_fixture("damaged")
    damage_first_file(exe)
    shutil.rmtree(DEFAULT_DIR, ignore_errors=True)
    p = start_setup(exe, ["-1"])
    choose_language("cn", quick=True)
    pages_by_return(7)
    subprocess.run(["xdotool", "key", "Return"], capture_output=True)  # 安装(&I)
    check(wait_for(lambda: "setup: install failed" in events(), 120), "damaged: the install failed")
    time.sleep(1)
    screenshot("install_failure-damaged-page.png")
    items = controls(caption)
    check(control(items, text="“Zuvo盒子”安装未完成") is not None, "damaged: the failure page's title")
    error = [c["text"] for c in items if c["text"].startswith("安装过程中出现错误")]
    log("damaged: %s" % error)
    check(bool(error) and len(error[0]) > len("安装过程中出现错误：") + 2, "damaged: the failure page names the engine's error")
    check(control(items, ID_NEXT) is None and control(items, ID_BACK) is None, "damaged: back and next hidden")
    click_id(caption, ID_CANCEL)
    code = finish(p)
    check(code not in (0, None), "damaged: non-zero exit (got %s)" % code)
    check("open " not in read_text(LAUNCHES), "damaged: no finish action, Zuvo.exe not started")
    check(not os.path.exists(os.path.join(DEFAULT_DIR, "Zuvo.exe")), "damaged: the damaged file is not left installed")
    check(not os.path.exists(desktop_link()), "damaged: no desktop shortcut")
    check(not uninstall_key_exists(), "damaged: no Uninstall entry")
    shutil.rmtree(DEFAULT_DIR, ignore_errors=True)


def case_close_rules():
    """The window's close on a page asks 062; during an install kept busy by a
    component (the marker waits while its hold file exists) close requests
    are refused without a question and the install completes."""
    caption = LANGS["cn"]["caption"]
    folder = os.path.join(WORK, "close_rules")
    os.makedirs(os.path.join(folder, "pkg"))
    shutil.copy(os.path.join(BIN, "setup_marker.exe"), os.path.join(folder, "pkg", "busy.exe"))
    exe = pack_fixture("close_rules", extra_files=["package | pkg/busy.exe"],
                       sections="[components]\n忙碌组件 | pkg/busy.exe | HKEY_LOCAL_MACHINE\\SOFTWARE\\ZuvoBusyNone | Installed | before\n")
    markers, hold = os.path.join(WORK, "markers.log"), os.path.join(WORK, "hold")
    open(hold, "w").close()
    shutil.rmtree(DEFAULT_DIR, ignore_errors=True)
    p = start_setup(exe, ["-1"], ZUVO_MARKER_LOG=winpath(markers), ZUVO_MARKER_HOLD=winpath(hold))
    choose_language("cn", quick=True)
    pages_by_return(3)
    probe("close", caption)
    check(answer_box(7, "close_rules-page-question.png") is not None, "close_rules: the window's close on a page asks 062")
    check(shown_page() == 3 and control(controls(caption), ID_NEXT) is not None, "close_rules: \"no\" stays on the page")
    pages_by_return(7, first=3)
    subprocess.run(["xdotool", "key", "Return"], capture_output=True)  # 安装(&I)
    busy = wait_for(lambda: "busy.exe" in read_text(markers), 60)
    check(busy, "close_rules: the component runs and holds the install")
    if busy:
        probe("close", caption)
        subprocess.run(["xdotool", "key", "alt+F4"], capture_output=True)
        check(no_box_for(3), "close_rules: a close during the install asks nothing")
        items = controls(caption)
        check(bool(items) and shown_page() == 8, "close_rules: the wizard stays on the progress page")
        states = [c["enabled"] for c in items if c["id"] in (ID_BACK, ID_NEXT, ID_CANCEL)]
        check(len(states) == 3 and not any(states), "close_rules: the three buttons are disabled during the install")
        check(control(items, text="忙碌组件") is not None, "close_rules: the progress page names the component it waits for")
        screenshot("close_rules-busy-progress.png")
    os.remove(hold)
    check(wait_page(9, 120) and wait_ready(9), "close_rules: the install completes and the finish page shows")
    check("busy.exe released" in read_text(markers), "close_rules: the component ran to its end")
    check("setup: install failed" not in events(), "close_rules: the install did not fail")
    screenshot("close_rules-finish.png")
    click_id(caption, ID_CANCEL)
    code = finish(p)
    check(code == 0, "close_rules: 完成 ends Setup with 0 (got %s)" % code)
    check(os.path.exists(os.path.join(DEFAULT_DIR, "Zuvo.exe")), "close_rules: Zuvo.exe installed")
    # The desktop task was left ticked: its shortcut is made; no task made a Quick Launch one.
    check(os.path.exists(desktop_link()), "close_rules: the desktop task made its shortcut")
    check(not quick_launch_links(), "close_rules: no Quick Launch shortcut (%s)" % quick_launch_links())


def case_edges():
    temp_before = temp_setup_folders()
    for name, run in (("install_failure", lambda: case_damaged(temp_before)), ("search", lambda: case_search(temp_before)),
                      ("search", case_drive_search), ("close_rules", case_close_rules)):
        shot_dir[0] = os.path.join(ARTIFACTS, name)
        try:
            run()
        except Exception as e:  # the next case still runs
            check(False, "harness in %s: %r" % (name, e))


def main():
    try:
        {"walk": case_walk, "rules": case_rules, "edges": case_edges}[run_name]()
    except Exception as e:  # a harness fault is a failure too
        check(False, "harness: %r" % e)
    finally:
        # A client a case started may still be writing its event log into
        # WORK: the prefix's programs end first (the prefix is this run's own).
        subprocess.run(["wineserver", "-k"], capture_output=True, timeout=60)
        shutil.rmtree(WORK, ignore_errors=True)  # a few hundred MB of packed setups
    log("%d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
