#!/usr/bin/env python3
"""Local test portal for the Zuvo client and player (standard library only).

    python3 portal/server.py --port 8765          # serves http://127.0.0.1:8765/
    python3 portal/server.py --port 0             # picks a free port

The first line on stdout is "PORTAL_PORT=<port>" once the server listens.
Endpoints are listed in portal/README.md.
"""

import argparse
import html
import http.server
import os
import posixpath
import re
import sys
import tempfile
import threading
import time
from urllib.parse import unquote_to_bytes, quote

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import content   # noqa: E402
import samples   # noqa: E402

BIG_FILE_BYTES = 50 * 1024 * 1024
HUGE_DECLARED_BYTES = 10 * 1024 ** 4             # 10 TB: more than any disk
_BIG_PATTERN = bytes(range(256)) * 256          # 64 KB, repeated

# "a&b #1" / "p=q+1%" holds every character that breaks a query sent unencoded.
DEFAULT_ACCOUNTS = {"player": "secret", "玩家": "密码123", "a&b": "p=q", "a&b #1": "p=q+1%"}


def decode_text(raw):
    """Percent-decodes a latin-1 request text; UTF-8, else GBK, else latin-1."""
    data = unquote_to_bytes(raw.encode("latin-1", errors="replace"))
    for enc in ("utf-8", "gbk"):
        try:
            return data.decode(enc)
        except UnicodeDecodeError:
            pass
    return data.decode("latin-1")


def parse_account_query(query):
    """Parses a query the way a web server does: split at every "&", then at
    the first "="; "+" is a blank; %XX is decoded as UTF-8 (else GBK).

    A value holding a raw "&", "=" or "#" is cut here just as a real server
    would cut it, so a client that does not encode its values fails visibly.
    """
    fields = {}
    for part in query.split("&"):
        if not part:
            continue
        name, _, value = part.partition("=")
        fields.setdefault(decode_text(name.replace("+", " ")), decode_text(value.replace("+", " ")))
    return fields


def account_fields(query, names):
    """The named fields of an account query, or None when one is missing."""
    fields = parse_account_query(query)
    if any(n not in fields for n in names):
        return None
    return [fields[n] for n in names]


class PortalState:
    def __init__(self):
        self.lock = threading.Lock()
        self.accounts = dict(DEFAULT_ACCOUNTS)
        self.update_reply = "3.0|当前已是最新版本"
        self.requests = []          # request paths, newest last (for tests)
        self.account_delay = 0.0    # seconds before a login or registration reply
        self.account_reply = "normal"   # normal | empty | long | 500

    def log(self, line):
        with self.lock:
            self.requests.append(line)
            del self.requests[:-500]


class PortalHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "ZuvoTestPortal/1.0"
    # As web servers do on keep-alive connections: with Nagle's algorithm on,
    # the tail of a body write that is not a whole segment waits for the
    # client's delayed acknowledgement (40 ms on Linux), and a client whose
    # read ends inside that tail stalls for it.
    disable_nagle_algorithm = True

    # ---- plumbing -------------------------------------------------------

    def parse_request(self):
        # A search keyword or account value typed with blanks may reach us
        # unescaped ("GET /x?keyword=a b HTTP/1.1"); keep it as one target.
        words = self.raw_requestline.rstrip(b"\r\n").split(b" ")
        if len(words) > 3 and words[-1].startswith(b"HTTP/"):
            target = b"%20".join(words[1:-1])
            self.raw_requestline = b" ".join([words[0], target, words[-1]]) + b"\r\n"
        return super().parse_request()

    def log_message(self, fmt, *args):
        if self.server.verbose:
            sys.stderr.write("portal: " + (fmt % args) + "\n")

    @property
    def state(self):
        return self.server.state

    def base_url(self):
        host = self.headers.get("Host") or "127.0.0.1:%d" % self.server.server_address[1]
        return "http://%s/" % host

    def send_body(self, body, status=200, ctype="text/html; charset=utf-8", headers=()):
        if isinstance(body, str):
            body = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        for k, v in headers:
            self.send_header(k, v)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def send_file(self, path, ctype):
        try:
            with open(path, "rb") as f:
                data = f.read()
        except OSError:
            return self.not_found()
        self.send_body(data, ctype=ctype)

    def not_found(self):
        self.send_body(content.page("404 Not Found", "<h1>404</h1><p>页面不存在</p>"), status=404)

    def cookie_user(self):
        m = re.search(r"(?:^|;\s*)zuvo_user=([^;]*)", self.headers.get("Cookie") or "")
        return decode_text(m.group(1)) if m else ""

    # ---- dispatch -------------------------------------------------------

    def do_HEAD(self):
        self.do_GET()

    def do_GET(self):
        raw_path, _, raw_query = self.path.partition("?")
        if raw_path.startswith("http://"):          # absolute form from a proxy-style client
            raw_path = "/" + raw_path.split("/", 3)[3] if raw_path.count("/") >= 3 else "/"
        # The client's address builders put two slashes after the host.
        path = re.sub(r"/{2,}", "/", decode_text(raw_path))
        path = posixpath.normpath(path) if path != "/" else "/"
        line = path + ("?" + raw_query if raw_query else "")
        if path == "/my/space1.php":
            line += " user=" + self.cookie_user()     # shows whether the page was loaded logged in
        self.state.log(line)
        try:
            self.route(path, raw_query)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def route(self, path, raw_query):
        base = self.base_url()
        lower = path.lower()
        exact = {
            "/": lambda: content.home_page(base),
            "/index.html": lambda: content.home_page(base),
            "/tarnel/html/topleft/0.html": lambda: content.flash_section(base),
            "/tarnel/html/hot/rank.htm": lambda: content.hot_section(base),
            "/tarnel/html/pondrix/index.htm": lambda: content.online_section(base),
            "/tarnel/html/left/0/0.html": lambda: content.feature_section(base),
            "/tarnel/html/ad/addown.html": lambda: content.ad_page(base),
            "/tarnel/html/big.html": lambda: content.large_page(base),
            "/kefu.htm": content.service_page,
            "/html/chongzhi.html": content.topup_page,
            "/my/space1.php": lambda: content.space_page(self.cookie_user(), base),
            "/my/login.html": lambda: content.page("登录", "<p>请在客户端中登录。</p>"),
            "/my/register.html": lambda: content.page("注册", "<p>请在客户端中注册。</p>"),
        }
        if self.server.test_links:
            port = self.server.server_address[1]
            exact.update({
                "/tarnel/html/hot/rank.htm": lambda: content.hot_section_with_tests(base, port),
                "/tarnel/html/left/0/0.html": lambda: content.feature_section_with_frame(base),
                "/tarnel/html/test/games.html": lambda: content.test_games_page(base, port),
                "/tarnel/html/test/frame-list.html": lambda: content.frame_list_page(base),
                "/tarnel/html/test/hostile.html": lambda: content.hostile_page(base, port),
            })
        if path in exact:
            return self.send_body(exact[path]())
        if path == "/tarnel/html/gbk.html":
            return self.send_body(content.gbk_page(), ctype="text/html; charset=gbk")
        if path == "/tarnel/php/search.php":
            return self.search(raw_query, base)
        if path in ("/my/login.php", "/login.php"):
            return self.login(raw_query)
        if path in ("/my/register.php", "/register.php"):
            return self.register(raw_query)
        if path == "/my/logout.php":
            return self.send_body(content.space_page("", base),
                                  headers=[("Set-Cookie", "zuvo_user=; Path=/; Max-Age=0")])
        m = re.fullmatch(r"/tarnel/games/([^/]+)\.html", path)
        if m and m.group(1) in content.GAMES_BY_SLUG:
            return self.send_body(content.game_page(content.GAMES_BY_SLUG[m.group(1)], base))
        m = re.fullmatch(r"/tarnel/jpgs/([^/]+)", path)
        if m:
            return self.send_file(os.path.join(self.server.cache_dir, "jpg_" + m.group(1)), "image/jpeg")
        m = re.fullmatch(r"/tarnel/swf/([^/]+)", path)
        if m:
            return self.send_file(os.path.join(self.server.cache_dir, "swf_" + m.group(1)),
                                  "application/x-shockwave-flash")
        if path.startswith("/webgames/") or path.startswith("/url_pellgame/") or path.startswith("/url_Pellgame/"):
            return self.send_body(content.web_game_page("网页游戏 " + path.split("/")[2]))
        if lower == "/maker" or lower.startswith("/maker/"):
            return self.maker(path, base)
        if path.startswith("/fail/"):
            return self.failure(path[len("/fail/"):], raw_query)
        if path.startswith("/big/"):
            return self.big_file(raw_query)
        if path.startswith("/redirect/"):
            return self.redirect(path[len("/redirect/"):])
        if path == "/_portal/update":
            return self.set_update(raw_query)
        if path == "/_portal/accounts":
            return self.set_accounts(raw_query)
        if path == "/_portal/requests":
            with self.state.lock:
                text = "\n".join(self.state.requests)
            return self.send_body(text, ctype="text/plain; charset=utf-8")
        return self.not_found()

    # ---- account requests ----------------------------------------------

    def account_reply(self, body, headers=()):
        """Sends an account reply as the control endpoint asks (delay, breakage)."""
        with self.state.lock:
            delay, mode = self.state.account_delay, self.state.account_reply
        if delay > 0:
            time.sleep(delay)
        if mode == "empty":
            return self.send_body(b"")
        if mode == "long":
            return self.send_body(content.page("服务器繁忙", "<p>" + "服务器繁忙，请稍后再试。" * 120 + "</p>"))
        if mode == "500":
            return self.send_body(content.page("500", "<h1>服务器内部错误</h1>"), status=500)
        return self.send_body(body, headers=headers)

    def set_accounts(self, raw_query):
        fields = parse_account_query(raw_query)
        reply = fields.get("reply", "normal")
        if reply not in ("normal", "empty", "long", "500"):
            return self.send_body("bad reply=", status=400, ctype="text/plain")
        try:
            delay = float(fields.get("delay", "0"))
        except ValueError:
            return self.send_body("bad delay=", status=400, ctype="text/plain")
        with self.state.lock:
            self.state.account_delay = max(0.0, delay)
            self.state.account_reply = reply
        return self.send_body("ok", ctype="text/plain")

    def login(self, raw_query):
        fields = account_fields(raw_query, ["username", "password", "cookiesstate"])
        if fields is None:
            return self.send_body("参数错误")
        user, password, keep = fields
        if not user:
            return self.account_reply("请输入用户名")
        with self.state.lock:
            known = self.state.accounts.get(user)
        if known is None or known != password:
            return self.account_reply("用户名或密码错误")
        cookie = "zuvo_user=%s; Path=/" % quote(user, safe="")
        if keep == "1":
            cookie += "; Max-Age=2592000"
        # Body exactly "0": the client reduces the document to its text.
        return self.account_reply("0", headers=[("Set-Cookie", cookie)])

    def register(self, raw_query):
        fields = account_fields(raw_query, ["username", "password", "email"])
        if fields is None:
            return self.send_body("参数错误")
        user, password, email = fields
        if not user.strip(" ") or not password.strip(" "):   # blanks only count as empty
            return self.account_reply("用户名和密码不能为空")
        if "@" not in email:
            return self.account_reply("邮箱格式不正确")
        with self.state.lock:
            taken = user in self.state.accounts
            if not taken:
                self.state.accounts[user] = password
        if taken:
            return self.account_reply("该用户名已被注册")
        return self.account_reply("0", headers=[("Set-Cookie", "zuvo_user=%s; Path=/" % quote(user, safe=""))])

    def search(self, raw_query, base):
        # The keyword arrives as typed: blanks, "&" and "#" may be part of it.
        keyword = raw_query[len("keyword="):] if raw_query.startswith("keyword=") else ""
        return self.send_body(content.search_page(decode_text(keyword), base))

    # ---- maker's site ---------------------------------------------------

    def maker(self, path, base):
        lower = path.lower()
        m = re.fullmatch(r"/maker/v/([^/]+)/update\.html", path)
        if m:
            return self.send_body(m.group(1) + "|测试版本")
        if lower.endswith("/long/update.html"):
            return self.send_body("<p>" + "服务器繁忙，请稍后再试。" * 12 + "</p>")
        if lower.endswith("update.html"):
            with self.state.lock:
                reply = self.state.update_reply
            return self.send_body(reply)
        if "news" in lower:
            return self.send_body(content.maker_page("news", base))
        if "tj" in lower or "recommend" in lower:
            return self.send_body(content.maker_page("recommend", base))
        if lower.endswith("help.htm"):
            return self.send_body(content.maker_page("help", base))
        return self.send_body(content.maker_page("home", base))

    def set_update(self, raw_query):
        if not raw_query.startswith("reply="):
            return self.send_body("missing reply=", status=400, ctype="text/plain")
        with self.state.lock:
            self.state.update_reply = decode_text(raw_query[len("reply="):])
        return self.send_body("ok", ctype="text/plain")

    # ---- failures and large files ---------------------------------------

    def query_number(self, raw_query, name, default):
        m = re.search(r"(?:^|&)%s=([0-9.]+)" % name, raw_query)
        return float(m.group(1)) if m else default

    def failure(self, what, raw_query):
        stem = what.split(".")[0]
        if stem in ("404", "missing"):
            return self.not_found()
        if stem in ("500", "error500"):
            return self.send_body(content.page("500", "<h1>服务器内部错误</h1>"), status=500)
        if stem == "slow":
            # Answers after a pause (time-outs; a stop while waiting).
            time.sleep(self.query_number(raw_query, "seconds", 5))
            data = samples.make_swf(0x000000, 0x00FF00) if what.endswith(".swf") else content.page(
                "慢速页面", "<p>慢速回复</p>")
            return self.send_body(data, ctype="application/octet-stream" if what.endswith(".swf") else
                                  "text/html; charset=utf-8")
        if stem in ("zero", "empty"):
            return self.send_body(b"", ctype="image/jpeg" if what.endswith(".jpg") else "application/octet-stream")
        if stem == "truncated":
            # Promises the whole length, sends a third, then drops the connection.
            total = int(self.query_number(raw_query, "size", 300000))
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(total))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(_BIG_PATTERN[: total // 3] if total // 3 <= len(_BIG_PATTERN)
                             else (_BIG_PATTERN * (total // 3 // len(_BIG_PATTERN) + 1))[: total // 3])
            self.wfile.flush()
            self.close_connection = True
            return None
        if stem == "drip":
            # Sends the body in small pieces over some seconds (progress, stop).
            total = int(self.query_number(raw_query, "size", 200000))
            seconds = self.query_number(raw_query, "seconds", 4)
            pieces = 20
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(total))
            self.end_headers()
            sent = 0
            for i in range(pieces):
                n = total // pieces if i < pieces - 1 else total - sent
                self.wfile.write((_BIG_PATTERN * (n // len(_BIG_PATTERN) + 1))[:n])
                self.wfile.flush()
                sent += n
                time.sleep(seconds / pieces)
            return None
        if stem == "stall":
            # Promises the whole length, sends the first bytes, then falls silent
            # with the connection open (a server that stopped sending).
            total = int(self.query_number(raw_query, "size", 300000))
            first = int(self.query_number(raw_query, "first", 1000))
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(total))
            self.end_headers()
            self.wfile.write(_BIG_PATTERN[:first])
            self.wfile.flush()
            time.sleep(self.query_number(raw_query, "seconds", 600))
            self.close_connection = True
            return None
        if stem in ("huge", "huge404", "huge302"):
            # A declared length far beyond any disk and a body that never ends,
            # sent as fast as the client takes it: a 200 (no room to save it),
            # a 404 and a redirect to itself (refused after the last hop).
            status = {"huge": 200, "huge404": 404, "huge302": 302}[stem]
            self.send_response(status)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(int(self.query_number(raw_query, "size", HUGE_DECLARED_BYTES))))
            if status == 302:
                self.send_header("Location", "/fail/" + what)
            self.end_headers()
            self.endless_body()
            self.close_connection = True
            return None
        if stem == "trickle":
            # One byte at a time with pauses between them (a link that is slow
            # but alive).
            total = int(self.query_number(raw_query, "size", 4))
            every = self.query_number(raw_query, "every", 20)
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(total))
            self.end_headers()
            for i in range(total):
                time.sleep(every)
                self.wfile.write(_BIG_PATTERN[i % 256:i % 256 + 1])
                self.wfile.flush()
            return None
        if stem == "nolength":
            # No Content-Length: the body ends when the connection closes.
            total = int(self.query_number(raw_query, "size", 100000))
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write((_BIG_PATTERN * (total // len(_BIG_PATTERN) + 1))[:total])
            self.wfile.flush()
            self.close_connection = True
            return None
        if stem == "redirect-loop":
            self.send_response(302)
            self.send_header("Location", "/fail/" + what)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return None
        if stem == "plain":
            return self.send_body("0", ctype="text/plain")
        return self.not_found()

    def endless_body(self):
        view = memoryview(_BIG_PATTERN * 16)
        try:
            while True:
                self.wfile.write(view)
        except OSError:
            pass  # the client closed the connection

    def redirect(self, target):
        self.send_response(302)
        self.send_header("Location", "/" + target)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def big_file(self, raw_query):
        total = int(self.query_number(raw_query, "size", BIG_FILE_BYTES))
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(total))
        self.end_headers()
        if self.command == "HEAD":
            return
        view = memoryview(_BIG_PATTERN)
        left = total
        while left > 0:
            n = min(left, len(view))
            self.wfile.write(view[:n])
            left -= n


class PortalServer(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8765, help="0 picks a free port")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--cache-dir", default=os.path.join(tempfile.gettempdir(),
                                                           "zuvo-portal-cache-%d" % os.getuid()))
    parser.add_argument("--update-reply", default=None, help='reply of the update page, e.g. "3.1|notes"')
    parser.add_argument("--verbose", action="store_true")
    parser.add_argument("--test-links", action="store_true",
                        help="list the download test links on the hot and featured sections")
    args = parser.parse_args(argv)

    samples.build_cache(args.cache_dir, content.GAMES)
    server = PortalServer((args.host, args.port), PortalHandler)
    server.state = PortalState()
    if args.update_reply is not None:
        server.state.update_reply = args.update_reply
    server.cache_dir = args.cache_dir
    server.verbose = args.verbose
    server.test_links = args.test_links
    print("PORTAL_PORT=%d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
