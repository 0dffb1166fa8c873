// SPDX-License-Identifier: GPL-3.0-or-later
// Builds an organizer's and an archive's record sets from arbitrary bytes,
// plans their merge, and checks what decides deletions: every application
// ends with the multiset union of the two sides (each distinct record as
// often as the side with more of it has it, judged in the record form the
// plan was given), every record the organizer held is sent back as it was,
// and only an application that gains records is emptied. The plain
// restore's plan must agree with the archive it sends.
//
//   merge_plan_fuzzer fuzz/merge_corpus -max_total_time=60
//
// Input: a byte choosing the application addressed (7 is all of them), a
// byte choosing the record form (odd: control codes count as spaces, as a
// backup makes them), then records, each a header byte (bit 7: the
// archive's, else the organizer's; bits 0-2: the application, 7 wrapping to
// Memo), a length byte (0-15 used) and that many bytes (0xFF, the records'
// terminator, taken as 0xFE).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "operations/merge_plan.h"
#include "store/appli_kind.h"
#include "store/record.h"

namespace {

using namespace orgalink;
using Record = std::vector<std::uint8_t>;
using Counts = std::map<Record, std::size_t>;

void Check(bool holds) {
  if (!holds) std::abort();
}

struct Sides {
  int appliKind = store::AllApplis;
  operations::RecordForm form;
  store::ArchiveRecords archive;
  operations::ReceivedStreams organizer;
};

void SpaceControlCodes(std::uint8_t, Record& record) {
  for (std::uint8_t& byte : record) {
    if (byte >= 0x01 && byte <= 0x1F) byte = 0x20;
  }
}

store::RecordList& Section(store::ArchiveRecords& archive, std::uint8_t application) {
  for (auto& [number, records] : archive.sections) {
    if (number == application) return records;
  }
  return archive.sections.emplace_back(application, store::RecordList{}).second;
}

Sides Decode(const std::uint8_t* data, std::size_t size) {
  Sides sides;
  if (size < 2) return sides;
  sides.appliKind = data[0] % 8 == 7 ? store::AllApplis : data[0] % 8;
  if (data[1] % 2 == 1) sides.form = SpaceControlCodes;
  for (std::size_t at = 2; at + 1 < size;) {
    const std::uint8_t header = data[at];
    const std::uint8_t application = (header & 7) == 7 ? store::Memo : header & 7;
    const std::size_t length = std::min<std::size_t>(data[at + 1] % 16, size - at - 2);
    Record record(data + at + 2, data + at + 2 + length);
    std::replace(record.begin(), record.end(), store::RecordTerminator, std::uint8_t{0xFE});
    at += 2 + length;
    if ((header & 0x80) != 0) {
      Section(sides.archive, application).push_back(std::move(record));
    } else {
      auto& stream = sides.organizer[application];
      stream.insert(stream.end(), record.begin(), record.end());
      stream.push_back(store::RecordTerminator);
    }
  }
  return sides;
}

Counts CountOf(const store::RecordList& records, std::uint8_t application,
               const operations::RecordForm& form) {
  Counts counts;
  for (const Record& record : records) ++counts[operations::InForm(form, application, record)];
  return counts;
}

// Each distinct record as often as the side with more of it holds it.
Counts Union(Counts a, const Counts& b) {
  for (const auto& [record, n] : b) a[record] = std::max(a[record], n);
  return a;
}

const store::RecordList& Offered(const store::ArchiveRecords& archive, std::uint8_t application) {
  static const store::RecordList none;
  const store::RecordList* records = archive.Find(application);
  return records != nullptr ? *records : none;
}

void CheckMerge(const Sides& sides) {
  const operations::RestorePlan plan =
      operations::PlanMerge(sides.archive, sides.organizer, sides.appliKind, sides.form);
  for (const operations::ApplicationPlan& one : plan.applications) {
    const std::uint8_t application = one.application;
    const store::RecordList held = store::SplitStream(sides.organizer[application]);
    Check(one.held == held);
    const store::RecordList& offered = Offered(sides.archive, application);
    if (application == store::ExpenseCategory) {
      Check(one.result == (one.rewritten ? offered : held));
      continue;
    }
    // What the organizer holds goes back first, byte for byte.
    Check(one.result.size() >= held.size());
    Check(std::equal(held.begin(), held.end(), one.result.begin()));
    Check(one.lost == 0);
    const Counts result = CountOf(one.result, application, sides.form);
    Check(result ==
          Union(CountOf(held, application, sides.form), CountOf(offered, application, sides.form)));
    // Emptied only when something is added.
    Check(one.rewritten == (one.result.size() > held.size()));
    Check(one.rewritten == (one.added != 0));
    Check(!one.rewritten || one.Changes());
    Check(one.edited <= one.added);
  }
  Check(plan.Changes() == std::any_of(plan.applications.begin(), plan.applications.end(),
                                      [](const operations::ApplicationPlan& a) {
                                        return a.added != 0 || a.lost != 0 ||
                                               (a.application != store::Telephone && a.rewritten &&
                                                a.differs);
                                      }));
}

void CheckReplace(const Sides& sides) {
  const operations::RestorePlan plan =
      operations::PlanReplace(sides.archive, sides.organizer, sides.appliKind, sides.form);
  for (const operations::ApplicationPlan& one : plan.applications) {
    if (!one.rewritten) continue;
    Check(one.result == Offered(sides.archive, one.application));
    // A record counted neither as added nor as lost is on both sides.
    Check(one.result.size() - one.added == one.held.size() - one.lost);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Sides sides = Decode(data, size);
  CheckMerge(sides);
  CheckReplace(sides);
  return 0;
}
