// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dated_backup_name.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "store/numbered_name.h"
#include "ui/archive_names.h"
#include "ui/folder_archives.h"

namespace orgalink::ui {

namespace {

constexpr const char* kExtension = ".bkf";

// A dangling link or a folder of that name counts as taken as well. A folder
// that cannot be searched reports nothing, and the write that follows names
// the real problem.
bool Taken(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// The highest number a dated backup of `date` carries in `folder` (1 for the
// plain name), or 0 when the day has none there yet.
int HighestNumberOfDay(const std::string& folder, int date) {
  std::vector<FolderArchive> archives;
  if (ListFolderArchives(folder.empty() ? "." : folder, archives) != 0) return 0;
  int highest = 0;
  for (const FolderArchive& archive : archives) {
    if (archive.kind == FolderArchiveKind::Dated && archive.date == date) {
      highest = std::max(highest, archive.number);
    }
  }
  return highest;
}

}  // namespace

std::string DatedBackupName(platform::Clock& clock) {
  return clock.LocalTime("%Y%m%d") + kExtension;
}

int TodaysDate(platform::Clock& clock) {
  const std::string digits = clock.LocalTime("%Y%m%d");
  int date = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return 0;
    date = date * 10 + (c - '0');
  }
  return date;
}

std::string FreeDatedBackupPath(const std::string& folder, platform::Clock& clock) {
  const std::string date = clock.LocalTime("%Y%m%d");
  std::string path = JoinPath(folder, date + kExtension);
  // Above every backup of the day still there, not in a gap a prune left:
  // the keep rules tell the newer of two backups of a day by their number.
  const int highest = HighestNumberOfDay(folder, TodaysDate(clock));
  if (highest > 0) path = JoinPath(folder, date + "-" + std::to_string(highest + 1) + kExtension);
  while (Taken(path)) path = store::NextNumberedName(path);
  return path;
}

}  // namespace orgalink::ui
