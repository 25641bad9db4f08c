#pragma once

namespace engine {

// The keys the app reacts to. Escape is also the phone's back key.
enum class Key { Unknown, Escape, Backspace, Delete, Return, Tab, Left, Right, Home, End, Count };

}  // namespace engine
