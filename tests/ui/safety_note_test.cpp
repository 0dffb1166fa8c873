// SPDX-License-Identifier: GPL-3.0-or-later
// What a failed restore tells about the organizer's data: the advice fits
// what stopped it, and a failed attempt at undoing an earlier restore keeps
// pointing at the archive that holds what the user wants back.

#include <gtest/gtest.h>

#include <vector>

#include "ui/safe_restore_texts.h"
#include "ui/safety_restore_offer.h"

namespace orgalink::ui {
namespace {

using Obstacle = SafetyCopy::Obstacle;

constexpr const char* kFirst = "/b/before-restore-20261210-134501.bkf";
constexpr const char* kSecond = "/b/before-restore-20261210-140000.bkf";
constexpr const char* kRetry = "orgalink restore --yes /b/before-restore-20261210-134501.bkf";

TEST(SafetyNote, FollowsWhatStoppedTheRestore) {
  const struct Case {
    const char* name;
    bool failed;
    bool deletionsBegun;
    Obstacle obstacle;
    const char* writtenTo;
    const char* undoing;
    RestoreFront front;
    std::vector<const char*> told;
    std::vector<const char*> untold;
  } cases[] = {
      {"a cut line during the copy",
       true,
       false,
       Obstacle::Link,
       "",
       "",
       RestoreFront::CommandLine,
       {"Nothing on the organizer was changed", "the safety backup of its contents failed"},
       {"--no-safety-backup", "SafetyBackup=0", "stopped during"}},
      {"a stop during the copy",
       true,
       false,
       Obstacle::Stop,
       "",
       "",
       RestoreFront::CommandLine,
       {"Nothing on the organizer was changed: the restore was stopped during the safety backup"},
       {"--no-safety-backup", "failed"}},
      {"a refused short Telephone answer",
       true,
       false,
       Obstacle::Copy,
       "",
       "",
       RestoreFront::CommandLine,
       {"Nothing on the organizer was changed", "add --no-safety-backup"},
       {}},
      {"a refused short Telephone answer, in the dialog program",
       true,
       false,
       Obstacle::Copy,
       "",
       "",
       RestoreFront::Dialog,
       {"set SafetyBackup=0"},
       {"--no-safety-backup"}},
      {"a stop after the deletions",
       false,
       true,
       Obstacle::Stop,
       kFirst,
       "",
       RestoreFront::CommandLine,
       {"The restore was stopped after it began to empty the organizer",
        "Its contents before the restore are in the safety backup ",
        "To put them back: orgalink restore --yes /b/before-restore-20261210-134501.bkf"},
       {"failed"}},
      {"a cut line while undoing",
       false,
       true,
       Obstacle::Link,
       kSecond,
       kFirst,
       RestoreFront::CommandLine,
       {"The restore failed after it began to empty the organizer. Its state just before this "
        "attempt is in the safety backup /b/before-restore-20261210-140000.bkf\n"
        "The contents you are putting back are still in the safety backup "
        "/b/before-restore-20261210-134501.bkf\n"
        "To put them back: orgalink restore --yes /b/before-restore-20261210-134501.bkf"},
       {"Its contents before the restore"}},
      {"a cut line during the copy while undoing",
       true,
       false,
       Obstacle::Link,
       "",
       kFirst,
       RestoreFront::CommandLine,
       {"Nothing on the organizer was changed",
        "still in the safety backup /b/before-restore-20261210-134501.bkf\nTo put them back: "
        "orgalink restore --yes /b/before-restore-20261210-134501.bkf"},
       {"--no-safety-backup"}},
  };
  for (const Case& c : cases) {
    SafetyCopy copy;
    copy.failed = c.failed;
    copy.deletionsBegun = c.deletionsBegun;
    copy.obstacle = c.obstacle;
    copy.writtenTo = c.writtenTo;
    copy.undoing = c.undoing;
    copy.recoveryCommand = kRetry;
    const std::string note = SafetyNote(copy, c.front);
    for (const char* text : c.told) EXPECT_NE(note.find(text), std::string::npos) << c.name << note;
    for (const char* text : c.untold) {
      EXPECT_EQ(note.find(text), std::string::npos) << c.name << ": " << text << "\n" << note;
    }
  }
}

TEST(SafetyRestoreQuestion, AfterAFailedUndoOffersTheSameArchiveAgain) {
  SafetyCopy copy;
  copy.writtenTo = kSecond;
  copy.deletionsBegun = true;
  copy.undoing = kFirst;
  EXPECT_EQ(copy.WayBack(), kFirst);
  const std::string question = SafetyRestoreQuestion(copy);
  EXPECT_NE(question.find(std::string("still in the safety backup ") + kFirst +
                          "\nRestore that safety backup again now?"),
            std::string::npos)
      << question;
}

TEST(IsSafetyArchive, KnowsTheNamesARestoreGivesItsCopies) {
  const struct {
    const char* path;
    bool safety;
  } cases[] = {
      {"/b/before-restore-20261210-134501.bkf", true},
      {"before-restore-20261210-134501-2.bkf", true},
      {"/b/20261210.bkf", false},
      {"/b/before-restore-20261210-134501.bkf/x.bkf", false},
      {"/b/my before-restore-20261210-134501.bkf", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSafetyArchive(c.path), c.safety) << c.path;
}

}  // namespace
}  // namespace orgalink::ui
