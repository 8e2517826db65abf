#!/usr/bin/env python3
"""Starts portal/server.py on a free port and checks the endpoints others rely on."""

import html
import os
import re
import socket
import struct
import subprocess
import sys
import tempfile
import time
import unittest

ROOT = os.environ.get("ZUVO_ROOT") or os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "portal"))
import samples  # noqa: E402


def raw_get(port, target, headers=(), method="GET"):
    """One GET with the request target sent byte for byte (double slashes, blanks)."""
    with socket.create_connection(("127.0.0.1", port), timeout=20) as s:
        lines = ["%s %s HTTP/1.1" % (method, target), "Host: 127.0.0.1:%d" % port, "Connection: close"] + list(headers)
        s.sendall(("\r\n".join(lines) + "\r\n\r\n").encode("utf-8"))
        data = bytearray()
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            data += chunk
    head, _, body = bytes(data).partition(b"\r\n\r\n")
    head_lines = head.decode("latin-1").split("\r\n")
    status = int(head_lines[0].split()[1])
    fields = {}
    for line in head_lines[1:]:
        k, _, v = line.partition(":")
        fields.setdefault(k.strip().lower(), []).append(v.strip())
    return status, fields, body


def hrefs(body):
    return [html.unescape(h) for h in re.findall(r'href="([^"]*)"', body.decode("utf-8"))]


def swf_tags(data):
    """Walks an uncompressed SWF: header, frame RECT, then the tag list up to End."""
    assert data[:3] == b"FWS", data[:3]
    assert struct.unpack("<I", data[4:8])[0] == len(data)
    nbits = data[8] >> 3
    pos = 8 + (5 + 4 * nbits + 7) // 8 + 4          # RECT, frame rate, frame count
    frames = struct.unpack("<H", data[pos - 2:pos])[0]
    tags = []
    while pos < len(data):
        code_len = struct.unpack("<H", data[pos:pos + 2])[0]
        pos += 2
        code, length = code_len >> 6, code_len & 0x3F
        if length == 0x3F:
            length = struct.unpack("<I", data[pos:pos + 4])[0]
            pos += 4
        tags.append(code)
        pos += length
        if code == 0:
            break
    assert pos == len(data), (pos, len(data))
    return frames, tags


class PortalServer:
    """Starts the server for one test class; OPTIONS are extra command-line options."""
    OPTIONS = []

    @classmethod
    def setUpClass(cls):
        cls.cache = tempfile.TemporaryDirectory()
        cls.proc = subprocess.Popen([sys.executable, os.path.join(ROOT, "portal", "server.py"), "--port", "0",
                                     "--cache-dir", cls.cache.name] + cls.OPTIONS, stdout=subprocess.PIPE, text=True)
        line = cls.proc.stdout.readline()
        m = re.match(r"PORTAL_PORT=(\d+)", line)
        if not m:
            cls.proc.kill()
            raise RuntimeError("portal did not start: %r" % line)
        cls.port = int(m.group(1))

    @classmethod
    def tearDownClass(cls):
        cls.proc.terminate()
        cls.proc.wait(timeout=10)
        cls.cache.cleanup()

    def get(self, target, headers=(), method="GET"):
        return raw_get(self.port, target, headers, method)


