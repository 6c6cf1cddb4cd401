// Message boxes for code below the windows: shown with Qt in the program, taken by an
// installed handler in tests.
#pragma once

#include <string_view>

namespace platform {

class Prompt {
 public:
  virtual ~Prompt() = default;
  virtual void ShowMessage(std::u16string_view text) = 0;
};

// Shows `text` with an OK button through the installed prompt, else a Qt message box
// (or standard error when the process has no widgets).
void ShowMessage(std::u16string_view text);

// Installs `prompt` (nullptr restores the default); returns the previous one.
Prompt* InstallPrompt(Prompt* prompt);

}  // namespace platform
