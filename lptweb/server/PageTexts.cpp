// The page's texts: written here, so that they sit in the lptweb catalogue with the
// program's own, and served to the browser in its language as JSON.
#include "Pages.h"

#include "Language.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTranslator>
#include <QtGlobal>

namespace web {

namespace {

// One text of the page: the key the browser looks it up by, and the English wording, which also
// serves as the source string for finding its translation.
struct PageText {
    // Becomes the JSON member name, so it must be unique in the table: inserting a key twice into
    // a QJsonObject keeps only the later text. It is converted as Latin-1, so keep it to plain
    // ASCII.
    const char* key;
    // UTF-8, as some texts hold characters such as "…", "Δ" and "µ". Changing the wording also
    // changes what the catalogue is searched for, so a translation made for the old wording is no
    // longer found and the English shows until the catalogue follows.
    const char* text;
};

// QT_TRANSLATE_NOOP leaves the literal as it is and only marks it for Qt's lupdate under the
// context "lptweb"; the translation itself happens in PageTexts(). The marks %1 and %2 are sent
// unfilled, so a translation has to keep them for the values to have a place: "place" takes two,
// the position and the time.
constexpr PageText Texts[] = {
    {"title", QT_TRANSLATE_NOOP("lptweb", "LPT bench")},
    {"connecting", QT_TRANSLATE_NOOP("lptweb", "Connecting…")},
    {"live", QT_TRANSLATE_NOOP("lptweb", "Live")},
    {"disconnected", QT_TRANSLATE_NOOP("lptweb", "Connection lost: reload the page")},
    {"closed", QT_TRANSLATE_NOOP("lptweb", "The bench closed the connection: %1")},
    {"port", QT_TRANSLATE_NOOP("lptweb", "Port %1")},
    {"browsers", QT_TRANSLATE_NOOP("lptweb", "Browsers: %1")},
    {"turns", QT_TRANSLATE_NOOP("lptweb", "Turns")},
    {"watching", QT_TRANSLATE_NOOP("lptweb", "You are watching. Join the queue to drive the bench.")},
    {"name", QT_TRANSLATE_NOOP("lptweb", "Your name")},
    {"join", QT_TRANSLATE_NOOP("lptweb", "Join the queue")},
    {"leave", QT_TRANSLATE_NOOP("lptweb", "Leave the queue")},
    {"endMine", QT_TRANSLATE_NOOP("lptweb", "End my turn")},
    {"place", QT_TRANSLATE_NOOP("lptweb", "Your place in the queue: %1. Your turn in about %2.")},
    {"yourTurn", QT_TRANSLATE_NOOP("lptweb", "Your turn: %1 left")},
    {"teacherTurn", QT_TRANSLATE_NOOP("lptweb", "You are driving as the teacher")},
    {"driving", QT_TRANSLATE_NOOP("lptweb", "Driving now: %1, %2 left")},
    {"teacherDrives", QT_TRANSLATE_NOOP("lptweb", "The teacher is driving")},
    {"nobody", QT_TRANSLATE_NOOP("lptweb", "Nobody is driving")},
    {"queue", QT_TRANSLATE_NOOP("lptweb", "Queue: %1")},
    {"queueEmpty", QT_TRANSLATE_NOOP("lptweb", "The queue is empty")},
    {"locked", QT_TRANSLATE_NOOP("lptweb", "The teacher has locked the bench")},
    {"teacher", QT_TRANSLATE_NOOP("lptweb", "Teacher")},
    {"code", QT_TRANSLATE_NOOP("lptweb", "Teacher's code")},
    {"enter", QT_TRANSLATE_NOOP("lptweb", "Enter")},
    {"wrongCode", QT_TRANSLATE_NOOP("lptweb", "Wrong code")},
    {"waitCode", QT_TRANSLATE_NOOP("lptweb", "Too many wrong codes: try again in %1 s")},
    {"takeOver", QT_TRANSLATE_NOOP("lptweb", "Take over")},
    {"handBack", QT_TRANSLATE_NOOP("lptweb", "Hand back")},
    {"endTurn", QT_TRANSLATE_NOOP("lptweb", "End the turn")},
    {"length", QT_TRANSLATE_NOOP("lptweb", "Turn, min")},
    {"set", QT_TRANSLATE_NOOP("lptweb", "Set")},
    {"lock", QT_TRANSLATE_NOOP("lptweb", "Lock the bench")},
    {"unlock", QT_TRANSLATE_NOOP("lptweb", "Unlock the bench")},
    {"record", QT_TRANSLATE_NOOP("lptweb", "Download the record")},
    {"connector", QT_TRANSLATE_NOOP("lptweb", "Connector")},
    {"registers", QT_TRANSLATE_NOOP("lptweb", "Registers")},
    {"data", QT_TRANSLATE_NOOP("lptweb", "Data")},
    {"status", QT_TRANSLATE_NOOP("lptweb", "Status")},
    {"control", QT_TRANSLATE_NOOP("lptweb", "Control")},
    {"write", QT_TRANSLATE_NOOP("lptweb", "Write")},
    {"bitHint", QT_TRANSLATE_NOOP("lptweb", "On your turn, a lamp of data or control toggles its bit")},
    {"inputs", QT_TRANSLATE_NOOP("lptweb", "Status lines")},
    {"buttons", QT_TRANSLATE_NOOP("lptweb", "Push-buttons (held while pressed)")},
    {"switches", QT_TRANSLATE_NOOP("lptweb", "Switches")},
    {"analyser", QT_TRANSLATE_NOOP("lptweb", "Logic analyser")},
    {"run", QT_TRANSLATE_NOOP("lptweb", "Run")},
    {"stop", QT_TRANSLATE_NOOP("lptweb", "Stop")},
    {"single", QT_TRANSLATE_NOOP("lptweb", "Single")},
    {"timebase", QT_TRANSLATE_NOOP("lptweb", "Time base")},
    {"trigger", QT_TRANSLATE_NOOP("lptweb", "Trigger")},
    {"rising", QT_TRANSLATE_NOOP("lptweb", "rising edge")},
    {"falling", QT_TRANSLATE_NOOP("lptweb", "falling edge")},
    {"armed", QT_TRANSLATE_NOOP("lptweb", "Waiting for the trigger")},
    {"triggered", QT_TRANSLATE_NOOP("lptweb", "Triggered at %1")},
    {"running", QT_TRANSLATE_NOOP("lptweb", "Running")},
    {"stopped", QT_TRANSLATE_NOOP("lptweb", "Stopped")},
    {"cursorA", QT_TRANSLATE_NOOP("lptweb", "Cursor A")},
    {"cursorB", QT_TRANSLATE_NOOP("lptweb", "Cursor B")},
    {"deltaT", QT_TRANSLATE_NOOP("lptweb", "Δt %1")},
    {"cursorHint", QT_TRANSLATE_NOOP("lptweb", "Stop, then tap the trace: the cursor chosen goes to the edge nearest the tap")},
    {"stepper", QT_TRANSLATE_NOOP("lptweb", "Stepper")},
    {"coils", QT_TRANSLATE_NOOP("lptweb", "Coils D0–D3")},
    {"steps", QT_TRANSLATE_NOOP("lptweb", "Position: %1 steps")},
    {"motor", QT_TRANSLATE_NOOP("lptweb", "Motor")},
    {"lost", QT_TRANSLATE_NOOP("lptweb", "%1 journal entries did not reach this browser (it fell behind); the pins show the port as it is now")},
    {"refusedTurn", QT_TRANSLATE_NOOP("lptweb", "It is not your turn")},
    {"refusedTeacher", QT_TRANSLATE_NOOP("lptweb", "Only the teacher can do that")},
    {"high", QT_TRANSLATE_NOOP("lptweb", "high")},
    {"low", QT_TRANSLATE_NOOP("lptweb", "low")},
    {"ground", QT_TRANSLATE_NOOP("lptweb", "ground")},
    {"pin", QT_TRANSLATE_NOOP("lptweb", "pin %1")},
    {"us", QT_TRANSLATE_NOOP("lptweb", "µs")},
    {"ms", QT_TRANSLATE_NOOP("lptweb", "ms")},
    {"s", QT_TRANSLATE_NOOP("lptweb", "s")},
    {"perDiv", QT_TRANSLATE_NOOP("lptweb", "%1 a division")},
    {"minSec", QT_TRANSLATE_NOOP("lptweb", "%1 min %2 s")},
};

} // namespace

// Builds the whole object anew at each call, going once through Texts. Both languages give the
// same set of keys, since a text with no translation falls back to English instead of being left
// out.
QByteArray PageTexts(bool russian)
{
    // Local and never installed in the application, so asking for Russian here does not change the
    // language of the program's own messages.
    QTranslator ru;
    // The result is dropped on purpose: with no catalogue loaded, translate() returns an empty
    // string for each text, and the Russian JSON then carries the English wording.
    if (russian) static_cast<void>(ru.load(QStringLiteral("lptweb_ru"), QString::fromStdString(language::CatalogueFolder())));
    QJsonObject out;
    for (const PageText& t : Texts) {
        // The context must be the one given to QT_TRANSLATE_NOOP in the table, or nothing is
        // found. For English the string stays null, which the next line treats like a missing
        // translation.
        QString text = russian ? ru.translate("lptweb", t.text) : QString();
        // Decided text by text, so a partly translated catalogue gives a mix: "Live" stays English
        // if only it lacks a translation.
        if (text.isEmpty()) text = QString::fromUtf8(t.text);
        out.insert(QString::fromLatin1(t.key), text);
    }
    // Compact leaves out line breaks and indentation. QJsonObject orders its members by key, so
    // the table's order does not reach the browser.
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

} // namespace web
