// The message boxes of a test: installed for its lifetime, it records every box that was asked
// and answers from a queue. A box with no queued answer gets OK (or Cancel where the box offers
// one) and counts as unexpected, so a test sees a question it did not plan for.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/Prompt.h"

namespace qvtest {

class ScriptedPrompt : public platform::Prompt {
 public:
  ScriptedPrompt();
  ~ScriptedPrompt() override;
  ScriptedPrompt(const ScriptedPrompt&) = delete;
  ScriptedPrompt& operator=(const ScriptedPrompt&) = delete;

  // Answers for the next boxes, in order.
  void Queue(platform::PromptAnswer answer) { m_answers.push_back(answer); }
  platform::PromptAnswer Ask(const platform::PromptRequest& request) override;

  // Runs before each box is answered: what the user does while the box stands.
  std::function<void(const platform::PromptRequest&)> onAsk;

  const std::vector<platform::PromptRequest>& Asked() const { return m_asked; }
  int Unexpected() const { return m_unexpected; }
  std::size_t PendingAnswers() const { return m_answers.size(); }
  void Clear();

 private:
  platform::Prompt* m_previous;
  std::deque<platform::PromptAnswer> m_answers;
  std::vector<platform::PromptRequest> m_asked;
  int m_unexpected = 0;
};

}  // namespace qvtest
