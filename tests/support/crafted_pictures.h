// Small picture files of every format whose headers claim far more than the file holds: a chunk,
// marker, strip, palette or colour profile longer than the rest of the file, or a picture of
// many megapixels in a few hundred bytes. A decoder must refuse each without taking the memory
// the claim asks for.
#pragma once

#include <string>
#include <vector>

#include "runtime/bytes.h"

namespace testing_support {

struct CraftedPicture {
  std::string name;
  rt::Bytes bytes;
};

std::vector<CraftedPicture> CraftedPictures();

}  // namespace testing_support
