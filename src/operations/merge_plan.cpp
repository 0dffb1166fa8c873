// SPDX-License-Identifier: GPL-3.0-or-later
// What a merging or plain restore would do, application by application.

#include "operations/merge_plan.h"

#include <algorithm>
#include <map>
#include <set>

#include "store/appli_kind.h"
#include "store/archive.h"
#include "store/archive_limits.h"
#include "store/record.h"

namespace orgalink::operations {

namespace {

using Record = std::vector<std::uint8_t>;
using Counts = std::map<Record, std::size_t>;

// For each record of `a`, whether it is left over once each is matched with
// an equal one of `b`.
std::vector<bool> Unmatched(const store::RecordList& a, const store::RecordList& b) {
  Counts unmatched;
  for (const Record& record : b) ++unmatched[record];
  std::vector<bool> left;
  left.reserve(a.size());
  for (const Record& record : a) {
    auto found = unmatched.find(record);
    const bool matched = found != unmatched.end() && found->second > 0;
    if (matched) --found->second;
    left.push_back(!matched);
  }
  return left;
}

std::size_t CountUnmatched(const store::RecordList& a, const store::RecordList& b) {
  const std::vector<bool> left = Unmatched(a, b);
  return static_cast<std::size_t>(std::count(left.begin(), left.end(), true));
}

// The records of `pick` whose place `mask` marks, in their order.
store::RecordList Picked(const store::RecordList& pick, const std::vector<bool>& mask) {
  store::RecordList picked;
  for (std::size_t i = 0; i < pick.size(); ++i) {
    if (mask[i]) picked.push_back(pick[i]);
  }
  return picked;
}

// `records` in `form`, as they are compared.
store::RecordList Seen(std::uint8_t application, const store::RecordList& records,
                       const RecordForm& form) {
  if (!form) return records;
  store::RecordList seen;
  seen.reserve(records.size());
  for (const Record& record : records) seen.push_back(InForm(form, application, record));
  return seen;
}

bool InScope(std::uint8_t application, int appliKind) {
  return appliKind == store::AllApplis || appliKind == application;
}

// The first text field, where a person's name, a title or a note's first
// words lie: what stays when a record is edited, more often than not.
Record FirstField(std::uint8_t application, const Record& record) {
  const auto offset =
      std::min(record.size(), static_cast<std::size_t>(store::TextOffset(application)));
  const auto start = record.begin() + static_cast<std::ptrdiff_t>(offset);
  return Record(start, std::find(start, record.end(), std::uint8_t{0}));
}

std::size_t LookEdited(std::uint8_t application, const store::RecordList& added,
                       const store::RecordList& heldOnly) {
  std::set<Record> fields;
  for (const Record& record : heldOnly) {
    Record field = FirstField(application, record);
    if (!field.empty()) fields.insert(std::move(field));
  }
  return static_cast<std::size_t>(std::count_if(added.begin(), added.end(), [&](const Record& r) {
    return fields.count(FirstField(application, r)) != 0;
  }));
}

// 256000 as "256,000".
std::string Grouped(std::size_t n) {
  std::string digits = std::to_string(n);
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), 1, ',');
  }
  return digits;
}

std::string SizeProblem(const store::RecordList& records) {
  const auto most = static_cast<std::size_t>(store::MaxRecordsPerSlot);
  if (records.size() > most) {
    return "would hold " + Grouped(records.size()) + " records of at most " + Grouped(most);
  }
  std::size_t bytes = 0;
  for (const Record& record : records) bytes += record.size() + 1;
  if (bytes <= store::MaxApplicationBytes) return {};
  return "would hold " + Grouped(bytes) + " bytes of at most " +
         Grouped(store::MaxApplicationBytes);
}

ApplicationPlan Compared(std::uint8_t application, store::RecordList held, store::RecordList result,
                         const RecordForm& form) {
  ApplicationPlan plan;
  plan.application = application;
  const store::RecordList heldSeen = Seen(application, held, form);
  const store::RecordList resultSeen = Seen(application, result, form);
  plan.added = CountUnmatched(resultSeen, heldSeen);
  plan.lost = CountUnmatched(heldSeen, resultSeen);
  plan.differs = resultSeen != heldSeen;
  plan.held = std::move(held);
  plan.result = std::move(result);
  return plan;
}

const store::RecordList& SectionOf(const store::ArchiveRecords& archive, std::uint8_t application) {
  static const store::RecordList none;
  const store::RecordList* records = archive.Find(application);
  return records != nullptr ? *records : none;
}

