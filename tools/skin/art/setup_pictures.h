// The installer's pictures: one per wizard page (the frame's 511 x 335) and
// the background. They carry no text (one picture serves every language),
// and the places of labels, fields and buttons stay plain.
#pragma once

#include <string>
#include <vector>

#include "tools/skin/codec/image.h"

namespace skin {

struct SetupPicture {
  std::string name;  // file name, e.g. "page0_welcome.jpg"
  Image image;
};

std::vector<SetupPicture> SetupPictures();

}  // namespace skin
