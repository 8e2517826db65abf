"""Games and pages of the test portal, generated from Python data.

Game links follow the client's link protocol:
  javascript:CALL_API('<kind>','<field>|<field>|...')
with the kinds FlashTable (name|thumb|movie|intro), WebTable (name|thumb|game url)
and openTable (tab caption|page url). Fields never hold "," or "|".
"""

import html
from dataclasses import dataclass, field
from urllib.parse import quote


@dataclass
class Game:
    slug: str                 # page address: /tarnel/games/<slug>.html
    name: str                 # catalogue name as the link carries it
    kind: str                 # "FlashTable" or "WebTable"
    thumb_file: str           # served under /tarnel/jpgs/
    movie_file: str = ""      # served under /tarnel/swf/ (Flash games)
    online: bool = False      # movie address ends with "?Zuvo" (played from the portal)
    absolute_thumb: bool = False
    web_path: str = ""        # web games: address of the game itself
    keys: list = field(default_factory=list)  # (icon class, text) pairs of the key help


GAMES = [
    Game("fangkuai", "方块消除", "FlashTable", "fangkuai.jpg", "fangkuai.swf",
         keys=[("ico_c_left", "左移"), ("ico_c_right", "右移"), ("ico_c_space", "旋转")]),
    Game("spacerocks", "Space Rocks", "FlashTable", "space rocks.jpg", "space rocks.swf",
         absolute_thumb=True, keys=[("ico_c_arrows", "Move"), ("ico_c_ctrl", "Fire")]),
    Game("xiongmao", "熊猫 跳跳", "FlashTable", "熊猫跳跳.jpg", "熊猫跳跳.swf",
         keys=[("ico_c_up", "跳"), ("ico_c_mouseleft", "点击")]),
    Game("racer", "在线赛车", "FlashTable", "racer.jpg", "racer.swf", online=True,
         keys=[("ico_c_wasd", "驾驶"), ("ico_c_shift", "加速")]),
    # Thumbnail file named exactly like the game: the rename must cope with it.
    Game("bubble", "Bubble", "FlashTable", "Bubble.jpg", "bubble.swf",
         keys=[("ico_c_mousemove", "瞄准"), ("ico_c_mouseleft", "发射")]),
    Game("garden", "Tom's Garden", "WebTable", "toms_garden.jpg", web_path="/webgames/garden/play.html"),
    Game("puzzle", "拼图 Puzzle", "WebTable", "puzzle.jpg", web_path="/webgames/puzzle/play.html"),
    Game("pell", "Pell Quest", "WebTable", "pellquest.jpg", web_path="/url_Pellgame/quest/play.html"),
]

GAMES_BY_SLUG = {g.slug: g for g in GAMES}


def find_game_by_thumb(file_name):
    return next((g for g in GAMES if g.thumb_file == file_name), None)


def find_game_by_movie(file_name):
    return next((g for g in GAMES if g.movie_file == file_name), None)


def percent_encode_intro(markup):
    """Non-ASCII as UTF-8 %XX, blanks as %20; markup characters stay literal."""
    out = []
    for ch in markup:
        if ord(ch) >= 0x80:
            out.append("".join("%%%02X" % b for b in ch.encode("utf-8")))
        elif ch == " ":
            out.append("%20")
        elif ch == "%":
            out.append("%25")
        else:
            out.append(ch)
    return "".join(out)


def intro_markup(game):
    items = "".join(f'<li><span class="{cls}"></span>{html.escape(text)}</li>' for cls, text in game.keys)
    return f'<ul class="game_keyboard">{items}</ul>'


def link_fields(game, base):
    """The link's fields; `base` is the portal base ("http://host:port/")."""
    thumb = "/tarnel/jpgs/" + game.thumb_file
    if game.absolute_thumb:
        thumb = base + "tarnel/jpgs/" + game.thumb_file
    if game.kind == "FlashTable":
        movie = "/tarnel/swf/" + game.movie_file
        if game.online:
            movie = base + "tarnel/swf/" + game.movie_file + "?Zuvo"
        return [game.name, thumb, movie, percent_encode_intro(intro_markup(game))]
    return [game.name, thumb, base.rstrip("/") + game.web_path]


# The find-games page's one FlashTable link (a kind that page does not handle).
FLASH_LINK_TEXT = "FlashTable链接（此页不支持）"


