// Text for the few pictures that carry words (logos, section buttons) is
// rasterised at build time by ImageMagick with the WenQuanYi Zen Hei font,
// both declared build dependencies. The program runs without a shell and the
// text goes in as one argument, so no character in it is interpreted.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>

#include "tools/skin/paint/canvas.h"

namespace skin {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";

std::string RunCapture(const std::vector<std::string>& args) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(pipeFds[1]);
  std::string out;
  char buffer[65536];
  ssize_t got;
  while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(got));
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("ImageMagick convert failed");
  return out;
}

// Reads a binary PGM ("P5 w h 255\n" + bytes).
TextMask ParsePgm(const std::string& pgm) {
  TextMask mask;
  int maxValue = 0;
  int consumed = 0;
  if (std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &mask.width, &mask.height, &maxValue, &consumed) != 3 ||
      mask.width <= 0 || mask.height <= 0 || maxValue != 255) {
    throw std::runtime_error("unexpected text raster");
  }
  const std::size_t start = static_cast<std::size_t>(consumed) + 1;  // one whitespace after maxval
  const std::size_t count = static_cast<std::size_t>(mask.width) * mask.height;
  if (pgm.size() < start + count) throw std::runtime_error("short text raster");
  mask.coverage.resize(count);
  for (std::size_t i = 0; i < count; ++i) mask.coverage[i] = static_cast<unsigned char>(pgm[start + i]) / 255.0f;
  return mask;
}

}  // namespace

TextMask RenderText(const std::string& utf8, float pointSize, bool bold) {
  // ImageMagick reads "@file" and expands "%" escapes in label text.
  if (utf8.empty() || utf8[0] == '@' || utf8.find('%') != std::string::npos) {
    throw std::invalid_argument("text not supported by the renderer: " + utf8);
  }
  static std::map<std::tuple<std::string, float, bool>, TextMask> cache;
  const auto key = std::make_tuple(utf8, pointSize, bold);
  if (auto found = cache.find(key); found != cache.end()) return found->second;
  std::vector<std::string> args = {"convert", "-density", "72", "-background", "black", "-fill", "white",
                                   "-font", kFont, "-pointsize", std::to_string(pointSize)};
  if (bold) args.insert(args.end(), {"-stroke", "white", "-strokewidth", "0.35"});
  args.insert(args.end(), {"-gravity", "center", "label:" + utf8, "-trim", "+repage", "-depth", "8", "pgm:-"});
  TextMask mask = ParsePgm(RunCapture(args));
  cache.emplace(key, mask);
  return mask;
}

}  // namespace skin
