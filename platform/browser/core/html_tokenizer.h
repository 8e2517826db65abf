#pragma once
// HTML tokenizer: splits markup into start tags, end tags, text, comments and
// doctypes the way browsers do for real-world (often malformed) pages.
#include <string>
#include <string_view>
#include <vector>

#include "platform/browser/core/dom.h"

namespace zuvo::browser {

enum class TokenKind { kStartTag, kEndTag, kText, kComment, kDoctype };

struct Token {
  TokenKind kind = TokenKind::kText;
  std::u16string name;  // lower-case tag name
  std::vector<Attribute> attributes;
  bool selfClosing = false;
  std::u16string data;  // text (entities decoded, except raw text) or comment
};

class HtmlTokenizer {
 public:
  explicit HtmlTokenizer(std::u16string_view input) : input_(input) {}
  // False at the end of the input.
  bool Next(Token& token);

 private:
  bool ReadTag(Token& token);
  bool ReadMarkupDeclaration(Token& token);
  void ReadAttributes(Token& token);
  bool ReadRawText(Token& token);

  std::u16string_view input_;
  std::size_t pos_ = 0;
  std::u16string rawTextEnd_;  // tag whose end tag closes raw text, "" outside
  bool rawTextDecodes_ = false;
};

// Whole-input convenience for tests and the prescan.
std::vector<Token> Tokenize(std::u16string_view input);

}  // namespace zuvo::browser
