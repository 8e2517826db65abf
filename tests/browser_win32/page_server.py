#!/usr/bin/env python3
"""Tiny HTTP server with the pages the browser view's Wine tests load.

    python3 page_server.py -- <command> [args...]

Serves on a free port of 127.0.0.1 while the command runs; the command sees
ZUVO_TEST_BASE=http://127.0.0.1:<port>/ (Wine passes it on). Exit code: the
command's.
"""

import http.server
import os
import struct
import subprocess
import sys
import threading
import time
import zlib


def png(width, height, rgb):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    row = b"\x00" + bytes(rgb) * width
    raw = row * height
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


CALL_API = [
    "javascript:CALL_API('FlashTable','小 游戏|/thumb.png|/games/small.swf|%3Cul%20class=%22game_keyboard%22%3E%3C/ul%3E')",
    "javascript:CALL_API('WebTable','Web Game|thumb.png|http://127.0.0.1/web/?a=1&b=2')",
    "javascript:CALL_API('openTable','排行 Tab|http://127.0.0.1/tarnel/html/hot/rank.htm')",
]


def links_page():
    items = "".join(
        '<li><a target="_blank" href="%s">%s</a></li>' % (href.replace("&", "&amp;"), name)
        for href, name in zip(CALL_API, ["Flash 游戏", "网页游戏", "排行榜"]))
    return ("""<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">
<html><head><meta http-equiv="Content-Type" content="text/html; charset=utf-8">
<title>游戏页面 测试</title></head>
<body>
<h1>找游戏：热门推荐</h1>
<p>这是一个测试页面，包含中文文字、列表、图片和链接。The quick brown fox jumps over the lazy dog.</p>
<img src="thumb.png" width="48" height="48"> <img src="/thumb.png">
<ul>%s</ul>
<p><a href="second.html">下一页 (second page)</a> |
<a Type="8" target="_blank" href="login.html">登录</a> |
<a TYPE="9" target="_blank" href="register.html">注册</a></p>
<ol><li>第一项</li><li>第二项</li></ol>
</body></html>""" % items)


GBK_PAGE = "<html><head><title>中文游戏 GBK</title></head><body>简体中文页面</body></html>".encode("gbk")
GBK_META_PAGE = ('<html><head><meta http-equiv="Content-Type" content="text/html; charset=gb2312">'
                 "<title>元标签 GBK</title></head><body>内容</body></html>").encode("gbk")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def reply(self, status, body, content_type="text/html; charset=utf-8", headers=()):
        if isinstance(body, str):
            body = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        while "//" in path:
            path = path.replace("//", "/")
        if path == "/links.html":
            self.reply(200, links_page())
        elif path == "/second.html":
            self.reply(200, "<title>Second</title><p>第二页</p>")
        elif path == "/zero":
            self.reply(200, "0", "text/html")
        elif path == "/plain":
            self.reply(200, "0", "text/plain")
        elif path == "/gbk.html":
            self.reply(200, GBK_PAGE, "text/html; charset=GBK")
        elif path == "/gbk-meta.html":
            self.reply(200, GBK_META_PAGE, "text/html")
        elif path == "/thumb.png":
            self.reply(200, png(32, 32, (220, 40, 40)), "image/png")
        elif path == "/setcookie":
            self.reply(200, "<title>set</title>set", headers=[("Set-Cookie", "session=zuvo42; Path=/")])
        elif path == "/showcookie":
            self.reply(200, "<title>cookie</title>cookie=[%s]" % self.headers.get("Cookie", ""))
        elif path == "/frames.html":
            self.reply(200, '<title>Frames</title><iframe src="second.html"></iframe>'
                            '<iframe src="framelink.html"></iframe>')
        elif path == "/framelink.html":
            self.reply(200, '<a target="_blank" href="%s">in frame</a>' % CALL_API[2])
        elif path == "/biglink.html":
            self.reply(200, '<a target="_blank" href="%s">WWWWWWWWWWWWWWWWWWWWWWWW</a><p>not a link</p>' % CALL_API[1])
        elif path == "/slow":
            time.sleep(4)
            self.reply(200, "<title>slow</title>")
        else:
            self.reply(404, "<title>404 Not Found</title>Not Found")


def sample_sprite():
    """A stand-in key-help sprite (77 x 704): a coloured band per icon, a key cap at 553."""
    width, height = 77, 704
    rows = []
    bands = [0, 33, 68, 103, 136, 168, 200, 232, 264, 296, 328, 360, 392, 424, 456, 488, 520, 588, 628, 674]
    for y in range(height):
        row = bytearray()
        for x in range(width):
            colour = (255, 255, 255)
            for i, top in enumerate(bands):
                if top <= y < top + 30 and x < 76 and (x < 2 or x > 20 or y in (top, top + 29)):
                    colour = ((i * 53) % 200, 90 + (i * 31) % 120, 160)
            if 553 <= y < 575 and x < 24:
                colour = (250, 250, 220) if 0 < x < 23 and 553 < y < 574 else (49, 101, 52)
            row += bytes(colour)
        rows.append(b"\x00" + bytes(row))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(b"".join(rows))) + chunk(b"IEND", b""))


def main():
    if sys.argv[1:2] == ["--sprite"]:
        with open(sys.argv[2], "wb") as out:
            out.write(sample_sprite())
        return 0
    command = sys.argv[1:]
    if command[:1] == ["--"]:
        command = command[1:]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    port = server.server_address[1]
    if not command:
        print("TEST_BASE=http://127.0.0.1:%d/" % port, flush=True)
        threading.Event().wait()
    env = dict(os.environ, ZUVO_TEST_BASE="http://127.0.0.1:%d/" % port)
    try:
        return subprocess.call(command, env=env)
    finally:
        server.shutdown()


if __name__ == "__main__":
    sys.exit(main())