def call_api_href(kind, fields):
    return "javascript:CALL_API('%s','%s')" % (kind, "|".join(fields))


def anchor(href, text, extra=""):
    # The attribute is escaped, so '"' and '<' of the intro markup arrive as entities.
    return '<a target="_blank" href="%s"%s>%s</a>' % (html.escape(href, quote=True), extra, html.escape(text))


def game_link(game, base, text=None):
    return anchor(call_api_href(game.kind, link_fields(game, base)), text or game.name)


def open_table_link(game, base, text=None):
    page = base + "tarnel/games/%s.html" % quote(game.slug)
    return anchor(call_api_href("openTable", [game.name, page]), text or ("介绍：" + game.name))


def page(title, body, charset="utf-8"):
    return ("<!DOCTYPE html>\n<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=%s\">"
            "<title>%s</title></head>\n<body>\n%s\n</body></html>\n" % (charset, html.escape(title), body))


def thumb_img(game, base):
    return '<img src="%starnel/jpgs/%s" width="120" height="90" alt="%s">' % (
        base, quote(game.thumb_file), html.escape(game.name))


def find_games_link(game, base):
    """A game's name as the find-games page offers it: that page handles openTable and
    WebTable links, so a Flash game opens its own page (in a download tab), whose
    FlashTable link then downloads and starts it."""
    if game.kind == "FlashTable":
        return open_table_link(game, base, game.name)
    return game_link(game, base)


def game_list(games, base, with_intro_links=True):
    rows = []
    for g in games:
        row = "<li>%s %s" % (thumb_img(g, base), find_games_link(g, base))
        if with_intro_links:
            row += " | " + open_table_link(g, base)
        rows.append(row + "</li>")
    return "<ul class=\"games\">\n" + "\n".join(rows) + "\n</ul>"


def section_page(title, games, base, note=""):
    body = "<h1>%s</h1>\n<p>%s</p>\n%s" % (html.escape(title), html.escape(note), game_list(games, base))
    return page(title, body)


def flash_section(base):
    flash = [g for g in GAMES if g.kind == "FlashTable"]
    body = "<h1>Flash游戏</h1>\n" + game_list(flash, base)
    body += "\n<p>" + anchor(call_api_href("BadTable", ["x", "y"]), "未知类型的链接") + "</p>"
    body += "\n<p><a href=\"%starnel/html/hot/rank.htm\">热门游戏</a></p>" % base
    # A kind this page does not handle, named for what it is (a test needs its message).
    body += "\n<p>" + anchor(call_api_href("FlashTable", link_fields(flash[0], base)), FLASH_LINK_TEXT) + "</p>"
    return page("Flash游戏 - 找游戏", body)


def hot_section(base):
    return section_page("热门游戏排行", GAMES, base, "本周最受欢迎的游戏")


def online_section(base):
    web = [g for g in GAMES if g.kind == "WebTable"]
    return section_page("网页游戏", web, base, "无需下载，点击即玩")


def feature_section(base):
    picks = [GAMES_BY_SLUG[s] for s in ("xiongmao", "garden", "bubble")]
    return section_page("精品推荐", picks, base)


def game_page(game, base):
    body = "<h1>%s</h1>\n<p>%s</p>\n<p>%s</p>\n" % (
        html.escape(game.name), thumb_img(game, base), game_link(game, base, "开始游戏"))
    if game.kind == "FlashTable":
        body += "<div class=\"intro\">%s</div>\n" % intro_markup(game)
    return page(game.name, body)


def search_page(keyword, base):
    wanted = keyword.replace(" ", "").lower()
    hits = [g for g in GAMES if wanted in g.name.replace(" ", "").lower()]
    if hits:
        result = game_list(hits, base)
    else:
        result = "<p>没有找到相关游戏</p>"
    body = "<h1>搜索结果</h1>\n<p>关键字：<b>%s</b>，共 %d 个</p>\n%s" % (html.escape(keyword), len(hits), result)
    return page("搜索：" + keyword, body)


def space_page(user, base):
    if user:
        body = ("<h1>我的空间</h1>\n<p class=\"user\">欢迎你，%s！</p>\n"
                "<p><a href=\"%smy/logout.php\">退出</a></p>" % (html.escape(user), base))
    else:
        body = ("<h1>我的空间</h1>\n<p>登录后可以保存游戏记录。</p>\n"
                "<p><a Type=\"8\" target=\"_blank\" href=\"%smy/login.html\">登录</a> "
                "<a Type=\"9\" target=\"_blank\" href=\"%smy/register.html\">注册</a></p>" % (base, base))
    return page("我的空间", body)


