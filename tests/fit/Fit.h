#pragma once
// What a person reads in one of the four programs' windows and boxes, each text
// with the room the window gives it, measured in the control's own font: a
// translation must fit where the source's text stood, since nothing moves.
#include "Dialogs.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

namespace fit {

struct Shown {
    QString where; // the control, for the failure's reader
    QString text;
    QFont font;
    int roomWidth, roomHeight;
};

// A text a window draws on itself at (x, y) (its top left).
struct Drawn {
    int x, y;
    QString text;
    QFont font;
};

// The texts of a window's controls: a button's inside its frame, an edit box's
// inside its frame and margins, a label's from its left edge to the next control
// on its line or to the window's edge (labels size themselves to their text).
std::vector<Shown> ControlTexts(const QWidget& window);
// Drawn texts, each with room up to the next one on its line or to `rightEdge`.
std::vector<Shown> DrawnTexts(const std::vector<Drawn>& drawn, int rightEdge);
// One line for each text wider or taller than its room.
QStringList CutOff(const std::vector<Shown>& shown);

// The window's title and its controls' texts.
QStringList TextsOf(const QWidget& window);

// Shows the box as the toolkit shows it, reads its title and controls, and closes it.
struct BoxSeen {
    QString title;
    std::vector<Shown> texts;
};
BoxSeen ShowBox(const MessageBoxCall& call);

// The font family the window's controls were given, one per line (QFontInfo).
QStringList FontFamilies(const QWidget& window);

// Runs a built program with `args` in the test's language; what it printed and its
// status. `withoutDisplay` unsets DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM.
struct ProgramRun {
    int status;
    QString out, err;
};
ProgramRun RunProgram(const QString& binary, const QStringList& args, bool withoutDisplay = false);

// Whether the test runs with the fallback fontconfig (LPT_TEST_FACE=fallback): a machine
// that has DejaVu but not the face the windows are laid out for.
bool FallbackFaceOnly();

// The checks each program's test makes, in the language it runs in (TestLanguage.h).
// Every text fits; the controls have the face the windows are laid out for.
void ExpectAllFit(const std::vector<Shown>& shown);
void ExpectLaidOutFont(const QWidget& window);
// In English no text has a Cyrillic letter and the title is there; in Russian and in
// the source's texts the title reads Russian.
void ExpectInLanguage(const QString& title, const QStringList& texts);
// A box: it shows the call's text and title, each text fits; in English no Cyrillic
// letter, in Russian its text reads Russian.
void ExpectBoxInLanguage(const MessageBoxCall& call);
// --help, a refused option and a start without a display, as the program prints them:
// Russian in Russian, no Cyrillic letter otherwise (the source's are English).
void ExpectCommandLineInLanguage(const QString& binary);

} // namespace fit
