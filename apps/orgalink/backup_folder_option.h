// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace orgalink::cli {

// Which backup folder history and prune look at.
struct BackupFolderOptions {
  std::string settingsFile;
  std::string backupDir;
};

// --settings FILE and --backup-dir DIR.
void AddBackupFolderOptions(CLI::App& command, BackupFolderOptions& options);

// The folder meant, in `folder`: --backup-dir when given, else BackupDir of
// the settings file. Returns 0, or the exit status after telling on standard
// error why the settings file cannot be used: a file that cannot be read
// gives no BackupDir, and the default one is not the folder meant.
int BackupFolder(const BackupFolderOptions& options, std::string& folder);

}  // namespace orgalink::cli
