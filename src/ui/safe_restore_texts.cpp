// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/safe_restore_texts.h"

#include <filesystem>
#include <optional>

#include "ui/archive_names.h"
#include "ui/folder_archives.h"
#include "ui/shell_word.h"

namespace orgalink::ui {

namespace {

std::string PutBack(const SafetyCopy& safety, bool dialog) {
  if (dialog) return "To put them back, choose Restore and that file.";
  return "To put them back: " + (safety.recoveryCommand.empty()
                                     ? "orgalink restore " + ShellWord(safety.WayBack())
                                     : safety.recoveryCommand);
}

bool Stopped(const SafetyCopy& safety) {
  return safety.obstacle == SafetyCopy::Obstacle::Stop;
}

std::string EmptiedNote(const SafetyCopy& safety) {
  return std::string("The restore ") + (Stopped(safety) ? "was stopped" : "failed") +
         " after it began to empty the organizer. ";
}

// After a failed attempt at undoing an earlier restore, the copy being put
// back is still the way back; this attempt's own copy is only a step.
std::string JustBefore(const SafetyCopy& safety) {
  if (safety.writtenTo.empty()) return {};
  return "Its state just before this attempt is in the safety backup " + safety.writtenTo + "\n";
}

std::string StillThere(const SafetyCopy& safety, bool dialog) {
  return "The contents you are putting back are still in the safety backup " + safety.undoing +
         "\n" + PutBack(safety, dialog);
}

std::string NothingChangedNote(const SafetyCopy& safety, bool dialog) {
  std::string note =
      Stopped(safety)
          ? "Nothing on the organizer was changed: the restore was stopped during the safety "
            "backup of its contents, before deleting anything."
          : "Nothing on the organizer was changed: the safety backup of its contents failed, so "
            "the restore stopped before deleting anything.";
  if (!safety.writeError.empty()) note += "\nIt could not be written: " + safety.writeError;
  // Only when the copy itself stood in the way does leaving it out help; a
  // cut line or a stop would end a restore without one just the same.
  if (safety.obstacle == SafetyCopy::Obstacle::Copy) {
    note += dialog ? "\nTo restore without a safety backup, set SafetyBackup=0 in [Settings] of "
                     "Orgalink.ini."
                   : "\nTo restore without a safety backup, add --no-safety-backup.";
  }
  if (!safety.undoing.empty()) note += "\n" + StillThere(safety, dialog);
  return note;
}

}  // namespace

bool IsSafetyArchive(const std::string& path) {
  const std::optional<FolderArchive> archive =
      ArchiveOfName(std::filesystem::path(path).filename().string());
  return archive && archive->kind == FolderArchiveKind::Safety;
}

std::string SafetyArchivePath(const std::string& backupDir, platform::Clock& clock) {
  return JoinPath(backupDir, "before-restore-" + clock.LocalTime("%Y%m%d-%H%M%S") + ".bkf");
}

std::string SafetyNote(const SafetyCopy& safety, RestoreFront front) {
  const bool dialog = front == RestoreFront::Dialog;
  if (safety.failed) return NothingChangedNote(safety, dialog);
  if (!safety.deletionsBegun) return {};
  if (!safety.undoing.empty()) {
    return EmptiedNote(safety) + JustBefore(safety) + StillThere(safety, dialog);
  }
  if (safety.writtenTo.empty()) return {};
  return EmptiedNote(safety) + "Its contents before the restore are in the safety backup " +
         safety.writtenTo + "\n" + PutBack(safety, dialog);
}

std::string SafetyWrittenLine(const SafetyCopy& safety) {
  if (safety.writtenTo.empty()) return {};
  return "Safety backup of the organizer before the restore: " + safety.writtenTo;
}

}  // namespace orgalink::ui
