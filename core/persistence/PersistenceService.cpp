/*
 * Keeps records in a map guarded by a mutex and moves them between memory, a save file and its
 * backup. A load reads and parses a whole file into a local map, checks it, and only then swaps it
 * in, so a file that fails leaves the records in memory alone. A save first compares the records
 * with private copies remembered from the last good load or write, and skips the write when
 * nothing differs. The remembered state is dropped before each load and each write and rebuilt
 * after success, so a failure in between makes the next save write.
 */
#include "core/persistence/PersistenceService.h"

#include "core/persistence/AtomicFileWriter.h"
#include "core/persistence/FileOps.h"
#include "core/persistence/GameSave.h"
#include "core/persistence/IPersistent.h"
#include "core/persistence/RecordRegistry.h"
#include "core/persistence/SaveLoadError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace brelvin {
namespace {

#ifdef BRELVIN_VERSION
// The macro has to expand to a string literal. Both constructors take this value as the starting
// _version, and Save compares _version with the version read from the file, so a save made under
// another version is written again even when its records are unchanged.
constexpr const char* kAppVersion = BRELVIN_VERSION;
#else
constexpr const char* kAppVersion = "0.0.0";
#endif

// Opened without following a link and without blocking: a FIFO or a device at the name would otherwise hang
// start-up in open() or read() for ever. Only a regular file is read.
std::string ReadWholeFile(const std::filesystem::path& path) {
  // For a regular file O_NONBLOCK changes nothing in the reads below; it matters only until fstat
  // has shown what was opened.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // With O_NOFOLLOW, open reports a link as the last path component through ELOOP, which gets
    // its own message instead of the system's text.
    if (errno == ELOOP) throw SaveFormatError("it is a symbolic link, which is never followed");
    throw SaveFormatError(std::string("it cannot be opened: ") + std::strerror(errno));
  }
  // Closes the descriptor on each way out of the function, the throws below included.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  // The type is asked of the open descriptor, not of the path, so the file examined is the one
  // that is read even if the name is replaced meanwhile.
  if (::fstat(fd, &st) != 0)
    throw SaveFormatError(std::string("it cannot be examined: ") + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) throw SaveFormatError("it is not a regular file");
  std::string text;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      // A signal that interrupts the read before any data arrives is no failure; the read is
      // simply repeated.
      if (errno == EINTR) continue;
      throw SaveFormatError(std::string("it cannot be read: ") + std::strerror(errno));
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    // Tested after each chunk, so a file that keeps growing cannot fill memory: text passes the
    // limit by at most one buffer of 65536 bytes. A file of exactly MaxBytes is accepted.
    if (text.size() > GameSave::MaxBytes)
      throw SaveFormatError("it is larger than " + std::to_string(GameSave::MaxBytes) +
                            " bytes, more than a save can be");
  }
  return text;
}

// Whatever is at the name counts, a dangling link included: it is set aside like any unreadable file.
bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

bool IsRegular(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec));
}

// Reports a misfit by letting the exception from CheckRecord escape into LoadChecked. It skips
// null models, models without an id and models without a record, the same cases LoadInto skips, so
// each record that will be applied has been checked.
void CheckAgainstModels(const PersistenceService::DataMap& records, std::span<IPersistent* const> models) {
  for (IPersistent* model : models) {
    if (!model) continue;
    const auto id = model->PersistentId();
    if (!id || id->empty()) continue;
    if (const auto it = records.find(*id); it != records.end()) model->CheckRecord(*it->second);
  }
}

}  // namespace

PersistenceService::PersistenceService() : _version(kAppVersion), _ops(&FileOps::System()) {}

// The registry is kept as a pointer, not copied. A null `ops` selects the system calls, so _ops is
// never null.
PersistenceService::PersistenceService(const RecordRegistry& records, std::filesystem::path dataFolder,
                                       FileOps* ops)
    : _dataFolder(std::move(dataFolder)),
      _records(&records),
      _version(kAppVersion),
      _ops(ops ? ops : &FileOps::System()) {}

std::filesystem::path PersistenceService::BackupPath() const {
  return _dataFolder / (std::string(FileName) + ".bak");
}

// Copies the map but not the records: the pointers are shared, so a change made through one of
// them also shows in the service. This is why Remember has to clone.
PersistenceService::DataMap PersistenceService::DataDictionary() const {
  std::lock_guard lock(_mutex);
  return _dataDictionary;
}

std::shared_ptr<IData> PersistenceService::Find(const std::string& id) const {
  std::lock_guard lock(_mutex);
  const auto it = _dataDictionary.find(id);
  return it == _dataDictionary.end() ? nullptr : it->second;
}

