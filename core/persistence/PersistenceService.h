#pragma once

#include "core/persistence/IData.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace brelvin {

class FileOps;
class IPersistent;
class RecordRegistry;

// Keeps the save records by id and writes them all into "save.json" in the data folder, or reads them back.
//
// Writing is atomic (see AtomicFileWriter): a kill at any moment leaves the last complete save, and the one
// before it stays as "save.json.bak". A "save.json" that cannot be read is moved aside, byte for byte, as
// "save.json.corrupt-<UTC time>" before anything can overwrite it, and the records are then taken from
// "save.json.bak" when that one reads. Files are read only when they are regular files, opened without
// following a link or blocking; a FIFO, a folder or a link at either name is set aside as unreadable.
class PersistenceService {
 public:
  static constexpr const char* FileName = "save.json";
  // Ordered by id, so that two saves of the same sheet are the same bytes.
  using DataMap = std::map<std::string, std::shared_ptr<IData>>;

  // Without a data folder and the app's record types, Save and Load throw std::logic_error until
  // SetDataFolder and SetRecords are called.
  PersistenceService();
  // `records` must outlive the service. `ops` is the seam tests use to make the file calls fail; the real
  // calls by default.
  PersistenceService(const RecordRegistry& records, std::filesystem::path dataFolder, FileOps* ops = nullptr);
  PersistenceService(const PersistenceService&) = delete;
  PersistenceService& operator=(const PersistenceService&) = delete;

  void SetDataFolder(std::filesystem::path dataFolder) {
    _dataFolder = std::move(dataFolder);
    _onDisk.reset();
  }
  const std::filesystem::path& DataFolder() const { return _dataFolder; }
  // The record types the file is written and read with: the app's own (RecordRegistry::Of).
  void SetRecords(const RecordRegistry& records) { _records = &records; }
  bool HasRecords() const { return _records != nullptr; }
  // The version written into the save; the app's version by default.
  void SetVersion(std::string version) {
    _version = std::move(version);
    _onDisk.reset();
  }
  const std::string& Version() const { return _version; }

  std::filesystem::path SavePath() const { return _dataFolder / FileName; }
  std::filesystem::path BackupPath() const;

  // A copy of the records as they are now.
  DataMap DataDictionary() const;
  std::shared_ptr<IData> Find(const std::string& id) const;
  // Adds the record under its id or replaces the one there. A record without an id is refused
  // (std::invalid_argument): written, it would make the whole file unloadable.
  void AddOrUpdate(std::shared_ptr<IData> data);

  // Writes every record, unless "save.json" already holds them: the file this service last wrote or loaded,
  // untouched since (same file, size and modification time), with the same version and records equal to
  // these, member for member. Returns whether it wrote. An unchanged save is not even serialised.
  // Throws SaveWriteError (with the cause) when the file could not be written; the previous file and the
  // records are then as they were, and the next save writes.
  bool Save();

  // Finds out at start-up, before the first save, whether the data folder can be written at all (a
  // read-only mount, a full disk). Throws SaveWriteError naming the folder and the cause.
  void CheckWritable();

  // Replaces the records by those of the file; nothing happens when there is no file. Throws SaveLoadError
  // when neither the file nor its backup reads (the records are then as they were), SaveRecoveredError when
  // the records now come from the backup.
  void Load();

  // Load, then hand every model whose id has a record its record, in the models' order. Every record is
  // checked against its model (IPersistent::CheckRecord) before any model is touched, so a file that does
  // not fit the sheet is handled like one that does not parse: set aside, backup tried, models unchanged.
  // After a SaveRecoveredError the backup's records are applied before the error is thrown on.
  void LoadInto(std::span<IPersistent* const> models);

  // The records of a save file's text, keyed by id: the parse every load goes through. Throws
  // SaveFormatError, also for a record without an id and for two records with one id. `version`, when
  // given, receives the version the file was written by (empty when it names none).
  static DataMap ParseSave(std::string_view text, const RecordRegistry& records,
                           std::string* version = nullptr);

 private:
  using Check = void (*)(const DataMap&, std::span<IPersistent* const>);
  void LoadChecked(std::span<IPersistent* const> models, Check check);
  DataMap ReadAndParse(const std::filesystem::path& path, std::span<IPersistent* const> models, Check check,
                       std::size_t* size = nullptr, std::string* version = nullptr) const;
  // What "save.json" holds, as far as this service knows: the version and records it was written with (copies
  // that nobody else holds) and the file's identity when they were read or written. Anything else at the
  // name (changed, replaced, removed) is not trusted to hold them.
  struct FileMark {
    unsigned long device = 0, inode = 0;
    long long size = 0, seconds = 0, nanoseconds = 0;
    bool operator==(const FileMark&) const = default;
  };
  struct OnDisk {
    std::string version;
    DataMap records;
    FileMark mark;
  };
  static std::optional<FileMark> MarkOf(const std::filesystem::path& path);
  // After a write or a load of `size` bytes, with the records as they are now.
  void Remember(std::string version, std::size_t size);
  bool HoldsTheSameRecords(const OnDisk& onDisk) const;
  std::filesystem::path Quarantine(const std::filesystem::path& path, std::string& failure);
  void RequireFolder() const;
  const RecordRegistry& Records() const;

  std::filesystem::path _dataFolder;
  const RecordRegistry* _records = nullptr;
  std::string _version;
  FileOps* _ops;
  mutable std::mutex _mutex;
  DataMap _dataDictionary;
  // The current "save.json" was found unreadable and could not be moved aside: it must not become the backup.
  bool _currentFileUnreadable = false;
  std::optional<OnDisk> _onDisk;
};

}  // namespace brelvin
