/*
 * Returns a sprite's strings by reference, falling back to one static empty string when it holds
 * no asset.
 */
#include "engine/resources/Sprite.h"

namespace engine {

namespace {
const std::string& Empty() {
  static const std::string empty;
  return empty;
}
}  // namespace

const std::string& Sprite::Path() const {
  return _asset ? _asset->path : Empty();
}
const std::string& Sprite::File() const {
  return _asset ? _asset->file : Empty();
}

}  // namespace engine
