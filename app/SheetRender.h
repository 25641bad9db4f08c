#pragma once

#include "app/Options.h"

#include <filesystem>
#include <optional>
#include <string>

namespace brelvin {

// Draws a saved sheet into a picture, off screen, for printing or posting a game without opening the app.
// The save is only read: the render runs on a data folder of its own, so the player's save and data folder
// are never touched, and the picture is written whole or not at all. Returns the exit status: 0 drawn, 1
// the save or the picture failed (with the reason in the log).
int RenderSave(const Options& options);

// The bytes of a save file given on the command line, or the reason it cannot be one: missing, not a
// regular file (a folder, a pipe, a device: opened without blocking and refused), unreadable, or larger than
// any save can be.
struct SaveFileRead {
  std::optional<std::string> bytes;
  std::string failure;
};
SaveFileRead ReadSaveFile(const std::filesystem::path& file);

}  // namespace brelvin
