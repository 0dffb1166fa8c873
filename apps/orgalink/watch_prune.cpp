// SPDX-License-Identifier: GPL-3.0-or-later
#include "watch_prune.h"

#include <iostream>

#include "platform/clock.h"
#include "ui/dated_backup_name.h"
#include "ui/file_locations.h"
#include "ui/prune_settings.h"

namespace orgalink::cli {

void ApplyWatchPrunePolicy(const EngineOptions& options, const std::string& backupDir,
                           const std::string& archive) {
  const ui::FileLocations files =
      ui::LocateFiles(ui::CurrentUserEnvironment(), options.settingsFile);
  ui::PruneRequest request;
  request.today = ui::TodaysDate(platform::SystemClock::Instance());
  request.justWritten = archive.substr(archive.find_last_of('/') + 1);
  ui::ApplyPrunePolicyFromSettings(files.settingsFile, backupDir, request, std::cout, std::cerr);
  std::cout.flush();
}

}  // namespace orgalink::cli
