// SPDX-License-Identifier: GPL-3.0-or-later
#include "operations/backup_form.h"

namespace orgalink::operations {

RecordForm BackupForm(const store::AppliStore& store) {
  return [&store](std::uint8_t application, std::vector<std::uint8_t>& record) {
    store.FromDeviceCodes(application, record);
    store.ToDeviceCodes(application, record);
  };
}

std::vector<std::uint8_t> InForm(const RecordForm& form, std::uint8_t application,
                                 std::vector<std::uint8_t> record) {
  if (form) form(application, record);
  return record;
}

}  // namespace orgalink::operations
