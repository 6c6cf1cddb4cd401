// The folders the system names for the program: the common and the user's application data
// folder, which on Linux are both the user's XDG data home, the user's XDG config home, and the
// folder the program lies in.
#pragma once

#include <filesystem>
#include <optional>

namespace platform {

// The folder, created when it is missing; nothing when it is not known or cannot be created.
std::optional<std::filesystem::path> CommonAppDataFolder();
std::optional<std::filesystem::path> UserAppDataFolder();

// The XDG config home, where the profile lives (not created here); nothing when it is not known.
std::optional<std::filesystem::path> UserConfigFolder();

// The absolute folder of the running program's file; empty when the system does not tell.
std::filesystem::path ProgramFolder();

}  // namespace platform
