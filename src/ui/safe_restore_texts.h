// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/clock.h"

namespace orgalink::ui {

// The safety copy's name for a restore started now, in `backupDir`:
// "before-restore-20261210-134501.bkf" (local time).
std::string SafetyArchivePath(const std::string& backupDir, platform::Clock& clock);

// Whether `path` names a safety copy a restore made (by its file name):
// restoring one means undoing an earlier restore that failed.
bool IsSafetyArchive(const std::string& path);

// Which front end tells the user; they name different ways to act.
enum class RestoreFront { CommandLine, Dialog };

// What became of a restore's safety copy, in the terms the user is told.
struct SafetyCopy {
  // What stopped a restore that failed: the link (a cut line, silence, an
  // I/O error), the user, or the copy itself (its file could not be
  // written, or the organizer's short Telephone answer was refused), which
  // only a restore without a copy gets past.
  enum class Obstacle { Link, Stop, Copy };

  // The name the copy was written under; empty when none was written.
  std::string writtenTo;
  // The copy could not be taken or written, so nothing was deleted; with
  // the system's reason when writing it failed.
  bool failed = false;
  std::string writeError;
  // The restore had begun to empty the organizer.
  bool deletionsBegun = false;
  Obstacle obstacle = Obstacle::Link;
  // The safety copy the failed restore was itself putting back, after an
  // earlier restore failed; empty otherwise. It still holds the state the
  // user is trying to reach, and `writtenTo` only the state just before this
  // attempt.
  std::string undoing;
  // The command that puts the organizer's former contents back (the same
  // application, port and link options as the failed restore), ready for a
  // shell: a restore of `undoing` when set, else of `writtenTo`.
  std::string recoveryCommand;

  // The archive that holds what the user wants back.
  const std::string& WayBack() const { return undoing.empty() ? writtenTo : undoing; }
};

// What a failed restore adds to its status text about the organizer's data:
// that nothing was changed when the safety copy failed (and, when the copy
// itself was the obstacle, how to restore without one); where the former
// contents are, and how to put them back, when the restore failed after it
// began deleting, or failed while undoing an earlier one. A stop is told as
// a stop. Empty when there is nothing to add.
std::string SafetyNote(const SafetyCopy& safety, RestoreFront front);

// The line a successful restore prints about its safety copy; empty when it
// took none.
std::string SafetyWrittenLine(const SafetyCopy& safety);

}  // namespace orgalink::ui