void PersistenceService::AddOrUpdate(std::shared_ptr<IData> data) {
  if (!data) throw std::invalid_argument("AddOrUpdate: no record");
  if (data->Id.empty()) throw std::invalid_argument("AddOrUpdate: a record without an id cannot be saved");
  std::lock_guard lock(_mutex);
  // For a new id this inserts an empty pointer, which is filled before the lock is released. Other
  // methods dereference the map's records without a test and rely on never meeting a null one.
  auto& slot = _dataDictionary[data->Id];
  slot = std::move(data);
}

void PersistenceService::RequireFolder() const {
  if (_dataFolder.empty()) throw std::logic_error("the persistence service has no data folder");
}

const RecordRegistry& PersistenceService::Records() const {
  if (!_records) throw std::logic_error("the persistence service has no record types");
  return *_records;
}

// Uses lstat, so a link at the name yields no mark even when it leads to a regular file. Device
// and inode tell a replaced file from the original when size and time happen to agree.
std::optional<PersistenceService::FileMark> PersistenceService::MarkOf(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  FileMark mark;
  mark.device = static_cast<unsigned long>(st.st_dev);
  mark.inode = static_cast<unsigned long>(st.st_ino);
  mark.size = static_cast<long long>(st.st_size);
  mark.seconds = static_cast<long long>(st.st_mtim.tv_sec);
  mark.nanoseconds = static_cast<long long>(st.st_mtim.tv_nsec);
  return mark;
}

void PersistenceService::Remember(std::string version, std::size_t size) {
  _onDisk.reset();
  const auto mark = MarkOf(SavePath());
  // If 1200 bytes were written or read but the file now has 1250, somebody else changed it in
  // between. Nothing is remembered then, and the next Save writes.
  if (!mark || mark->size != static_cast<long long>(size)) return;
  OnDisk onDisk{std::move(version), {}, *mark};
  std::lock_guard lock(_mutex);
  // Clones, because callers may hold the live records and edit them in place; shared pointers
  // would compare equal to themselves after any edit. The source map is already in id order, so
  // the hint at the end makes each insertion cheap.
  for (const auto& [id, record] : _dataDictionary)
    onDisk.records.emplace_hint(onDisk.records.end(), id, Records().Clone(*record));
  _onDisk = std::move(onDisk);
}

// Walks both maps in step, which works because both are ordered by id. The size test comes first
// so that `theirs` cannot run past the end. Ids {a, b} against {a, c} differ at the second step.
bool PersistenceService::HoldsTheSameRecords(const OnDisk& onDisk) const {
  const RecordRegistry& registry = Records();
  std::lock_guard lock(_mutex);
  if (onDisk.records.size() != _dataDictionary.size()) return false;
  auto theirs = onDisk.records.begin();
  for (const auto& [id, record] : _dataDictionary) {
    if (theirs->first != id || !registry.Equal(*record, *theirs->second)) return false;
    ++theirs;
  }
  return true;
}

bool PersistenceService::Save() {
  RequireFolder();
  const RecordRegistry& records = Records();
  // An unchanged sheet costs no serialisation, no write and no fsync; the file is checked to be the one that
  // holds it.
  if (_onDisk && !_currentFileUnreadable && _onDisk->version == _version && HoldsTheSameRecords(*_onDisk) &&
      MarkOf(SavePath()) == _onDisk->mark)
    return false;
  GameSave save;
  save.Version = _version;
  {
    // Only the pointers are gathered under the lock; the slower serialisation and file writing run
    // without it.
    std::lock_guard lock(_mutex);
    save.Data.reserve(_dataDictionary.size());
    for (const auto& [id, record] : _dataDictionary) save.Data.push_back(record);
  }
  const std::string text = save.Serialize(records);
  // Dropped only after serialisation has succeeded and before the file is touched: if Write
  // throws, the next Save cannot be skipped on the strength of an old mark.
  _onDisk.reset();
  // The last argument says whether the present file may become the backup. It is false after a
  // failed Quarantine, so that the good backup is not replaced by an unreadable file.
  AtomicFileWriter::Write(*_ops, _dataFolder, FileName, text, !_currentFileUnreadable);
  _currentFileUnreadable = false;
  Remember(_version, text.size());
  return true;
}

void PersistenceService::CheckWritable() {
  RequireFolder();
  AtomicFileWriter::CheckWritable(*_ops, _dataFolder, FileName);
}

