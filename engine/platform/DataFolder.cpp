#include "engine/platform/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace engine {
namespace {

std::optional<std::string> Env(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

// Why `value` cannot be the base of the data folder; empty when it can.
std::string Unusable(const std::optional<std::string>& value) {
  if (!value) return "is not set";
  if (value->empty()) return "is empty";
  const std::filesystem::path p(*value);
  if (!p.is_absolute()) return "is not an absolute path (\"" + *value + "\")";
  if (p.lexically_normal() == p.root_path()) return "is the filesystem root";
  return {};
}

// Creates `folder`; empty when it is there as a folder now, else why not.
std::string Create(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return ec.message();
  if (!std::filesystem::is_directory(folder, ec)) return "it is not a folder";
  return {};
}

}  // namespace

DataFolderEnvironment DataFolderEnvironment::Current() {
  DataFolderEnvironment env;
  env.xdgDataHome = Env("XDG_DATA_HOME");
  env.home = Env("HOME");
  if (const passwd* account = getpwuid(getuid()); account && account->pw_dir)
    env.accountHome = account->pw_dir;
  std::error_code ec;
  env.temp = std::filesystem::temp_directory_path(ec);
  if (ec) env.temp = "/tmp";
  return env;
}

DataFolder ChooseDataFolder(const DataFolderEnvironment& env, std::string_view appName) {
  std::vector<std::string> reasons;
  auto attempt = [&](const char* what, const std::optional<std::string>& base,
                     const std::filesystem::path& below) -> std::optional<std::filesystem::path> {
    if (const std::string why = Unusable(base); !why.empty()) {
      reasons.push_back(std::string(what) + " " + why);
      return std::nullopt;
    }
    const std::filesystem::path folder = std::filesystem::path(*base) / below / std::string(appName);
    if (const std::string why = Create(folder); !why.empty()) {
      reasons.push_back(folder.string() + " could not be created (" + why + ")");
      return std::nullopt;
    }
    return folder;
  };
  auto chosen = [&](std::filesystem::path folder) {
    DataFolder result{std::move(folder), {}};
    if (!reasons.empty()) {
      for (std::size_t i = 0; i < reasons.size(); ++i) result.warning += (i ? "; " : "") + reasons[i];
      result.warning += "; the game is kept in " + result.path.string();
    }
    return result;
  };

  // XDG_DATA_HOME is optional: only a value that is set and unusable is worth a word.
  if (env.xdgDataHome) {
    if (auto folder = attempt("XDG_DATA_HOME", env.xdgDataHome, {})) return chosen(*folder);
  }
  if (auto folder = attempt("HOME", env.home, ".local/share")) return chosen(*folder);
  if (env.accountHome && env.accountHome != env.home) {
    if (auto folder = attempt("the account's home folder", env.accountHome, ".local/share"))
      return chosen(*folder);
  }
  // Nowhere lasting: a folder of our own that nobody else can have prepared, kept for this run.
  std::string pattern = (env.temp / (std::string(appName) + "-data-XXXXXX")).string();
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("no folder to keep the game in: " + (reasons.empty() ? "" : reasons.back()));
  reasons.push_back("the game will not be there after a restart");
  return chosen(pattern);
}

}  // namespace engine
