// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/clock.h"

namespace orgalink::ui {

// The archive name proposed for a backup: today's local date as eight digits
// and ".bkf", for example "20260907.bkf".
std::string DatedBackupName(platform::Clock& clock);

// Today's local date as eight digits (20260907), or 0 should the clock give
// anything else.
int TodaysDate(platform::Clock& clock);

// Where a backup without a chosen name goes: today's name in `folder`, or,
// when a backup of today is there already, the next number above the
// highest one of the day ("<date>-2.bkf", "<date>-3.bkf", ...), so that a
// later backup of a day always carries a higher number, even after a prune
// removed the ones between. Something else of that name (a folder, a
// dangling link) moves it on to the next free number. The name is only a
// proposal: a backup writes it as a numbered archive
// (RunContext::numberedArchive), which moves on to the next number should
// another backup take the name before this one is written.
std::string FreeDatedBackupPath(const std::string& folder, platform::Clock& clock);

}  // namespace orgalink::ui
