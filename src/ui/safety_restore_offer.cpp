// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/safety_restore_offer.h"

namespace orgalink::ui {

std::string SafetyRestoreQuestion(const SafetyCopy& safety) {
  if (safety.failed || !safety.deletionsBegun || safety.WayBack().empty()) return {};
  if (!safety.undoing.empty()) {
    const std::string justBefore =
        safety.writtenTo.empty() ? ""
                                 : "Its state just before this attempt is in the safety backup " +
                                       safety.writtenTo + "\n";
    return "The restore failed after it began to empty the organizer. " + justBefore +
           "The contents you are putting back are still in the safety backup " + safety.undoing +
           "\nRestore that safety backup again now?";
  }
  return "The restore failed after it began to empty the organizer. Its contents before the "
         "restore are in the safety backup " +
         safety.writtenTo + "\nRestore that safety backup now?";
}

}  // namespace orgalink::ui
