#!/usr/bin/env python3
"""Seeds the game catalogue "npGameData.DLL" of a program folder with games, so
the client's library grid has something to show (demo, end-to-end tests,
benchmarks). Rows are written the way the client records games: texts
percent-encoded (every character from U+0080 as UTF-8 %XX), web games type 2,
Flash games type 1; thumbnails go to "Jpgs\\<name>.jpg" beside the catalogue.

  seed_catalogue.py --product build/win32/product --samples
  seed_catalogue.py --product DIR --reset --count 23 --close 0

--samples   the local test portal's sample games (portal/content.py)
--count N   N numbered web games "测试游戏 0001" ... (after the samples)
--reset     removes every Games row first (Users and Install stay)
--close V   sets Install.I_Close to V (1 hide to tray, 0 quit)
--portal B  portal base for the game addresses (default http://127.0.0.1:8765/)
"""
import argparse
import os
import shutil
import sqlite3
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "portal"))

CREATE = [
    "CREATE TABLE Games ([G_ID] integer PRIMARY KEY autoincrement, [G_Name] varchar (50000),[G_Introduce] varchar (50000),"
    "[G_WebUrl] varchar(50000) ,[W_Url] varchar (50000),[G_Type] int default 1,[G_Favorite] int default 1,"
    "[W_kf] varchar(50000),[W_gw] varchar(50000),[G_Del] int default 1,"
    "[G_DateTime] datetime default (datetime('now', 'localtime')))",
    "CREATE TABLE Users ([G_ID] integer PRIMARY KEY autoincrement, [U_UserName] varchar (500),"
    "[U_PassWord] varchar (5000),[U_DateTime] datetime default (datetime('now', 'localtime')))",
    "CREATE TABLE Install ([I_Close] int default 1)",
]


def url_encode(text):
    """The client's percent codec: ASCII unchanged, every other UTF-16 unit as UTF-8 %XX."""
    out = []
    for ch in text:
        code = ord(ch)
        units = [code] if code < 0x10000 else [0xD800 + ((code - 0x10000) >> 10), 0xDC00 + ((code - 0x10000) & 0x3FF)]
        for u in units:
            if u < 0x80:
                out.append(chr(u))
            elif u < 0x800:
                out.append("%%%02X%%%02X" % (0xC0 | (u >> 6), 0x80 | (u & 0x3F)))
            else:
                out.append("%%%02X%%%02X%%%02X" % (0xE0 | (u >> 12), 0x80 | ((u >> 6) & 0x3F), 0x80 | (u & 0x3F)))
    return "".join(out)


def open_catalogue(path):
    fresh = not os.path.exists(path)
    db = sqlite3.connect(path)
    if fresh:
        db.execute("PRAGMA page_size=1024")
        for sql in CREATE:
            db.execute(sql)
        db.execute("Insert Into Install(I_Close) Values(1)")
        db.commit()
    return db


def make_thumb(path, index, label_source=None):
    if label_source and os.path.exists(label_source):
        shutil.copyfile(label_source, path)
        return
    palette = ["#3366cc", "#cc6633", "#33aa55", "#aa3388", "#887711", "#117788", "#444444", "#bb2222"]
    try:
        import samples
        samples.make_jpeg(path, palette[index % len(palette)], "#ffdd33", index)
    except Exception as exc:  # a missing thumbnail only leaves the tile empty
        print("thumbnail not made: %s (%s)" % (path, exc), file=sys.stderr)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--product", required=True, help="program folder holding npGameData.DLL")
    ap.add_argument("--samples", action="store_true")
    ap.add_argument("--count", type=int, default=0)
    ap.add_argument("--reset", action="store_true")
    ap.add_argument("--close", type=int, choices=(0, 1))
    ap.add_argument("--favourite-every", type=int, default=0, help="every n-th game is a favourite")
    ap.add_argument("--no-thumbs", action="store_true")
    ap.add_argument("--portal", default="http://127.0.0.1:8765/")
    args = ap.parse_args()

    base = args.portal if args.portal.endswith("/") else args.portal + "/"
    jpgs = os.path.join(args.product, "Jpgs")
    os.makedirs(jpgs, exist_ok=True)
    os.makedirs(os.path.join(args.product, "Games"), exist_ok=True)
    db = open_catalogue(os.path.join(args.product, "npGameData.DLL"))
    if args.reset:
        db.execute("Delete From Games")
    if args.close is not None:
        db.execute("Update Install Set [I_Close]=%d" % args.close)

    games = []  # (name, type, W_Url, G_WebUrl, G_Introduce)
    if args.samples:
        import content
        for g in content.GAMES:
            page = base + "tarnel/games/%s.html" % g.slug
            if g.kind == "FlashTable":
                movie = (base + "tarnel/swf/" + g.movie_file + "?Zuvo") if g.online else ""
                games.append((g.name, 1, movie, page, content.percent_encode_intro(content.intro_markup(g))))
            else:
                games.append((g.name, 2, base.rstrip("/") + g.web_path, page, ""))
    for i in range(1, args.count + 1):
        games.append(("测试游戏 %04d" % i, 2, base + "webgames/test%d/play.html" % i, base + "tarnel/games/puzzle.html", ""))

    # Newest first in the library: the first game listed gets the latest time.
    total = len(games)
    shared_thumb = None
    for n, (name, kind, wurl, page, intro) in enumerate(games):
        stamp = "datetime('2026-01-01 00:00:00', '+%d seconds')" % (total - n)
        favourite = 2 if args.favourite_every and n % args.favourite_every == 0 else 1
        db.execute(
            "Insert Into Games(G_Name,W_Url,G_Introduce,G_WebUrl,G_Type,G_Favorite,G_DateTime) Values(?,?,?,?,?,?,%s)" % stamp,
            (url_encode(name), url_encode(wurl) if wurl else None, url_encode(intro), url_encode(page), kind, favourite))
        if not args.no_thumbs:
            thumb = os.path.join(jpgs, name + ".jpg")
            # Many games share one picture: drawing thousands would take minutes.
            make_thumb(thumb, n, shared_thumb if n >= 24 else None)
            if n == 23:
                shared_thumb = thumb
    db.commit()
    rows = db.execute("Select count(*) From Games Where G_Del = 1").fetchone()[0]
    db.close()
    print("catalogue %s: %d games shown" % (os.path.join(args.product, "npGameData.DLL"), rows))


if __name__ == "__main__":
    main()