def ad_page(base):
    # Shown in a small box of the download panel: small text, no paragraph margins.
    return page("下载广告", "<small style=\"font-size:12px\">正在为您下载游戏，更多精彩游戏请访问"
                "<a href=\"%s\">游戏大厅</a>。</small>" % base)


def home_page(base):
    sections = [("tarnel/html/topleft/0.html", "Flash游戏"), ("tarnel/html/hot/rank.htm", "热门游戏"),
                ("tarnel/html/pondrix/index.htm", "网页游戏"), ("tarnel/html/left/0/0.html", "精品推荐"),
                ("my/space1.php", "我的空间"), ("kefu.htm", "客服"), ("html/chongzhi.html", "充值")]
    links = "\n".join("<li><a href=\"%s%s\">%s</a></li>" % (base, p, t) for p, t in sections)
    return page("Zuvo游戏大厅", "<h1>Zuvo游戏大厅</h1>\n<ul>\n%s\n</ul>" % links)


def service_page():
    return page("客服中心", "<h1>客服中心</h1>\n<p>客服电话：000-0000000（测试）</p>\n<p>工作时间 9:00-18:00</p>")


def topup_page():
    return page("充值中心", "<h1>充值中心</h1>\n<ol><li>选择游戏</li><li>选择金额</li><li>确认支付</li></ol>")


def web_game_page(title):
    return page(title, "<h1>%s</h1>\n<p>网页游戏运行中……</p>" % html.escape(title))


def maker_page(kind, base):
    if kind == "news":
        return page("新闻", "<h3>Zuvo盒子新闻</h3><ul><li>新游戏上线：熊猫 跳跳</li><li>周末活动开始啦</li></ul>")
    if kind == "recommend":
        # The recommended page handles no game links: names and pictures only.
        rows = "\n".join("<li>%s %s</li>" % (thumb_img(g, base), html.escape(g.name)) for g in GAMES[:4])
        body = ("<h1>最新推荐</h1>\n<ul class=\"games\">\n%s\n</ul>\n<p>在“找游戏”中点击游戏名即可下载并开始游戏。</p>"
                % rows)
        return page("最新推荐", body)
    if kind == "help":
        return page("帮助", "<h1>帮助</h1><p>遇到问题请联系客服。</p>")
    return page("Zuvo盒子官网", "<h1>Zuvo盒子官网</h1><p>欢迎访问。</p>")


def gbk_page():
    """A page in GBK, declared by its meta charset (the browser must honour it)."""
    text = page("GBK编码页面", "<h1>中文标题</h1><p>这是一段GBK编码的中文文字。</p>", charset="gbk")
    return text.encode("gbk")


def large_page(base, target_bytes=500 * 1024):
    """A long portal page for parse and layout benchmarks."""
    parts, size, n = [], 0, 0
    while size < target_bytes:
        g = GAMES[n % len(GAMES)]
        chunk = ("<div class=\"entry\"><h3>第%d个游戏：%s</h3><p>%s 这是一段介绍文字，"
                 "<b>粗体</b>和<i>斜体</i>&amp;实体。</p><ul><li>%s</li><li>%s</li></ul></div>\n" % (
                     n, html.escape(g.name), thumb_img(g, base), game_link(g, base), open_table_link(g, base)))
        parts.append(chunk)
        size += len(chunk.encode("utf-8"))
        n += 1
    return page("大页面", "".join(parts))


# ---- test links (server option --test-links) ---------------------------------
#
# Links that lead a game download into the failure endpoints and into hostile
# or unusual link shapes. "{base}" is the portal base ("http://host:port/"),
# "{port}" its port. An entry with "href" is written as it stands.

_TEST_THUMB = "/tarnel/jpgs/fangkuai.jpg"
_TEST_INTRO = percent_encode_intro('<ul class="game_keyboard"><li><span class="ico_c_space"></span>测试</li></ul>')


def _flash(text, name, movie, thumb=_TEST_THUMB):
    return {"text": text, "kind": "FlashTable", "fields": [name, thumb, movie, _TEST_INTRO]}


