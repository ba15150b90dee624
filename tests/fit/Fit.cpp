/*
 * Measures whether texts fit the space they are drawn in and checks the language they read in, by
 * asking Qt's styles and font metrics for the real geometry. Live controls or drawn texts become
 * Shown records, CutOff turns the ones that overflow into readable lines, and the Expect functions
 * hand those lines to GoogleTest. Message boxes go the same way once ShowBox has put one up, read
 * it and closed it, while command-line output comes from a child process. The language expected is
 * whatever testlang::Current() reports, and the fallback-font mode is read from the environment,
 * so one check serves several test runs.
 */
#include "Fit.h"

#include "Font.h"
#include "TestLanguage.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>

namespace fit {
namespace {

// Identifies a control by class and geometry rather than by text, as in "QPushButton at 64,24
// 97x33", so a failure can be found in the layout code whatever the language.
QString nameOf(const QWidget& w)
{
    const QString kind = QString::fromLatin1(w.metaObject()->className());
    return QStringLiteral("%1 at %2,%3 %4x%5").arg(kind).arg(w.x()).arg(w.y()).arg(w.width()).arg(w.height());
}

// The part of a button its caption is drawn in: inside the frame the style draws.
QRect buttonContents(const QPushButton& b)
{
    // The option is filled by hand because QPushButton::initStyleOption is protected. The
    // auto-default flag matters: some styles keep a margin for the default frame, which narrows
    // the contents.
    QStyleOptionButton opt;
    opt.initFrom(&b);
    opt.text = b.text();
    opt.features = b.autoDefault() ? QStyleOptionButton::AutoDefaultButton : QStyleOptionButton::None;
    return b.style()->subElementRect(QStyle::SE_PushButtonContents, &opt, &b);
}

// The part of an edit box its text is drawn in, as QLineEdit::paintEvent has it.
QRect editContents(const QLineEdit& e)
{
    QStyleOptionFrame opt;
    opt.initFrom(&e);
    opt.rect = e.rect();
    // A frameless edit passes 0, so the style takes no frame width off its contents.
    opt.lineWidth = e.hasFrame() ? e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &e) : 0;
    constexpr int horizontalMargin = 2; // QLineEditPrivate::horizontalMargin
    const QRect r = e.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &e).marginsRemoved(e.textMargins());
    // Takes 2 px off each side: contents 53 px wide leave 49 px for the text.
    return r.adjusted(horizontalMargin, 0, -horizontalMargin, 0);
}

// Starts from the parent's right edge and pulls it in to the nearest control that begins further
// right and shares some of the label's height. A label at x 112, y 268, height 24 beside a control
// at x 240, y 272 gets 240 - 112 = 128 px; with no such neighbour in a 431 px parent it gets 319.
int labelRoom(const QLabel& label, const QWidget& parent)
{
    int right = parent.width();
    const QRect g = label.geometry();
    for (const QObject* o : parent.children()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        // Child windows are skipped because their geometry is not in the parent's coordinates, and
        // hidden widgets because they cover nothing.
        if (!w || w == &label || w->isWindow() || w->isHidden()) continue;
        const QRect r = w->geometry();
        if (r.left() > g.left() && r.top() < g.bottom() && r.bottom() > g.top()) right = std::min(right, r.left());
    }
    return right - g.left();
}

} // namespace

// The search goes down through nested containers, so a label's room is taken against its direct
// parent, not the window. Controls with no text give no record; a test that wants an edit box
// measured must fill it first.
std::vector<Shown> ControlTexts(const QWidget& window)
{
    std::vector<Shown> shown;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (w->isHidden() || w->parentWidget() == nullptr) continue;
        if (const auto* b = qobject_cast<const QPushButton*>(w); b && !b->text().isEmpty()) {
            const QRect r = buttonContents(*b);
            shown.push_back({nameOf(*b), b->text(), b->font(), r.width(), r.height()});
        } else if (const auto* e = qobject_cast<const QLineEdit*>(w); e && !e->text().isEmpty()) {
            const QRect r = editContents(*e);
            shown.push_back({nameOf(*e), e->text(), e->font(), r.width(), r.height()});
        } else if (const auto* l = qobject_cast<const QLabel*>(w); l && !l->text().isEmpty()) {
            // A label that wraps its words has the room it is given, in lines.
            const int room = l->wordWrap() ? QFontMetrics(l->font()).horizontalAdvance(l->text())
                                           : labelRoom(*l, *l->parentWidget());
            // For a wrapping label the room equals the text's one-line width, so CutOff does not
            // report it for being longer than the label is wide.
            shown.push_back({nameOf(*l), l->text(), l->font(), room,
                             l->wordWrap() ? l->height() + QFontMetrics(l->font()).height() : l->height()});
        }
    }
    return shown;
}

