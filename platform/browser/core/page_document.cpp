/*
 * Turns a navigation reply into a Document and pulls link and frame lists out of it. ClassifyReply
 * picks the reply kind. BuildDocument then parses decoded HTML, wraps decoded plain text in a PRE
 * under an empty parsed page, or builds markup that shows an image by its URL. Each document
 * builder here ends in ParseHtml. HrefProperty gives an anchor's effective href, and CollectLinks
 * records it with the target and text of each anchor.
 */
#include "platform/browser/core/page_document.h"

#include "platform/browser/core/charset.h"
#include "platform/browser/core/tree_builder.h"
#include "platform/browser/core/url.h"
#include "zuvo/utf.h"

namespace zuvo::browser {
namespace {

bool EndsWith(std::u16string_view s, std::u16string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Escapes '"' as well as the text characters, so one result works both as element text and inside
// a double-quoted attribute.
std::u16string EscapeText(std::u16string_view text) {
  std::u16string out;
  for (char16_t c : text) {
    if (c == u'&') out += u"&amp;";
    else if (c == u'<') out += u"&lt;";
    else if (c == u'>') out += u"&gt;";
    else if (c == u'"') out += u"&quot;";
    else out += c;
  }
  return out;
}

}  // namespace

// Only the media type before ';' is used, lower-cased, with trailing spaces trimmed. Example:
// "Image/PNG; charset=x" becomes "image/png", which is kImage.
ReplyKind ClassifyReply(std::string_view contentType, std::u16string_view url) {
  std::string type = AsciiLowered(contentType.substr(0, contentType.find(';')));
  while (!type.empty() && type.back() == ' ') type.pop_back();
  if (type.rfind("image/", 0) == 0) return ReplyKind::kImage;
  if (type == "text/plain") return ReplyKind::kPlainText;
  // Any other declared type, such as application/json, is treated as HTML; the file extension is
  // only consulted when no type is given.
  if (!type.empty()) return ReplyKind::kHtml;
  // The extension test is case-insensitive because the last path segment is lowered first:
  // "PIC.JPG" counts as an image.
  std::u16string name = AsciiLowered(LastPathSegment(url));
  if (EndsWith(name, u".gif") || EndsWith(name, u".jpg") || EndsWith(name, u".jpeg") || EndsWith(name, u".png") ||
      EndsWith(name, u".bmp"))
    return ReplyKind::kImage;
  if (EndsWith(name, u".txt")) return ReplyKind::kPlainText;
  return ReplyKind::kHtml;
}

std::unique_ptr<Document> BuildDocument(std::string_view bytes, std::string_view contentType, std::u16string url) {
  switch (ClassifyReply(contentType, url)) {
    // The reply bytes are not used here; the page only references the URL, so the image is fetched
    // again by whatever loads IMG sources.
    case ReplyKind::kImage: {
      std::u16string name = LastPathSegment(url);
      std::u16string markup = u"<title>" + EscapeText(name) + u"</title><img src=\"" + EscapeText(url) + u"\">";
      return ParseHtml(markup, std::move(url));
    }
    case ReplyKind::kPlainText: {
      // Parsing an empty string still gives the usual html/head/body skeleton, which the PRE is
      // appended to.
      auto document = ParseHtml(u"", url);
      // Shown as a browser shows a text file: lines kept, long ones wrapped.
      document->plainText = true;
      Node* pre = document->Body()->Append(MakeElement(u"pre"));
      // The decoded text becomes one text node added directly, so entities and tags in the file
      // are shown literally, not parsed.
      pre->Append(MakeText(DecodePage(bytes, contentType).text));
      return document;
    }
    case ReplyKind::kHtml: break;
  }
  return ParseHtml(DecodePage(bytes, contentType).text, std::move(url));
}

std::unique_ptr<Document> BuildBlankDocument(std::u16string url) { return ParseHtml(u"", std::move(url)); }

std::unique_ptr<Document> BuildErrorDocument(std::u16string url, int statusCode) {
  // The status code is converted to digits as UTF-8 and then widened, e.g. 404 becomes u"404".
  std::u16string status = Utf8ToUtf16(std::to_string(statusCode));
  // The same advice is given in Chinese and in English; the address and the code are inserted
  // escaped.
  std::u16string markup =
      u"<title>无法显示此网页</title>"
      u"<h1>无法显示此网页</h1>"
      u"<p>您要访问的网页当前不可用。该网站可能遇到了技术问题，或者您需要调整浏览器设置。</p>"
      u"<p>地址：" + EscapeText(url) + u"</p><p>错误代码：" + status + u"</p>"
      u"<h2>请尝试以下操作：</h2><ul>"
      u"<li>单击“刷新”按钮，或稍后重试。</li>"
      u"<li>如果您在地址栏中键入了网页地址，请确保其拼写正确。</li>"
      u"<li>检查网络连接是否正常，确认计算机已经连接到互联网或局域网。</li>"
      u"<li>如果您使用代理服务器访问网络，请检查代理服务器的设置是否正确，或者询问网络管理员。</li>"
      u"<li>确认防火墙或安全软件没有阻止本程序访问网络。</li>"
      u"<li>如果仍然无法访问，该网站可能暂时关闭或正在维护，请过一段时间再试。</li>"
      u"</ul>"
      u"<h2>The page cannot be displayed</h2>"
      u"<p>The page you are looking for is currently unavailable. The Web site might be experiencing technical "
      u"difficulties, or you may need to adjust your browser settings.</p>"
      u"<h2>Please try the following:</h2><ul>"
      u"<li>Click the Refresh button, or try again later.</li>"
      u"<li>If you typed the page address in the Address bar, make sure that it is spelled correctly.</li>"
      u"<li>Check that your computer is connected to the Internet or to the local network, and that the "
      u"network cable or wireless connection is working.</li>"
      u"<li>If you connect through a proxy server, check that the proxy settings are correct, or ask your "
      u"network administrator whether the proxy server is available.</li>"
      u"<li>Make sure that a firewall or other security program does not block this program's access to the "
      u"network.</li>"
      u"<li>If the problem persists, the Web site may be closed for maintenance or temporarily overloaded; "
      u"wait a while and then try to open the page again.</li>"
      u"<li>Cannot find server or DNS error, connection refused, or the server returned an error status for "
      u"this address.</li>"
      u"</ul>";
  return ParseHtml(markup, std::move(url));
}

// An element without href gives "", so callers cannot tell a missing attribute from an empty one
// by the result alone.
std::u16string HrefProperty(const Node& element, const std::u16string& documentUrl) {
  const std::u16string* href = element.FindAttribute(u"href");
  if (!href) return {};
  // The scheme is checked on the trimmed value, but the untrimmed value is returned, exactly as
  // written.
  if (!UrlScheme(TrimUrl(*href)).empty()) return *href;  // javascript:, mailto:, http: ... as written
  // With no usable base (empty or about:blank), a relative href is returned unresolved.
  if (documentUrl.empty() || documentUrl == u"about:blank") return *href;
  return ResolveUrl(documentUrl, *href);
}

std::vector<LinkRef> CollectLinks(const Document& document) {
  std::vector<LinkRef> links;
  ForEachElement(*document.root, [&](const Node& element) {
    // Any anchor that has an href attribute counts, even an empty one; a name-only anchor is
    // skipped.
    if (element.tag != u"a" || !element.FindAttribute(u"href")) return;
    LinkRef link;
    link.element = &element;
    link.href = HrefProperty(element, document.url);
    if (const std::u16string* target = element.FindAttribute(u"target")) link.target = *target;
    // The visible text has its whitespace collapsed, e.g. "  Next\n page " gives the collapsed
    // form that CollapseWhitespace produces.
    link.text = CollapseWhitespace(TextContent(element));
    links.push_back(std::move(link));
  });
  return links;
}

std::vector<const Node*> CollectFrames(const Document& document) {
  std::vector<const Node*> frames;
  // Frames are collected in the order ForEachElement visits them; LayoutPage uses this order to
  // index the loaded frame documents.
  ForEachElement(*document.root, [&](const Node& element) {
    if (element.tag == u"frame" || element.tag == u"iframe") frames.push_back(&element);
  });
  return frames;
}

}  // namespace zuvo::browser
