// What every page and dialog takes from its dialog template: its name "IDD_<id>", its size in
// pixels, and its controls' places and names "IDC_<id>".
#pragma once

class QWidget;

namespace platform {
class DialogUnits;
}

void SizeToTemplate(QWidget& page, int templateId, int widthDu, int heightDu);

// Puts `control` at its template rectangle (dialog units) and names it "IDC_<id>".
void PlaceControl(QWidget& control, int id, const platform::DialogUnits& units, int x, int y, int width, int height);