// With texts at x 10 and 90 on one line and a right edge of 200, the rooms are 80 and 110. Two
// texts count as on one line when their tops differ by less than the first one's font height. The
// room's height is that same font height, so only width can fail in CutOff.
std::vector<Shown> DrawnTexts(const std::vector<Drawn>& drawn, int rightEdge)
{
    std::vector<Shown> shown;
    for (const Drawn& d : drawn) {
        int right = rightEdge;
        const int height = QFontMetrics(d.font).height();
        for (const Drawn& other : drawn)
            if (other.x > d.x && std::abs(other.y - d.y) < height) right = std::min(right, other.x);
        shown.push_back({QStringLiteral("text drawn at %1,%2").arg(d.x).arg(d.y), d.text, d.font, right - d.x, height});
    }
    return shown;
}

QStringList CutOff(const std::vector<Shown>& shown)
{
    QStringList problems;
    for (const Shown& s : shown) {
        const QFontMetrics fm(s.font);
        const int width = fm.horizontalAdvance(s.text);
        // A text exactly as large as its room fits; one pixel more is reported.
        if (width > s.roomWidth || fm.height() > s.roomHeight)
            problems << QStringLiteral("%1: \"%2\" needs %3x%4 px, has %5x%6 (%7 %8px)")
                            .arg(s.where, s.text)
                            .arg(width)
                            .arg(fm.height())
                            .arg(s.roomWidth)
                            .arg(s.roomHeight)
                            .arg(QFontInfo(s.font).family())
                            .arg(s.font.pixelSize());
    }
    return problems;
}

QStringList TextsOf(const QWidget& window)
{
    // The title comes first and is kept even when empty, unlike the controls' texts.
    QStringList texts{window.windowTitle()};
    for (const Shown& s : ControlTexts(window)) texts << s.text;
    return texts;
}

BoxSeen ShowBox(const MessageBoxCall& call)
{
    BoxSeen seen;
    // Taking the hook out lets the real box appear; the previous one is kept to be put back below,
    // so later boxes reach the test's recorder again.
    const MessageBoxHook recorder = SetMessageBoxHook({});
    // Queued before the box is shown, because ShowMessageBox returns only once the box is closed:
    // the timer fires inside the box's own event loop. The captures by reference hold because this
    // function is still waiting there.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            seen.title = box->windowTitle();
            seen.texts = ControlTexts(*box);
            // Closing comes last, after the title and controls have been read from the live box.
            box->done(QMessageBox::Ok);
        }
    });
    ShowMessageBox(call);
    SetMessageBoxHook(recorder);
    return seen;
}

// Lists the families QFontInfo resolved, which can differ from those requested, without repeats
// and in order of first use.
QStringList FontFamilies(const QWidget& window)
{
    QStringList families;
    for (const Shown& s : ControlTexts(window)) {
        const QString family = QFontInfo(s.font).family();
        if (!families.contains(family)) families << family;
    }
    return families;
}