def _web(text, name, thumb, game_path):
    return {"text": text, "kind": "WebTable", "fields": [name, thumb, "{base}" + game_path]}


TEST_LINKS = [
    _flash("测试：影片404", "测试影片404", "/fail/404.swf"),
    _flash("测试：影片截断", "测试影片截断", "/fail/truncated.swf"),
    _flash("测试：影片零字节", "测试影片零字节", "/fail/zero.swf"),
    _web("测试：缩略图404", "测试缩略图404", "/fail/404.jpg", "webgames/thumb404/play.html"),
    _flash("测试：慢速影片", "慢速影片游戏", "/fail/drip.swf?size=3000000&seconds=8"),
    _web("测试：慢速缩略图", "慢速网页游戏", "/fail/drip.jpg?size=200000&seconds=6", "webgames/slow/play.html"),
    _flash("测试：大文件", "大文件游戏", "/big/bigflash.swf"),
    _web("测试：https缩略图", "加密缩略图游戏", "https://127.0.0.1:{port}/tarnel/jpgs/puzzle.jpg",
         "webgames/https/play.html"),
    _web("测试：名称..\\..\\evil", "..\\..\\evil", "/tarnel/jpgs/puzzle.jpg", "webgames/evil/play.html"),
    _web("测试：名称CON", "CON", "/tarnel/jpgs/puzzle.jpg", "webgames/con/play.html"),
    _web("测试：名称a:b", "a:b", "/tarnel/jpgs/puzzle.jpg", "webgames/colon/play.html"),
    _web("测试：名称x/y", "x/y", "/tarnel/jpgs/puzzle.jpg", "webgames/slash/play.html"),
    _web("测试：名称dot.", "dot.", "/tarnel/jpgs/puzzle.jpg", "webgames/dot/play.html"),
    {"text": "测试：大小写前缀", "href": "JavaScript:Call_Api('WebTable','大小写前缀游戏|/tarnel/jpgs/puzzle.jpg|"
                                         "{base}webgames/case/play.html')"},
    _flash("测试：在线ZUVO", "在线大写标记", "{base}tarnel/swf/racer.swf?ZUVO", "/tarnel/jpgs/racer.jpg"),
    {"text": "测试：短链接网页", "href": "javascript:CALL_API('WebTable','onlyname')"},
    {"text": "测试：短链接Flash", "href": "javascript:CALL_API('FlashTable','a|b')"},
    _web("测试：网页链接方块消除", "方块消除", _TEST_THUMB, "webgames/fangkuai/play.html"),
    _web("测试：停滞缩略图", "停滞网页游戏", "/fail/stall.jpg", "webgames/stall/play.html"),
    _flash("测试：长时影片", "长时影片游戏", "/fail/drip.swf?size=3000000&seconds=20"),
    # Replies declaring 10 GB whose body never ends: an error, a redirect to
    # itself, a file larger than any drive, and 1 GB poured in as fast as it is taken.
    _flash("测试：影片404巨大", "巨大404游戏", "/fail/huge404.swf?size=10737418240"),
    _flash("测试：影片302巨大", "巨大302游戏", "/fail/huge302.swf?size=10737418240"),
    _flash("测试：影片超出磁盘", "超出磁盘游戏", "/fail/huge.swf"),
    _flash("测试：影片快速1G", "快速1G游戏", "/fail/huge.swf?size=1073741824"),
]


