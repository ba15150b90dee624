#pragma once
// A saved capture opened in a bench window of its own, from the command line
// or the Open VCD action; what keeps a file from opening is said in a message.
#include <QString>

class QWidget;

namespace lab {

class LabWindow;

// The new window, shown and closed with its own close; nullptr when the file
// could not be read (the message box, over `parent`, says why).
LabWindow* OpenVcdWindow(const QString& path, QWidget* parent = nullptr);
// Asks for a VCD to open; empty when the user cancels.
QString AskVcdPath(QWidget* parent);

} // namespace lab
