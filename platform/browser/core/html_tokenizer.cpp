/*
 * Splits UTF-16 HTML into tokens one call at a time. Next scans text until something opens markup,
 * then hands off to ReadMarkupDeclaration for "<!" and "<?" or to ReadTag, which uses
 * ReadAttributes. A start tag of a raw-text element sets rawTextEnd_, and the next call to Next
 * first runs ReadRawText, which takes everything up to the matching end tag as one text token.
 * pos_ only moves forward, and every call to Next resets the token it fills.
 */
#include "platform/browser/core/html_tokenizer.h"

#include "platform/browser/core/html_entities.h"
#include "zuvo/utf.h"

namespace zuvo::browser {
namespace {

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }
bool IsAsciiAlpha(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Elements whose content is not markup. title and textarea still decode
// character references.
bool IsRawTextElement(std::u16string_view name, bool& decodes) {
  // decodes is written for every name, but it is read only while rawTextEnd_ is set.
  decodes = name == u"title" || name == u"textarea";
  return decodes || name == u"script" || name == u"style" || name == u"xmp" || name == u"noembed" ||
         name == u"noframes" || name == u"iframe" || name == u"plaintext";
}

}  // namespace

bool HtmlTokenizer::Next(Token& token) {
  token = Token{};
  if (pos_ >= input_.size()) return false;
  // Raw text from a just-read <script>, <title> and the like comes before any normal scanning.
  if (!rawTextEnd_.empty()) {
    if (ReadRawText(token)) return true;
    if (pos_ >= input_.size()) return false;
  }
  std::size_t textStart = pos_;
  while (pos_ < input_.size()) {
    // A '<' not followed by a letter, '!', '?', "/letter" or "/>" stays in the text, as does a '<'
    // that is the last character; so "a < b" is one text token.
    if (input_[pos_] == u'<' && pos_ + 1 < input_.size()) {
      char16_t next = input_[pos_ + 1];
      bool opensMarkup = IsAsciiAlpha(next) || next == u'!' || next == u'?' ||
                         (next == u'/' && pos_ + 2 < input_.size() && (IsAsciiAlpha(input_[pos_ + 2]) || input_[pos_ + 2] == u'>'));
      if (opensMarkup) {
        // Text and the markup after it become separate tokens, and the next call starts at this
        // '<'.
        if (pos_ > textStart) break;  // emit the text first
        std::size_t save = pos_;
        bool produced = (next == u'!' || next == u'?') ? ReadMarkupDeclaration(token) : ReadTag(token);
        if (produced) return true;
        // ReadTag can consume input and still return false, for "</>" or a tag cut off by the end;
        // that input yields no token.
        if (pos_ == save) ++pos_;  // nothing consumed: keep scanning
        if (pos_ >= input_.size()) return false;
        textStart = pos_;
        continue;
      }
    }
    ++pos_;
  }
  token.kind = TokenKind::kText;
  // Text uses the non-attribute rules, so "&copy=2" here does decode.
  token.data = DecodeEntities(input_.substr(textStart, pos_ - textStart), false);
  return true;
}

bool HtmlTokenizer::ReadMarkupDeclaration(Token& token) {
  std::u16string_view rest = input_.substr(pos_);
  if (rest.substr(0, 4) == u"<!--") {
    // An unclosed comment runs to the end of the input.
    std::size_t end = rest.find(u"-->", 4);
    std::size_t dataEnd = end == std::u16string_view::npos ? rest.size() : end;
    token.kind = TokenKind::kComment;
    token.data = std::u16string(rest.substr(4, dataEnd - 4));
    pos_ += end == std::u16string_view::npos ? rest.size() : end + 3;
    return true;
  }
  // <!DOCTYPE ...>, <?xml ...?> and other bogus comments end at the first ">".
  std::size_t end = rest.find(u'>');
  std::size_t dataEnd = end == std::u16string_view::npos ? rest.size() : end;
  std::u16string body(rest.substr(2, dataEnd > 2 ? dataEnd - 2 : 0));
  pos_ += end == std::u16string_view::npos ? rest.size() : end + 1;
  // Only the first seven characters are compared, without case. "<!DOCTYPE html>" gives kDoctype
  // with data "DOCTYPE html", and "<?xml?>" gives a comment "xml?".
  if (AsciiLowered(std::u16string_view(body).substr(0, 7)) == u"doctype") {
    token.kind = TokenKind::kDoctype;
  } else {
    token.kind = TokenKind::kComment;
  }
  token.data = std::move(body);
  return true;
}

bool HtmlTokenizer::ReadTag(Token& token) {
  std::size_t start = pos_;
  // Next calls this only when pos_ + 1 is in range.
  bool endTag = input_[pos_ + 1] == u'/';
  pos_ += endTag ? 2 : 1;
  if (endTag && pos_ < input_.size() && input_[pos_] == u'>') {  // "</>" is dropped
    ++pos_;
    return false;
  }
  std::size_t nameStart = pos_;
  while (pos_ < input_.size() && !IsSpace(input_[pos_]) && input_[pos_] != u'/' && input_[pos_] != u'>') ++pos_;
  token.name = AsciiLowered(input_.substr(nameStart, pos_ - nameStart));
  token.kind = endTag ? TokenKind::kEndTag : TokenKind::kStartTag;
  ReadAttributes(token);
  // The end of input is also reached when an attribute's quote is never closed.
  if (pos_ >= input_.size()) {
    // A tag cut off by the end of the input is dropped, as browsers do.
    (void)start;
    token = Token{};
    return false;
  }
  ++pos_;  // '>'
  // Attributes and a trailing '/' on an end tag are read so they are consumed, then discarded.
  if (endTag) {
    token.attributes.clear();
    token.selfClosing = false;
  } else if (IsRawTextElement(token.name, rawTextDecodes_)) {
    rawTextEnd_ = token.name;
  }
  return true;
}

void HtmlTokenizer::ReadAttributes(Token& token) {
  while (pos_ < input_.size()) {
    char16_t c = input_[pos_];
    if (IsSpace(c)) { ++pos_; continue; }
    if (c == u'>') return;
    if (c == u'/') {
      ++pos_;
      // A '/' elsewhere is skipped; selfClosing is set only when '/' comes directly before '>'.
      if (pos_ < input_.size() && input_[pos_] == u'>') token.selfClosing = true;
      continue;
    }
    std::size_t nameStart = pos_;
    ++pos_;  // a leading "=" or quote belongs to the name
    while (pos_ < input_.size() && !IsSpace(input_[pos_]) && input_[pos_] != u'/' && input_[pos_] != u'>' &&
           input_[pos_] != u'=') {
      ++pos_;
    }
    std::u16string sourceName(input_.substr(nameStart, pos_ - nameStart));
    std::size_t afterName = pos_;
    while (pos_ < input_.size() && IsSpace(input_[pos_])) ++pos_;
    std::u16string value;
    if (pos_ < input_.size() && input_[pos_] == u'=') {
      ++pos_;
      while (pos_ < input_.size() && IsSpace(input_[pos_])) ++pos_;
      if (pos_ < input_.size() && (input_[pos_] == u'"' || input_[pos_] == u'\'')) {
        char16_t quote = input_[pos_++];
        std::size_t valueStart = pos_;
        while (pos_ < input_.size() && input_[pos_] != quote) ++pos_;
        value = DecodeEntities(input_.substr(valueStart, pos_ - valueStart), true);
        if (pos_ < input_.size()) ++pos_;
      } else {
        std::size_t valueStart = pos_;
        while (pos_ < input_.size() && !IsSpace(input_[pos_]) && input_[pos_] != u'>') ++pos_;
        value = DecodeEntities(input_.substr(valueStart, pos_ - valueStart), true);
      }
    } else {
      // An attribute without '=' gets an empty value, and pos_ goes back so the loop skips the
      // blanks itself.
      pos_ = afterName;
    }
    std::u16string name = AsciiLowered(sourceName);
    bool duplicate = false;
    // When a name repeats, the first occurrence wins.
    for (const auto& existing : token.attributes) duplicate = duplicate || existing.name == name;
    if (!duplicate) token.attributes.push_back({std::move(name), std::move(sourceName), std::move(value)});
  }
}

bool HtmlTokenizer::ReadRawText(Token& token) {
  std::size_t start = pos_;
  std::size_t end = input_.size();
  // A match is "</" plus the element name in any case, followed by white space, '>', '/' or the
  // end. "</b" inside a script or "</scriptx" does not end it.
  for (std::size_t i = pos_; i + 1 < input_.size(); ++i) {
    if (input_[i] != u'<' || input_[i + 1] != u'/') continue;
    std::size_t nameEnd = i + 2 + rawTextEnd_.size();
    // No later position has room for the name either, so the rest of the input becomes the text.
    if (nameEnd > input_.size()) break;
    if (AsciiLowered(input_.substr(i + 2, rawTextEnd_.size())) != rawTextEnd_) continue;
    if (nameEnd == input_.size() || IsSpace(input_[nameEnd]) || input_[nameEnd] == u'>' || input_[nameEnd] == u'/') {
      end = i;
      break;
    }
  }
  // Cleared whether or not an end tag was found. pos_ stops at the "</", so the next call reads
  // the end tag as a normal tag.
  rawTextEnd_.clear();
  pos_ = end;
  // Empty content gives no token, and Next goes straight on to the end tag.
  if (end == start) return false;
  token.kind = TokenKind::kText;
  std::u16string_view raw = input_.substr(start, end - start);
  token.data = rawTextDecodes_ ? DecodeEntities(raw, false) : std::u16string(raw);
  return true;
}

std::vector<Token> Tokenize(std::u16string_view input) {
  std::vector<Token> tokens;
  HtmlTokenizer tokenizer(input);
  Token token;
  while (tokenizer.Next(token)) tokens.push_back(std::move(token));
  return tokens;
}

}  // namespace zuvo::browser
