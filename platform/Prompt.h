// Message boxes for every part of the program: shown with Qt, or answered by a prompt that a
// test installed. No other code shows a message box.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class PromptIcon { None, Information, Warning, Question, Error };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No, Retry };

struct PromptRequest {
  std::u16string text;
  std::u16string caption;  // empty: the program's name
  PromptIcon icon = PromptIcon::None;
  PromptButtons buttons = PromptButtons::Ok;
  bool operator==(const PromptRequest&) const = default;
};

class Prompt {
 public:
  virtual ~Prompt() = default;
  virtual PromptAnswer Ask(const PromptRequest& request) = 0;
};

// Shows the message box and returns the button the user chose; closing the box without a
// choice answers Cancel where the box has one, else the box's only other answer.
PromptAnswer MessageBox(std::u16string_view text, std::u16string_view caption, PromptIcon icon,
                        PromptButtons buttons = PromptButtons::Ok);

// Installs `prompt` (nullptr restores the Qt message boxes); returns the previous one.
Prompt* InstallPrompt(Prompt* prompt);

}  // namespace platform
