#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What the per-user data folder is worked out from. Read from the process by Current(); tests fill it in.
struct DataFolderEnvironment {
  std::optional<std::string> xdgDataHome;  // $XDG_DATA_HOME
  std::optional<std::string> home;         // $HOME
  std::optional<std::string> accountHome;  // the home folder of the user's account
  std::filesystem::path temp;              // where a last-resort folder is made

  static DataFolderEnvironment Current();
};

struct DataFolder {
  std::filesystem::path path;  // exists, and is a folder
  // Empty when the folder is the usual one; otherwise why it is not, naming the folder really used.
  std::string warning;
};

// The app's persistent data folder, created: $XDG_DATA_HOME/<app>, else $HOME/.local/share/<app>, else the
// same below the account's home folder, else a fresh folder in `temp`. A place that is not an absolute path,
// is the filesystem root, or cannot be created is skipped and said in the warning: with HOME empty, a naive
// join would put the game in "/.local/share", and a folder that could not be made would lose every save.
// Throws std::runtime_error when not even the temporary folder can be made.
DataFolder ChooseDataFolder(const DataFolderEnvironment& env, std::string_view appName);

}  // namespace engine
