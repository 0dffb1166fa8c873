// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/session_outcome.h"

namespace orgalink::session {

ui::SafetyCopy SafetyCopyOf(const operations::RestoreSafety& safety, std::string recoveryCommand) {
  ui::SafetyCopy copy;
  copy.writtenTo = safety.written ? safety.archive : std::string();
  copy.failed = safety.failed;
  copy.writeError = safety.writeError;
  copy.deletionsBegun = safety.deletionsBegun;
  copy.recoveryCommand = std::move(recoveryCommand);
  // A copy that could not be written stands in the way itself.
  if (!safety.writeError.empty()) copy.obstacle = ui::SafetyCopy::Obstacle::Copy;
  return copy;
}

namespace {

ui::SafetyCopy::Obstacle ObstacleOf(const SessionOutcome& outcome,
                                    ui::SafetyCopy::Obstacle otherwise) {
  const link::StepResult& result = outcome.result;
  if (result.status == link::LinkAborted || result.cause.Type() == link::Cause::Kind::Aborted) {
    return ui::SafetyCopy::Obstacle::Stop;
  }
  // The base model's short Telephone answer, refused by its minimum or not
  // confirmed when asked again.
  if (result.cause.Awaited().find("count of Telephone records") != std::string::npos) {
    return ui::SafetyCopy::Obstacle::Copy;
  }
  return otherwise;
}

}  // namespace

ui::SafetyCopy SafetyCopyOf(const SessionOutcome& outcome) {
  ui::SafetyCopy copy = SafetyCopyOf(outcome.safety, outcome.recoveryCommand);
  copy.obstacle = ObstacleOf(outcome, copy.obstacle);
  copy.undoing = outcome.undoing;
  return copy;
}

}  // namespace orgalink::session