class PortalTest(PortalServer, unittest.TestCase):
    def test_test_links_are_served_only_with_the_option(self):
        self.assertNotIn("测试下载", self.get("//tarnel/html/hot/rank.htm")[2].decode("utf-8"))
        self.assertNotIn(b"<iframe", self.get("//tarnel/html/left/0/0.html")[2])
        self.assertEqual(self.get("/tarnel/html/test/games.html")[0], 404)
        self.assertEqual(self.get("/tarnel/html/test/frame-list.html")[0], 404)

    def test_section_pages_answer_the_double_slash_addresses(self):
        for target in ("//tarnel/html/topleft/0.html", "//tarnel/html/hot/rank.htm",
                       "//tarnel/html/pondrix/index.htm", "//tarnel/html/left/0/0.html",
                       "//tarnel/html/ad/addown.html", "//my/space1.php", "/", "/kefu.htm",
                       "/html/chongzhi.html", "/maker/news.html", "/maker/tj.html"):
            status, fields, body = self.get(target)
            self.assertEqual(status, 200, target)
            self.assertTrue(fields["content-type"][0].startswith("text/html"), target)
            self.assertIn(b"<title>", body, target)

    def test_links_of_all_three_kinds_have_the_protocol_layout(self):
        seen = set()
        for target in ("//tarnel/html/topleft/0.html", "//tarnel/html/pondrix/index.htm"):
            for href in hrefs(self.get(target)[2]):
                m = re.fullmatch(r"javascript:CALL_API\('(\w+)','([^']*)'\)", href)
                if not m:
                    continue
                kind, fields = m.group(1), m.group(2).split("|")
                seen.add(kind)
                expected = {"FlashTable": 4, "WebTable": 3, "openTable": 2}.get(kind)
                if expected:
                    self.assertEqual(len(fields), expected, href)
                    self.assertNotIn(",", m.group(2), href)
                if kind == "FlashTable":
                    self.assertIn('<ul%20class="game_keyboard">', fields[3])
                    self.assertNotRegex(fields[3], r"[^\x00-\x7f]")    # non-ASCII is %XX
        self.assertTrue({"FlashTable", "WebTable", "openTable"} <= seen, seen)

    def test_find_games_pages_offer_only_links_that_page_handles(self):
        # The find-games page handles openTable and WebTable; a Flash game's name opens its own page.
        call_api = r"javascript:CALL_API\('(\w+)','([^']*)'\)"
        for target in ("//tarnel/html/topleft/0.html", "//tarnel/html/hot/rank.htm", "//tarnel/html/pondrix/index.htm",
                       "//tarnel/html/left/0/0.html", "//tarnel/php/search.php?keyword=a"):
            body = self.get(target)[2]
            links = re.findall(r'<a [^>]*href="([^"]*)"[^>]*>([^<]*)</a>', body.decode("utf-8"))
            for href, text in links:
                m = re.fullmatch(call_api, html.unescape(href))
                if not m or text in ("未知类型的链接", "FlashTable链接（此页不支持）"):
                    continue
                self.assertIn(m.group(1), ("openTable", "WebTable"), (target, text))
            names = [html.unescape(t) for _, t in links]
            if target.startswith("//tarnel/html/topleft"):
                self.assertIn("方块消除", names)
                self.assertEqual(names.count("FlashTable链接（此页不支持）"), 1)
        # Each game's own page (shown in a download tab) carries its game link.
        page = self.get("/tarnel/games/fangkuai.html")[2].decode("utf-8")
        self.assertIn("javascript:CALL_API('FlashTable','方块消除|", "".join(hrefs(page.encode())))

    def test_the_recommended_page_has_no_game_links(self):
        # That page handles no link: a game there is a name and a picture, nothing to click.
        body = self.get("/maker/tj.html")[2]
        self.assertIn("方块消除".encode(), body)
        self.assertEqual([h for h in hrefs(body) if h.lower().startswith("javascript:")], [])

    def test_thumbnail_and_movie_addresses_of_every_link_serve_their_files(self):
        base = "http://127.0.0.1:%d/" % self.port
        game_pages = [self.get("/tarnel/games/%s.html" % slug)[2] for slug in
                      ("fangkuai", "spacerocks", "xiongmao", "racer", "bubble")]
        for href in hrefs(self.get("//tarnel/html/hot/rank.htm")[2]) + sum((hrefs(p) for p in game_pages), []):
            m = re.fullmatch(r"javascript:CALL_API\('(FlashTable|WebTable)','([^']*)'\)", href)
            if not m:
                continue
            fields = m.group(2).split("|")
            urls = [fields[1]] + ([fields[2]] if m.group(1) == "FlashTable" else [])
            for url in urls:
                url = url.replace("?Zuvo", "")
                target = url[len(base) - 1:] if url.startswith(base) else "/" + url   # base + relative field
                status, fields_, body = self.get(target.replace(" ", "%20"))
                self.assertEqual(status, 200, url)
                if url.endswith(".jpg"):
                    self.assertEqual(body[:3], b"\xff\xd8\xff", url)
                else:
                    self.assertTrue(samples.swf_is_valid(body), url)

    def test_names_with_chinese_a_blank_and_an_apostrophe_are_offered(self):
        text = self.get("//tarnel/html/hot/rank.htm")[2].decode("utf-8")
        names = [re.match(r"javascript:CALL_API\('\w+','([^|]*)", h).group(1)
                 for h in hrefs(text.encode()) if h.startswith("javascript:CALL_API('openTable'")
                 or h.startswith("javascript:CALL_API('WebTable'")]
        self.assertIn("熊猫 跳跳", names)
        self.assertIn("Space Rocks", names)
        self.assertTrue(any("'" in n for n in names), names)
        # Raw UTF-8 and percent-encoded file names reach the same thumbnail.
        raw = self.get("/tarnel/jpgs/熊猫跳跳.jpg")
        enc = self.get("/tarnel/jpgs/%E7%86%8A%E7%8C%AB%E8%B7%B3%E8%B7%B3.jpg")
        self.assertEqual(raw[0], 200)
        self.assertEqual(raw[2], enc[2])

    def test_login_reply_is_exactly_zero_and_sets_the_session_cookie(self):
        status, fields, body = self.get("//my/login.php?username=player&password=secret&cookiesstate=1")
        self.assertEqual((status, body), (200, b"0"))
        self.assertTrue(fields["content-type"][0].startswith("text/html"))
        cookie = fields["set-cookie"][0].split(";")[0]
        space = self.get("//my/space1.php", ["Cookie: " + cookie])[2].decode("utf-8")
        self.assertIn("欢迎你，player", space)
        anonymous = self.get("//my/space1.php")[2].decode("utf-8")
        self.assertRegex(anonymous, r'Type="8" target="_blank"')
        self.assertRegex(anonymous, r'Type="9" target="_blank"')

    def test_login_and_registration_replies(self):
        cases = [
            ("//my/login.php?username=player&password=wrong&cookiesstate=0", "用户名或密码错误"),
            ("//my/login.php?username=a%26b&password=p%3Dq&cookiesstate=0", "0"),
            ("//my/login.php?username=a%26b%20%231&password=p%3Dq%2B1%25&cookiesstate=0", "0"),
            ("//my/login.php?username=a%26b+%231&password=p%3Dq%2B1%25&cookiesstate=0", "0"),   # "+" is a blank
            # raw "&", "#" and "+" are cut or changed as a real server would: refused
            ("//my/login.php?username=a&b #1&password=p=q+1%&cookiesstate=0".replace(" ", "%20"), "用户名或密码错误"),
            ("//my/login.php?username=a&b&password=p=q&cookiesstate=0", "用户名或密码错误"),
            ("//my/login.php?username=%CD%E6%BC%D2&password=%C3%DC%C2%EB123&cookiesstate=0", "0"),   # GBK
            ("//my/login.php?username=%E7%8E%A9%E5%AE%B6&password=%E5%AF%86%E7%A0%81123&cookiesstate=0", "0"),
            ("/login.php?username=player&password=secret&cookiesstate=0", "0"),
            ("//my/register.php?username=newbie&password=pw&email=n@example.com", "0"),
            ("//my/register.php?username=newbie&password=pw&email=n@example.com", "该用户名已被注册"),
            ("//my/login.php?username=newbie&password=pw&cookiesstate=0", "0"),
            ("//my/register.php?username=other&password=pw&email=bad", "邮箱格式不正确"),
            ("//my/register.php?username=%20%20&password=pw&email=n@example.com", "用户名和密码不能为空"),
            ("//my/register.php?username=blank&password=+&email=n@example.com", "用户名和密码不能为空"),
            ("//my/register.php?username=x%26y%23z%2B&password=a%20b&email=x%40y.cn", "0"),
            ("//my/login.php?username=x%26y%23z%2B&password=a+b&cookiesstate=0", "0"),
            ("//my/login.php?username=player&password=secret", "参数错误"),
        ]
        for target, reply in cases:
            status, _, body = self.get(target)
            self.assertEqual((status, body.decode("utf-8")), (200, reply), target)
            self.assertLessEqual(len(body.decode("utf-8")), 1000)

    def test_account_control_endpoint_delays_and_breaks_replies(self):
        login = "//my/login.php?username=player&password=secret&cookiesstate=0"
        try:
            self.assertEqual(self.get("/_portal/accounts?delay=1.5")[0], 200)
            started = time.monotonic()
            self.assertEqual(self.get(login)[2], b"0")
            self.assertGreaterEqual(time.monotonic() - started, 1.4)
            self.assertEqual(self.get("/_portal/accounts?delay=0&reply=empty")[0], 200)
            status, fields, body = self.get(login)
            self.assertEqual((status, body), (200, b""))
            self.assertNotIn("set-cookie", fields)
            self.get("/_portal/accounts?reply=long")
            text = self.get(login)[2].decode("utf-8")
            self.assertGreater(len(re.sub(r"[<>/\s]|HEAD|BODY|HTML", "", text)), 1000)
            self.get("/_portal/accounts?reply=500")
            self.assertEqual(self.get("//my/register.php?username=q&password=w&email=e@x")[0], 500)
            self.assertEqual(self.get("/_portal/accounts?reply=bogus")[0], 400)
        finally:
            self.get("/_portal/accounts?delay=0&reply=normal")
        self.assertEqual(self.get(login)[2], b"0")

    def test_logout_and_the_request_log_show_who_is_logged_in(self):
        cookie = self.get("//my/login.php?username=%E7%8E%A9%E5%AE%B6&password=%E5%AF%86%E7%A0%81123"
                          "&cookiesstate=1")[1]["set-cookie"][0]
        self.assertIn("Max-Age=", cookie)
        self.get("//my/space1.php", ["Cookie: " + cookie.split(";")[0]])
        self.get("//my/space1.php")
        status, fields, body = self.get("//my/logout.php", ["Cookie: " + cookie.split(";")[0]])
        self.assertIn("Max-Age=0", fields["set-cookie"][0])
        self.assertRegex(body.decode("utf-8"), r'Type="8" target="_blank"')
        log = self.get("/_portal/requests")[2].decode("utf-8").splitlines()
        self.assertIn("/my/space1.php user=玩家", log)
        self.assertIn("/my/space1.php user=", log)

    def test_search_takes_the_keyword_as_typed(self):
        body = self.get("//tarnel/php/search.php?keyword=熊猫")[2].decode("utf-8")
        self.assertIn("熊猫 跳跳", body)
        body = self.get("//tarnel/php/search.php?keyword=space rocks&x#1".replace(" ", "%20"))[2].decode("utf-8")
        self.assertIn("共 0 个", body)                  # "&x#1" stays part of the keyword
        body = self.get("//tarnel/php/search.php?keyword=Space%20Rocks")[2].decode("utf-8")
        self.assertIn("共 1 个", body)
        status, _, body = self.get("//tarnel/php/search.php?keyword=熊猫 跳跳")   # a raw blank
        self.assertEqual(status, 200)
        self.assertIn("共 1 个", body.decode("utf-8"))
        status, _, body = self.get("//my/login.php?username=player&password=secret&cookiesstate=0 ")
        self.assertEqual(status, 200)

    def test_update_page_reply_is_short_and_can_be_changed(self):
        self.assertEqual(self.get("/maker/update.html")[2].decode("utf-8").split("|")[0], "3.0")
        self.assertEqual(self.get("/maker/v/3.1/update.html")[2].decode("utf-8").split("|")[0], "3.1")
        self.assertEqual(self.get("/_portal/update?reply=2.9|old")[0], 200)
        self.assertEqual(self.get("//maker/update.html")[2], b"2.9|old")
        self.assertGreater(len(self.get("/maker/long/update.html")[2].decode("utf-8")), 100)

    def test_failure_endpoints(self):
        self.assertEqual(self.get("/fail/404.jpg")[0], 404)
        self.assertEqual(self.get("/fail/500.jpg")[0], 500)
        status, fields, body = self.get("/fail/zero.jpg")
        self.assertEqual((status, fields["content-length"][0], body), (200, "0", b""))
        status, fields, body = self.get("/fail/truncated.swf?size=90000")
        self.assertEqual(fields["content-length"][0], "90000")
        self.assertEqual(len(body), 30000)             # the connection closed mid-body
        status, fields, _ = self.get("/fail/redirect-loop.jpg")
        self.assertEqual((status, fields["location"][0]), (302, "/fail/redirect-loop.jpg"))
        status, fields, body = self.get("/fail/nolength.bin?size=5000")
        self.assertEqual((status, len(body)), (200, 5000))
        self.assertNotIn("content-length", fields)
        status, _, body = self.get("/fail/slow.html?seconds=0.2")
        self.assertEqual(status, 200)

    def head_and_first_bytes(self, target, count):
        """Status, fields and the first `count` bytes of a reply that may never end."""
        with socket.create_connection(("127.0.0.1", self.port), timeout=20) as s:
            s.sendall(("GET %s HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" % target).encode("ascii"))
            data = bytearray()
            while b"\r\n\r\n" not in data or len(data.partition(b"\r\n\r\n")[2]) < count:
                chunk = s.recv(1 << 20)
                if not chunk:
                    break
                data += chunk
        head, _, body = bytes(data).partition(b"\r\n\r\n")
        lines = head.decode("latin-1").split("\r\n")
        fields = {k.strip().lower(): v.strip() for k, _, v in (line.partition(":") for line in lines[1:])}
        return int(lines[0].split()[1]), fields, body

    def test_huge_replies_declare_more_than_any_disk_and_do_not_end(self):
        for target, status in (("/fail/huge.swf", 200), ("/fail/huge404.swf?size=10737418240", 404),
                               ("/fail/huge302.swf?size=10737418240", 302)):
            got, fields, body = self.head_and_first_bytes(target, 8 << 20)
            self.assertEqual(got, status, target)
            self.assertEqual(fields["content-length"], "10995116277760" if "size" not in target else "10737418240")
            self.assertGreaterEqual(len(body), 8 << 20, target)   # 8 MB and still coming
        self.assertEqual(self.head_and_first_bytes("/fail/huge302.swf", 0)[1]["location"], "/fail/huge302.swf")

    def test_trickle_sends_one_byte_at_a_time(self):
        start = time.monotonic()
        status, fields, body = self.get("/fail/trickle.bin?size=3&every=0.3")
        self.assertEqual((status, fields["content-length"][0], body), (200, "3", bytes([0, 1, 2])))
        self.assertGreaterEqual(time.monotonic() - start, 0.85)

    def test_sample_movies_are_well_formed(self):
        for name in ("fangkuai.swf", "1.swf", "2.swf"):
            status, _, body = self.get("/tarnel/swf/" + name)
            self.assertEqual(status, 200, name)
            frames, tags = swf_tags(body)
            # Background, shape, placement, one ShowFrame per frame, End.
            self.assertEqual(tags[:3], [9, 2, 26], name)
            self.assertEqual(tags[3:], [1] * frames + [0], name)

    def test_large_file_has_the_promised_length(self):
        status, fields, body = self.get("/big/big50m.bin?size=1000000")
        self.assertEqual((status, len(body), fields["content-length"][0]), (200, 1000000, "1000000"))
        self.assertEqual(body[:256], bytes(range(256)))
        self.assertEqual(self.get("/big/big50m.bin", method="HEAD")[1]["content-length"][0], str(50 * 1024 * 1024))


