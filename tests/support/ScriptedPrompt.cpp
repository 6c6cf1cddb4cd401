// The message boxes of a test, answered from a queue.
#include "tests/support/ScriptedPrompt.h"

namespace qvtest {

ScriptedPrompt::ScriptedPrompt() : m_previous(platform::InstallPrompt(this)) {}

ScriptedPrompt::~ScriptedPrompt() { platform::InstallPrompt(m_previous); }

platform::PromptAnswer ScriptedPrompt::Ask(const platform::PromptRequest& request) {
  m_asked.push_back(request);
  // onAsk runs before the queue is read, so an answer it queues answers this very box.
  if (onAsk) onAsk(request);
  if (!m_answers.empty()) {
    const platform::PromptAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
  }
  ++m_unexpected;
  // An unplanned Ok box gets OK; any other gets Cancel.
  return request.buttons == platform::PromptButtons::Ok ? platform::PromptAnswer::Ok : platform::PromptAnswer::Cancel;
}

// Also resets the unexpected count; onAsk stays set.
void ScriptedPrompt::Clear() {
  m_answers.clear();
  m_asked.clear();
  m_unexpected = 0;
}

}  // namespace qvtest
