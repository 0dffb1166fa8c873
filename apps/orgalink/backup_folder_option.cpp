// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup_folder_option.h"

#include "named_path.h"
#include "preflight.h"
#include "ui/file_locations.h"
#include "ui/settings_file.h"

namespace orgalink::cli {

void AddBackupFolderOptions(CLI::App& command, BackupFolderOptions& options) {
  command
      .add_option("--settings", options.settingsFile,
                  "Settings file whose BackupDir is meant (default: as for backup)")
      ->check(NamedPath())
      ->check(CLI::ExistingFile);
  command
      .add_option("--backup-dir", options.backupDir, "The folder to look at instead of BackupDir")
      ->check(NamedPath());
}

int BackupFolder(const BackupFolderOptions& options, std::string& folder) {
  if (!options.backupDir.empty()) {
    folder = options.backupDir;
    return 0;
  }
  const ui::SettingsFile file(ui::LocateFiles(ui::CurrentUserEnvironment(), options.settingsFile));
  if (const int refused = CheckSettingsReadable(file)) return refused;
  folder = file.Values().backupDir;
  return 0;
}

}  // namespace orgalink::cli
