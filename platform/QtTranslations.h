// Qt's own texts in the user's UI language: the standard buttons of the message boxes ("Ja",
// "Nein", "Abbrechen", "Wiederholen"), the file and folder dialogs and the print preview.
#pragma once

namespace platform {

// Installs Qt's translation for the first of the user's UI languages that Qt ships one for; false,
// and Qt's English, when there is none. Call once the application object exists, before any
// window is made.
bool InstallQtTranslations();

}  // namespace platform