ApplicationPlan MergeOne(const store::ArchiveRecords& archive, std::uint8_t application,
                         store::RecordList held, const RecordForm& form) {
  const store::RecordList& offered = SectionOf(archive, application);
  const store::RecordList heldSeen = Seen(application, held, form);
  const store::RecordList offeredSeen = Seen(application, offered, form);
  if (application == store::ExpenseCategory) {
    // One table: the archive's takes the place of the organizer's.
    const bool replaced = !offered.empty() && offeredSeen != heldSeen;
    ApplicationPlan plan = Compared(application, held, replaced ? offered : held, form);
    plan.rewritten = replaced;
    return plan;
  }
  // What the organizer holds is sent back as it is: only the records it
  // lacks come from the archive.
  const std::vector<bool> lacking = Unmatched(offeredSeen, heldSeen);
  store::RecordList result = held;
  const store::RecordList added = Picked(offered, lacking);
  result.insert(result.end(), added.begin(), added.end());
  ApplicationPlan plan = Compared(application, std::move(held), std::move(result), form);
  plan.rewritten = !added.empty();
  plan.edited = LookEdited(application, Picked(offeredSeen, lacking),
                           Picked(heldSeen, Unmatched(heldSeen, offeredSeen)));
  plan.tooLarge = SizeProblem(plan.result);
  return plan;
}

}  // namespace

bool ApplicationPlan::Changes() const {
  if (added != 0 || lost != 0) return true;
  // The organizer files Telephone in its own order, whatever is sent.
  return application != store::Telephone && rewritten && differs;
}

bool RestorePlan::Changes() const {
  return std::any_of(applications.begin(), applications.end(),
                     [](const ApplicationPlan& plan) { return plan.Changes(); });
}

std::string RestorePlan::Refusal() const {
  for (const ApplicationPlan& plan : applications) {
    if (!plan.tooLarge.empty()) {
      return store::ApplicationName(plan.application) + " " + plan.tooLarge;
    }
  }
  return {};
}

store::ArchiveRecords RestorePlan::Expected() const {
  store::ArchiveRecords expected;
  expected.device = store::ArchiveDeviceCode;
  for (const ApplicationPlan& plan : applications) {
    if (plan.application == store::ExpenseCategory && !plan.rewritten) continue;
    expected.sections.emplace_back(plan.application, plan.result);
  }
  return expected;
}

RestorePlan PlanMerge(const store::ArchiveRecords& archive, const ReceivedStreams& organizer,
                      int appliKind, const RecordForm& form) {
  RestorePlan plan;
  plan.merge = true;
  for (const std::uint8_t application : store::FullOrder) {
    if (!InScope(application, appliKind)) continue;
    // Addressed together with the others, the table stays the organizer's.
    if (application == store::ExpenseCategory && appliKind != store::ExpenseCategory) continue;
    plan.applications.push_back(
        MergeOne(archive, application, store::SplitStream(organizer[application]), form));
  }
  const auto expense =
      std::find_if(plan.applications.begin(), plan.applications.end(),
                   [](const ApplicationPlan& a) { return a.application == store::Expense; });
  const store::RecordList& table = SectionOf(archive, store::ExpenseCategory);
  plan.categoriesDiffer =
      expense != plan.applications.end() && expense->added != 0 && !table.empty() &&
      Seen(store::ExpenseCategory, table, form) !=
          Seen(store::ExpenseCategory, store::SplitStream(organizer[store::ExpenseCategory]), form);
  return plan;
}

RestorePlan PlanReplace(const store::ArchiveRecords& archive, const ReceivedStreams& organizer,
                        int appliKind, const RecordForm& form) {
  RestorePlan plan;
  for (const std::uint8_t application : store::FullOrder) {
    if (!InScope(application, appliKind)) continue;
    const store::RecordList* offered = archive.Find(application);
    store::RecordList held = store::SplitStream(organizer[application]);
    if (application == store::ExpenseCategory && (offered == nullptr || offered->empty())) {
      if (appliKind == store::ExpenseCategory)
        plan.applications.push_back(Compared(application, held, held, form));
      continue;
    }
    ApplicationPlan one = Compared(application, std::move(held),
                                   offered != nullptr ? *offered : store::RecordList{}, form);
    one.rewritten = true;
    plan.applications.push_back(std::move(one));
  }
  return plan;
}

}  // namespace orgalink::operations
