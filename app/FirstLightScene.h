#pragma once

#include <string_view>

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace brelvin {

// What the app shows until the score sheet exists, built only from engine parts: a house sprite, a message,
// a button that rewrites the message, and a sun that keeps bobbing. Object paths below the returned canvas:
// "Background", "Title", "Sun", "House", "Message", "Button", "Button/Label".
engine::Object& BuildFirstLightScene(engine::Scene& scene, std::string_view language);

}  // namespace brelvin
