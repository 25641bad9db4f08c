#pragma once

namespace engine {

// The keys the app reacts to. Escape is also the phone's back key; Control is either Ctrl key.
enum class Key { Unknown, Escape, Backspace, Delete, Return, Tab, Left, Right, Home, End, Control, Count };

}  // namespace engine
