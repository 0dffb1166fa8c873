// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "store/appli_store.h"

namespace orgalink::operations {

// Turns one record of an application into the form a backup gives it. Empty
// means the bytes stay as they are.
using RecordForm = std::function<void(std::uint8_t application, std::vector<std::uint8_t>&)>;

// The conversion of a backup: the store takes the organizer's record into
// the computer's codes, and the archive gets the organizer's codes back, so
// that a byte the organizer's display has no sign for (a line feed in a
// memo, say) reaches the file as a space. A record counts as held when its
// form equals that of the record it is compared with. `store` must outlive
// the form.
RecordForm BackupForm(const store::AppliStore& store);

// `record` in `form`; a copy when `form` is empty.
std::vector<std::uint8_t> InForm(const RecordForm& form, std::uint8_t application,
                                 std::vector<std::uint8_t> record);

}  // namespace orgalink::operations