ProgramRun RunProgram(const QString& binary, const QStringList& args, bool withoutDisplay)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The process id in the port name keeps test processes running side by side on separate
    // simulated ports.
    env.insert(QStringLiteral("LPT_PORT"), QStringLiteral("sim:fit-%1").arg(QCoreApplication::applicationPid()));
    if (withoutDisplay)
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    p.start(binary, args);
    const bool finished = p.waitForFinished(20000);
    // A program still running after 20 seconds is killed and reported as status -1, as is one that
    // could not be started. The second wait lets the killed process end before its output is read.
    if (!finished) p.kill();
    p.waitForFinished(1000);
    return {finished ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

void ExpectAllFit(const std::vector<Shown>& shown)
{
    // An empty list would pass the fit check without measuring anything, so it fails here.
    EXPECT_FALSE(shown.empty());
    const QStringList problems = CutOff(shown);
    if (FallbackFaceOnly() && !problems.isEmpty()) {
        // Cut in the fallback face: then the program must say at start which face it lacks
        // (TApplication prints this note and shows it beside the window).
        const QString note = TFont::MissingFaceNote();
        std::cout << "cut without " << TFont::LaidOutFace().toStdString() << ", which the program says: "
                  << note.toStdString() << std::endl;
        EXPECT_TRUE(note.contains(TFont::LaidOutFace()) && note.contains(TFont::FacePackage()))
            << "texts are cut and the program does not say why: \"" << note.toStdString() << "\"\n"
            << problems.join(u'\n').toStdString();
        return;
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

bool FallbackFaceOnly() { return qEnvironmentVariable("LPT_TEST_FACE") == QLatin1String("fallback"); }

void ExpectLaidOutFont(const QWidget& window)
{
    // The fit is measured in the face the controls got; the windows are laid out for this one,
    // and a run with the fallback fontconfig must really have lost it.
    const QStringList families = FontFamilies(window);
    std::cout << "fonts of the controls: " << families.join(QStringLiteral(", ")).toStdString() << std::endl;
    ::testing::Test::RecordProperty("fonts", families.join(QStringLiteral(", ")).toStdString());
    // The whole list is compared, so a single control in another face fails, and so does a window
    // with no texts.
    if (FallbackFaceOnly())
        EXPECT_EQ(families, QStringList{QStringLiteral("DejaVu Sans")}) << "the test's fontconfig did not hide Liberation Sans";
    else
        EXPECT_EQ(families, QStringList{QStringLiteral("Liberation Sans")}) << "install fonts-liberation2";
}

void ExpectInLanguage(const QString& title, const QStringList& texts)
{
    if (testlang::Current() == language::Choice::English) {
        EXPECT_FALSE(title.trimmed().isEmpty());
        QStringList cyrillic;
        for (const QString& t : QStringList{title} + texts)
            if (testlang::HasCyrillic(t)) cyrillic << t;
        EXPECT_TRUE(cyrillic.isEmpty()) << "in English: " << cyrillic.join(QStringLiteral(" | ")).toStdString();
    } else {
        // Only the title is tested here, since control texts may be plain numbers such as "1000"
        // that have no letters in any language.
        EXPECT_TRUE(testlang::HasCyrillic(title)) << title.toStdString();
    }
}

void ExpectBoxInLanguage(const MessageBoxCall& call)
{
    SCOPED_TRACE(call.Text.toStdString());
    const BoxSeen box = ShowBox(call);
    ExpectAllFit(box.texts);
    QStringList texts;
    for (const Shown& s : box.texts) texts << s.text;
    EXPECT_TRUE(texts.contains(call.Text)) << texts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(box.title, call.Caption);
    if (testlang::Current() == language::Choice::English) {
        for (const QString& t : texts + QStringList{box.title})
            EXPECT_FALSE(testlang::HasCyrillic(t)) << t.toStdString();
    } else if (testlang::Current() == language::Choice::Russian) {
        // For the source's own texts neither branch applies, and only the fit, text and title
        // checks above count.
        EXPECT_TRUE(testlang::HasCyrillic(call.Text));
    }
}

void ExpectCommandLineInLanguage(const QString& binary)
{
    const bool russian = testlang::Current() == language::Choice::Russian;
    const struct {
        QStringList args;
        bool withoutDisplay;
        int status;
    } runs[] = {
        {{QStringLiteral("--help")}, false, 0},
        {{QStringLiteral("--no-such-option")}, false, 2},
        {{QStringLiteral("two"), QStringLiteral("arguments")}, false, 2},
        {{}, true, 1},
    };
    for (const auto& r : runs) {
        // The run without arguments needs the display taken away: a program that opened its window
        // would stay until the time limit and come back as -1 instead of 1.
        const ProgramRun run = RunProgram(binary, r.args, r.withoutDisplay);
        const QString said = run.out + run.err;
        SCOPED_TRACE(said.toStdString());
        EXPECT_EQ(run.status, r.status) << r.args.join(u' ').toStdString();
        EXPECT_FALSE(said.isEmpty());
        // Compared as equal, so it fails both ways: Cyrillic missing in Russian, or present in any
        // other language.
        EXPECT_EQ(testlang::HasCyrillic(said), russian) << r.args.join(u' ').toStdString();
    }
}

} // namespace fit