# Links of a hostile portal: web-game addresses that are no web pages, and
# file names that belong to other games, the loader movies or another
# download ("/big/<name>?size=n" serves n bytes under any name).
HOSTILE_LINKS = [
    {"text": "对抗：本地文件", "kind": "WebTable", "fields": ["本地文件游戏", "/tarnel/jpgs/puzzle.jpg",
                                                           "file:///C:/windows/win.ini"]},
    {"text": "对抗：本地文件IE", "kind": "WebTable", "fields": ["本地文件IE游戏", "/tarnel/jpgs/puzzle.jpg",
                                                             "file:///C:/windows/win.ini?url_Pellgame"]},
    {"text": "对抗：盘符路径", "kind": "WebTable", "fields": ["盘符路径游戏", "/tarnel/jpgs/puzzle.jpg",
                                                           "C:\\windows\\win.ini"]},
    {"text": "对抗：共享路径", "kind": "WebTable", "fields": ["共享路径游戏", "/tarnel/jpgs/puzzle.jpg",
                                                           "\\\\127.0.0.1\\share\\game.html"]},
    {"text": "对抗：缩略图冒名", "kind": "WebTable", "fields": ["冒名缩略图游戏", "/big/方块消除.jpg?size=2500",
                                                             "{base}webgames/impostor/play.html"]},
    {"text": "对抗：缩略图冒名影片404", "kind": "FlashTable", "fields": ["冒名失败游戏", "/big/Bubble.jpg?size=2500",
                                                                    "/fail/404.swf", _TEST_INTRO]},
    {"text": "对抗：大小写", "kind": "WebTable", "fields": ["bubble", "/tarnel/jpgs/puzzle.jpg",
                                                         "{base}webgames/lowercase/play.html"]},
    {"text": "对抗：同缩略图", "kind": "WebTable", "fields": ["同缩略图游戏", _TEST_THUMB, "{base}webgames/same/play.html"]},
    {"text": "对抗：影片1.swf", "kind": "FlashTable", "fields": ["装载影片冒名游戏", "/big/x/loader.jpg?size=2000",
                                                               "/big/x/1.swf?size=40000", _TEST_INTRO]},
    # Game addresses that would add arguments to the command line they go onto.
    {"text": "对抗：引号IE", "kind": "WebTable", "fields": ["引号IE游戏", "/tarnel/jpgs/puzzle.jpg",
                                                         '{base}webgames/q.html" -k "url_Pellgame']},
    {"text": "对抗：空格IE", "kind": "WebTable", "fields": ["空格IE游戏", "/tarnel/jpgs/puzzle.jpg",
                                                         "{base}webgames/x.html file:///C:/windows/win.ini url_Pellgame"]},
    {"text": "对抗：空格播放器", "kind": "WebTable", "fields": ["空格播放器游戏", "/tarnel/jpgs/puzzle.jpg",
                                                           '{base}webgames/a b.html" "file:///C:/windows/win.ini']},
    {"text": "对抗：制表符播放器", "kind": "WebTable", "fields": ["制表符播放器游戏", "/tarnel/jpgs/puzzle.jpg",
                                                             "{base}webgames/t.html\tfile:///C:/windows/win.ini"]},
]


def hostile_page(base, port):
    rows = ["<li>%s</li>" % anchor(test_link_href(e, base, port), e["text"]) for e in HOSTILE_LINKS]
    return page("对抗测试", "<h1>对抗测试</h1>\n<ul class=\"test-links\">\n" + "\n".join(rows) + "\n</ul>")


def test_link_href(entry, base, port):
    if "href" in entry:
        raw = entry["href"]
    else:
        raw = call_api_href(entry["kind"], entry["fields"])
    return raw.replace("{base}", base).replace("{port}", str(port))


def test_link_list(base, port):
    rows = ["<li>%s</li>" % anchor(test_link_href(e, base, port), e["text"]) for e in TEST_LINKS]
    return "<ul class=\"test-links\">\n" + "\n".join(rows) + "\n</ul>"


def test_games_page(base, port):
    return page("测试下载", "<h1>测试下载</h1>\n" + test_link_list(base, port))


def hot_section_with_tests(base, port):
    tests_page = base + "tarnel/html/test/games.html"
    body = "<h1>热门游戏排行</h1>\n<p>本周最受欢迎的游戏</p>\n%s\n<h2>测试链接</h2>\n%s\n<p>%s</p>" % (
        game_list(GAMES, base), test_link_list(base, port),
        anchor(call_api_href("openTable", ["测试下载", tests_page]), "测试下载"))
    body += "\n<p>%s</p>" % anchor(call_api_href("openTable", ["对抗测试", base + "tarnel/html/test/hostile.html"]),
                                   "对抗测试")
    return page("热门游戏排行", body)


def _feature_picks():
    return [GAMES_BY_SLUG[s] for s in ("xiongmao", "garden", "bubble")]


def frame_list_page(base):
    return page("精品推荐列表", game_list(_feature_picks(), base))


def feature_section_with_frame(base):
    body = ("<h1>精品推荐</h1>\n<iframe src=\"%starnel/html/test/frame-list.html\" width=\"700\" height=\"400\">"
            "</iframe>" % base)
    return page("精品推荐", body)