PersistenceService::DataMap PersistenceService::ParseSave(std::string_view text,
                                                          const RecordRegistry& registry,
                                                          std::string* version) {
  GameSave save = GameSave::Parse(text, registry);
  DataMap records;
  for (auto& record : save.Data) {
    if (record->Id.empty()) throw SaveFormatError("a record has no id");
    std::string id = record->Id;
    // Not emplace(std::move(id), ...): that may move from id before finding the duplicate,
    // which leaves the message without the id on some standard libraries.
    if (!records.try_emplace(id, std::move(record)).second)
      throw SaveFormatError("two records have the id \"" + id + "\"");
  }
  if (version) *version = std::move(save.Version);
  return records;
}

// `check` may be null, as it is for Load. `size` is the byte count actually read, which Remember
// later compares with the file's size.
PersistenceService::DataMap PersistenceService::ReadAndParse(const std::filesystem::path& path,
                                                             std::span<IPersistent* const> models,
                                                             Check check, std::size_t* size,
                                                             std::string* version) const {
  const std::string read = ReadWholeFile(path);
  DataMap records = ParseSave(read, Records(), version);
  if (check) check(records, models);
  if (size) *size = read.size();
  return records;
}

// On failure returns an empty path and puts the system's reason into `failure`; the flag then
// changes how the next Save treats the file.
std::filesystem::path PersistenceService::Quarantine(const std::filesystem::path& path,
                                                     std::string& failure) {
  const std::filesystem::path aside = AtomicFileWriter::SetAside(*_ops, path, ".corrupt-");
  if (aside.empty()) {
    failure = std::strerror(errno);
    _currentFileUnreadable = true;  // it stays where it is: never let it become the backup
    return {};
  }
  return aside;
}

void PersistenceService::Load() {
  LoadChecked({}, nullptr);
}

void PersistenceService::LoadChecked(std::span<IPersistent* const> models, Check check) {
  RequireFolder();
  // Before any file is looked at: without record types every file would read as corrupt and be set aside.
  Records();
  const std::filesystem::path main = SavePath();
  const std::filesystem::path backup = BackupPath();
  std::string what;
  _onDisk.reset();
  if (Exists(main)) {
    try {
      std::size_t size = 0;
      std::string version;
      DataMap records = ReadAndParse(main, models, check, &size, &version);
      {
        std::lock_guard lock(_mutex);
        // After the swap `records` holds the old map, which is released outside the lock. The
        // block has to end before Remember, which locks the same non-recursive mutex.
        _dataDictionary.swap(records);
      }
      _currentFileUnreadable = false;
      Remember(std::move(version), size);
      return;
    } catch (const std::exception& e) {
      std::string failure;
      const auto aside = Quarantine(main, failure);
      what = main.string() + " could not be read (" + e.what() + "); " +
             (aside.empty() ? "it could not be kept aside (" + failure + ")"
                            : "it was kept as " + aside.string());
    }
  } else {
    if (!Exists(backup)) return;  // nothing was ever saved here
    what = main.string() + " is missing";
  }

  if (!Exists(backup)) throw SaveLoadError(what + "; there is no " + backup.string());
  std::optional<DataMap> recovered;
  try {
    // No size or version is asked for and Remember is not called, so _onDisk stays empty and the
    // next Save writes a new main file.
    recovered = ReadAndParse(backup, models, check);
  } catch (const std::exception& e) {
    std::string message = what + "; " + backup.string() + " could not be read either (" + e.what() + ")";
    // A readable file that does not load stays where it is, the last copy of that game. A FIFO, a folder or a
    // link is no game at all, and would stand in the way of the next backup.
    if (!IsRegular(backup)) {
      const auto aside = AtomicFileWriter::SetAside(*_ops, backup, ".corrupt-");
      message += aside.empty() ? "; it could not be kept aside (" + std::string(std::strerror(errno)) + ")"
                               : "; it was kept as " + aside.string();
    }
    throw SaveLoadError(message);
  }
  {
    std::lock_guard lock(_mutex);
    _dataDictionary.swap(*recovered);
  }
  throw SaveRecoveredError(what + "; the game was loaded from " + backup.string());
}

void PersistenceService::LoadInto(std::span<IPersistent* const> models) {
  std::optional<SaveRecoveredError> recovered;
  try {
    LoadChecked(models, &CheckAgainstModels);
  } catch (const SaveRecoveredError& e) {
    // Held back rather than passed on at once, so that the models still receive the backup's
    // records. A SaveLoadError is not caught here and leaves before any model is touched.
    recovered = e;
  }
  // Works on a copy of the map, so the mutex is not held while LoadFrom runs and a model may call
  // the service from there.
  const DataMap records = DataDictionary();
  for (IPersistent* model : models) {
    if (!model) continue;
    const auto id = model->PersistentId();
    if (!id || id->empty()) continue;
    if (const auto it = records.find(*id); it != records.end()) model->LoadFrom(*it->second);
  }
  if (recovered) throw *recovered;
}

}  // namespace brelvin
