// What every page takes from its dialog template: its name "IDD_<id>" and its size in pixels.
#pragma once

class QWidget;

void SizeToTemplate(QWidget& page, int templateId, int widthDu, int heightDu);
