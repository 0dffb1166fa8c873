// SPDX-License-Identifier: GPL-3.0-or-later
// The form a backup gives a record, with the tables the program ships: what
// it changes, what it leaves, and that it is settled after one pass, since a
// merge and a verification compare records already backed up with records
// that are not.

#include "operations/backup_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/appli_kind.h"

namespace orgalink::operations {
namespace {

using Record = std::vector<std::uint8_t>;

const store::AppliStore& Store() {
  static const store::AppliStore store(ORGALINK_SOURCE_DIR "/data/");
  return store;
}

TEST(BackupForm, TurnsWhatTheOrganizerCannotShowIntoSpacesInTheTextOnly) {
  const RecordForm form = BackupForm(Store());
  const struct {
    std::uint8_t application;
    Record record;
    Record backedUp;
  } cases[] = {
      {store::Memo, {'a', '\n', 'b', '\t', 0x00, 'c'}, {'a', ' ', 'b', ' ', 0x00, 'c'}},
      // Telephone's first byte is binary and passes as it is.
      {store::Telephone, {0x0A, 'A', '\r', 0x00, '1'}, {0x0A, 'A', ' ', 0x00, '1'}},
      {store::Schedule, {}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InForm(form, c.application, c.record), c.backedUp);
  }
  EXPECT_EQ(InForm(RecordForm{}, store::Memo, {'\n'}), Record{'\n'});
}

TEST(BackupForm, IsSettledAfterOnePassForEveryByte) {
  const RecordForm form = BackupForm(Store());
  Record every;
  for (int byte = 0; byte < 0xFF; ++byte) every.push_back(static_cast<std::uint8_t>(byte));
  for (std::uint8_t application = 0; application <= store::ExpenseCategory; ++application) {
    const Record once = InForm(form, application, every);
    EXPECT_EQ(InForm(form, application, once), once) << int{application};
  }
}

}  // namespace
}  // namespace orgalink::operations
