// The progress window of the recorder operations: the picture with the recorder, one line of
// text in it, a shadow, centred over the window that runs the operation.
#pragma once

#include <memory>

class CSplashScreenEx;
class QWidget;

// Created with its settings, not shown yet.
std::unique_ptr<CSplashScreenEx> MakeRecorderProgressWindow(QWidget* parent);