def anchors(body):
    """(href, text) of every link, unescaped."""
    return [(html.unescape(h), html.unescape(t))
            for h, t in re.findall(r'<a [^>]*href="([^"]*)"[^>]*>([^<]*)</a>', body.decode("utf-8"))]


class TestLinksPortalTest(PortalServer, unittest.TestCase):
    OPTIONS = ["--test-links"]

    def links(self, target):
        status, _, body = self.get(target)
        self.assertEqual(status, 200, target)
        return dict((text, href) for href, text in anchors(body))

    def test_hot_section_and_the_tests_page_carry_every_test_link(self):
        base = "http://127.0.0.1:%d/" % self.port
        hot = self.links("//tarnel/html/hot/rank.htm")
        self.assertEqual(hot["测试下载"],
                         "javascript:CALL_API('openTable','测试下载|%starnel/html/test/games.html')" % base)
        self.assertIn("介绍：方块消除", hot)                      # the ordinary list stays
        page = self.links("/tarnel/html/test/games.html")
        expected = {
            "测试：影片404": "javascript:CALL_API('FlashTable','测试影片404|/tarnel/jpgs/fangkuai.jpg|/fail/404.swf|",
            "测试：慢速影片": "javascript:CALL_API('FlashTable','慢速影片游戏|/tarnel/jpgs/fangkuai.jpg|"
                            "/fail/drip.swf?size=3000000&seconds=8|",
            "测试：大文件": "javascript:CALL_API('FlashTable','大文件游戏|/tarnel/jpgs/fangkuai.jpg|/big/bigflash.swf|",
            "测试：缩略图404": "javascript:CALL_API('WebTable','测试缩略图404|/fail/404.jpg|%swebgames/" % base,
            "测试：https缩略图": "javascript:CALL_API('WebTable','加密缩略图游戏|https://127.0.0.1:%d/tarnel/jpgs/"
                               % self.port,
            "测试：名称..\\..\\evil": "javascript:CALL_API('WebTable','..\\..\\evil|",
            "测试：名称CON": "javascript:CALL_API('WebTable','CON|",
            "测试：名称a:b": "javascript:CALL_API('WebTable','a:b|",
            "测试：名称x/y": "javascript:CALL_API('WebTable','x/y|",
            "测试：名称dot.": "javascript:CALL_API('WebTable','dot.|",
            "测试：大小写前缀": "JavaScript:Call_Api('WebTable','大小写前缀游戏|",
            "测试：在线ZUVO": "javascript:CALL_API('FlashTable','在线大写标记|/tarnel/jpgs/racer.jpg|"
                             "%starnel/swf/racer.swf?ZUVO|" % base,
            "测试：短链接网页": "javascript:CALL_API('WebTable','onlyname')",
            "测试：短链接Flash": "javascript:CALL_API('FlashTable','a|b')",
            "测试：网页链接方块消除": "javascript:CALL_API('WebTable','方块消除|/tarnel/jpgs/fangkuai.jpg|",
        }
        for text, prefix in expected.items():
            for links in (hot, page):
                self.assertIn(text, links)
                self.assertTrue(links[text].startswith(prefix), (text, links[text]))

    def test_test_link_addresses_reach_their_endpoints(self):
        page = self.links("/tarnel/html/test/games.html")
        def field(text, i):
            return re.fullmatch(r"javascript:CALL_API\('\w+','([^']*)'\)", page[text]).group(1).split("|")[i]
        self.assertEqual(self.get(field("测试：影片404", 2))[0], 404)
        self.assertEqual(self.get(field("测试：缩略图404", 1))[0], 404)
        status, fields, body = self.get(field("测试：影片零字节", 2))
        self.assertEqual((status, body), (200, b""))
        status, fields, _ = self.get(field("测试：大文件", 2), method="HEAD")
        self.assertEqual(fields["content-length"][0], str(50 * 1024 * 1024))
        status, fields, body = self.get(field("测试：影片截断", 2))
        self.assertLess(len(body), int(fields["content-length"][0]))
        self.assertEqual(self.get(field("测试：网页链接方块消除", 1))[0], 200)

    def test_featured_section_shows_its_list_in_a_frame(self):
        base = "http://127.0.0.1:%d/" % self.port
        status, _, body = self.get("//tarnel/html/left/0/0.html")
        self.assertIn(('<iframe src="%starnel/html/test/frame-list.html"' % base).encode(), body)
        self.assertNotIn(b"CALL_API", body)                     # links only inside the frame
        inner = self.links("/tarnel/html/test/frame-list.html")
        self.assertTrue(inner["Bubble"].startswith("javascript:CALL_API('openTable','Bubble|"))


if __name__ == "__main__":
    unittest.main()
