// The bench in the reader's language: every text its window, menus, dialogs,
// readout, decoded rows and motor figures show is Russian under Russian (names
// apart: pins, units kept as files write them, formats, programs, keys), has no
// Cyrillic letter under English, fits where it is shown at 1366 x 704 in both,
// and counts in the right plural forms.
#include "PrivatePort.h"
#include "Words.h"
#include "sources/JournalFeed.h"
#include "sources/PortTrouble.h"
#include "sources/VcdFeed.h"
#include "sources/VcdFile.h"
#include "views/AnalyserBar.h"
#include "views/AnalyserView.h"
#include "views/DrawnTexts.h"
#include "views/MotorView.h"
#include "views/Reading.h"
#include "window/LabWindow.h"
#include "window/OpenVcd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>

using lab::AnalyserView;
using lpt::Register;

namespace {

// Answers the next modal dialog or popup menu with `answer` as soon as it shows,
// while `act` runs, and keeps what it said.
QStringList whileOpen(const std::function<void()>& act)
{
    QStringList said;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions()) said << a->text();
            menu->close();
        } else if (auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
            said << d->windowTitle() << d->labelText();
            d->reject();
        } else if (auto* f = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            said << f->windowTitle() << f->nameFilters();
            f->reject();
        } else if (auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            said << b->windowTitle() << b->text();
            b->reject();
        }
    });
    poll.start();
    act();
    return said;
}

template <typename T> T* childOf(QWidget& top)
{
    for (QWidget* w : top.findChildren<QWidget*>())
        if (auto* t = dynamic_cast<T*>(w)) return t;
    return nullptr;
}

void moveTo(QWidget& view, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    view.update();
}

// What a window shows and draws, and the texts that are names there.
struct Seen {
    QStringList texts;
    std::vector<lab::DrawnText> drawn;
    QStringList names;
    QStringList copies; // the readout as Ctrl+C copies it
    QStringList All() const
    {
        QStringList all = texts;
        for (const lab::DrawnText& d : drawn) all << d.text;
        return all;
    }
};

// Every part of `window` a person reads: its widgets, then the analyser worked
// as a user does (cursors, a marker, the mouse over each row, a search, its
// menus and dialogs), the capture's states and the status line's exports.
void readAll(lab::LabWindow& window, Seen& seen, const QString& folder)
{
    lab::DrawnTexts drawn;
    // The test's screen may be smaller than the one the bench is laid out for.
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window.resize(1366, 704);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.Tick();
    AnalyserView* view = window.Analyser();
    lab::AnalyserBar* bar = childOf<lab::AnalyserBar>(window);
    ASSERT_TRUE(view && bar);
    emit bar->StopClicked();
    window.Tick();
    view->Fit();
    const uint64_t from = window.Lanes().FirstNs(), to = window.Lanes().LastNs();
    view->SetCursors(from + (to - from) / 4, from + (to - from) * 3 / 4);
    view->AddMarker("M1", from + (to - from) / 2);
    const auto readout = [&] {
        view->Redraw();
        seen.texts << view->Readout();
        seen.copies << view->ReadoutCopy();
    };
    readout();
    const int lanesBottom = AnalyserView::AxisHeight + lpt::LineCount * AnalyserView::LaneHeight;
    for (int y : {AnalyserView::AxisHeight + 8, lanesBottom + 8, lanesBottom + 32, lanesBottom + 56}) {
        moveTo(*view, {AnalyserView::LabelWidth + 400, y});
        readout();
    }
    moveTo(*view, {AnalyserView::LabelWidth + 400, AnalyserView::AxisHeight + 8});
    QTest::keyClick(view, Qt::Key_M); // the figures between the cursors
    readout();
    view->SetCursors(0, 0);
    readout();
    view->Find(true, true);
    readout();
    view->Find(false, true);
    readout();
    view->Find(true, false);
    readout();
    view->SetSampled(true);
    readout();
    for (lab::CaptureMode mode : {lab::CaptureMode::Running, lab::CaptureMode::Stopped, lab::CaptureMode::Armed,
                                  lab::CaptureMode::Normal})
        for (bool triggered : {false, true}) {
            bar->ShowMode(mode, triggered);
            seen.texts << bar->ModeText();
        }
    bar->ShowMode(lab::CaptureMode::Normal, false, true);
    seen.texts << bar->ModeText();
    // The lanes' menus, and the dialogs they and the marker key open.
    const auto menuAt = [&](QPoint at) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->mapToGlobal(at));
        QApplication::sendEvent(view, &event);
    };
    seen.texts << whileOpen([&] { menuAt({10, AnalyserView::AxisHeight + 8}); });
    seen.texts << whileOpen([&] { menuAt({10, lanesBottom + 8}); });
    seen.texts << whileOpen([&] {
        view->setFocus();
        moveTo(*view, {AnalyserView::LabelWidth + 300, AnalyserView::AxisHeight + 8});
        QTest::keyClick(view, Qt::Key_K);
    });
    seen.texts << whileOpen([&] { window.AskAndExportVcd(); });
    seen.texts << whileOpen([&] { window.AskAndExportPng(); });
    // What the exports say on the status line.
    window.SetExportScope(lab::ExportScope::Cursors);
    seen.texts << window.ExportVcdTo(folder + "/none.vcd");
    window.SetExportScope(lab::ExportScope::Whole);
    EXPECT_EQ(window.ExportVcdTo(folder + "/trace.vcd"), QString());
    seen.texts << window.StatusText();
    EXPECT_EQ(window.ExportPngTo(folder + "/trace.png"), QString());
    seen.texts << window.StatusText();
    window.Tick();
    view->Redraw();
    seen.texts << words::TextsOf(window) << window.StatusText();
    seen.drawn = drawn.Texts();
    seen.names << folder;
}

// A live bench on a port where a stepper turns on D0 to D3.
void readLiveBench(Seen& seen)
{
    PrivatePort port;
    QTemporaryDir dir;
    lab::LabWindow window(std::make_unique<lab::JournalFeed>(std::make_unique<lpt::SimPort>(port.Name())));
    window.Tick();
    for (int turn = 0; turn < 6; ++turn)
        for (uint8_t coils : {1, 3, 2, 6, 4, 12, 8, 9}) {
            port.Port().Set(Register::Data, coils);
            QTest::qWait(2);
        }
    port.Port().Set(Register::Data, 5); // opposing coils: an invalid pattern
    QTest::qWait(2);
    window.Tick();
    // The port's file is a name; the description around it is the port layer's
    // sentence, and must be in Russian too.
    seen.names << QString::fromStdString(port.Port().File()) << QString::fromStdString(port.Port().ShortName());
    readAll(window, seen, dir.path());
}

// A saved capture opened in a window of its own.
void readSavedCapture(Seen& seen)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/steps.vcd";
    {
        PrivatePort port;
        lab::LabWindow live(std::make_unique<lab::JournalFeed>(std::make_unique<lpt::SimPort>(port.Name())));
        live.Tick();
        for (uint8_t coils : {1, 2, 4, 8, 1, 2, 4, 8}) {
            port.Port().Set(Register::Data, coils);
            QTest::qWait(2);
        }
        live.Tick();
        live.SetExportScope(lab::ExportScope::Whole);
        ASSERT_EQ(live.ExportVcdTo(path), QString());
    }
    lab::LabWindow window(lab::OpenVcdFeed(path.toStdString()));
    emit childOf<lab::AnalyserBar>(window)->SingleClicked(); // the next trigger in the file, or none
    seen.texts << window.StatusText();
    seen.names << path;
    readAll(window, seen, dir.path());
    // A file that is not a capture: the box that says so.
    const QString bad = dir.path() + "/other.vcd";
    std::ofstream(bad.toStdString()) << "$timescale 1ns $end\n$var wire 18 ! wide $end\n$enddefinitions $end\n";
    seen.texts << whileOpen([&] { EXPECT_EQ(lab::OpenVcdWindow(bad), nullptr); });
    seen.names << bad;
}

// The models' own sentences: a port that stops answering, and the files lptlab refuses.
QStringList modelSentences(QStringList& names)
{
    QStringList said;
    lab::PortTrouble trouble;
    trouble.Failed(lpt::Text::Verbatim("x"), 1);
    trouble.Answered(2'000'000'000);
    said << lab::Said(trouble.Outage()) << lab::Said(trouble.Recovered());
    const char* const broken[] = {
        "", "hello", "$var wire 1 ! D0 $end\n", "$enddefinitions $end\n", "$timescale 3ns $end\n",
        "$var wire 1 ! clock $end\n", "$var wire 2 ! D0 $end\n", "$var wire 1 ! D0 [a] $end\n", "$var wire $end\n",
        "$var wire 1 ! D0 $end\n$var wire 1 \" D0 $end\n", "$var wire 1 ! D0 $end\n$enddefinitions $end\n#x\n",
        "$var wire 1 ! D0 $end\n$enddefinitions $end\n#5\n#3\n", "$var wire 1 ! D0 $end\n$enddefinitions $end\n2!\n",
        "$var wire 1 ! D0 $end\n$enddefinitions $end\n1?\n", "$var wire 1 ! D0 $end\n$enddefinitions $end\nb\n",
        "$var wire 1 ! D0 $end\n$enddefinitions $end\nr1.5 !\n", "$var wire 1 ! D0 $end\n$enddefinitions $end\nb1 ? \n",
        "$var wire 1 ! D0 $end\n$enddefinitions $end\nb1\n", "$var wire 1 ! D0 $end\n$enddefinitions $end\n?\n",
        "$comment never ends", "$var wire 1 ! D0 $end\n$enddefinitions $end\n#1\n#99999999999999999999\n"};
    for (const char* text : broken) {
        std::istringstream in(text);
        try {
            lab::ReadVcd(in, "saved.vcd");
            ADD_FAILURE() << "read: " << text;
        } catch (const lab::VcdError& e) {
            said << lab::Said(e.Message());
        }
    }
    // What the system says of a file is the system's words.
    said.removeAll(QString());
    for (const char* path : {"/nonexistent/saved.vcd", "/dev/null", "/tmp"}) {
        try {
            lab::ReadVcdFile(path);
        } catch (const lab::VcdError& e) {
            said << lab::Said(e.Message());
        }
        names << QString::fromLatin1(path);
    }
    names << QString::fromLocal8Bit(std::strerror(ENOENT)) << QString::fromLocal8Bit(std::strerror(EISDIR));
    return said;
}

// Each widget as wide as its text needs, and each text drawn within its box.
void expectFits(lab::LabWindow& window, const Seen& seen)
{
    EXPECT_LE(window.LeastUnscrolled().width(), 1366);
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        const QString text = w->property("text").toString();
        int needs = 0;
        if (auto* b = qobject_cast<QPushButton*>(w); b && !b->menu()) {
            // The text and the padding the style puts round a long one: a short
            // button may be narrower than the style's least width for any text.
            QPushButton probe(QStringLiteral("a text long enough for no least width to matter"));
            probe.setFont(b->font());
            const int padding = probe.sizeHint().width() - probe.fontMetrics().horizontalAdvance(probe.text());
            needs = b->fontMetrics().horizontalAdvance(text) + padding;
        } else if (qobject_cast<QAbstractButton*>(w)) {
            needs = w->sizeHint().width();
        } else if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap()) {
            needs = w->sizeHint().width();
        } else {
            continue;
        }
        // A pixel either way is the rounding of text widths.
        EXPECT_GE(w->width() + 1, needs) << w->metaObject()->className() << " \"" << text.toStdString() << "\" is cut: " << w->width() << " of " << needs << " px in a window " << window.width() << " px wide (hint " << w->sizeHint().width() << ", least " << w->minimumSizeHint().width() << ")";
    }
    for (const lab::DrawnText& d : seen.drawn) {
        if (d.box.isEmpty()) continue;
        const QFontMetrics m(d.font);
        for (const QString& line : d.text.split('\n'))
            EXPECT_LE(m.horizontalAdvance(line), d.box.width() + 1) << "\"" << line.toStdString() << "\" is cut";
    }
}

TEST(InRussian, NothingTheBenchShowsIsLeftInEnglish)
{
    words::InLanguage russian("ru");
    ASSERT_TRUE(russian.Loaded().contains("lptlab_ru.qm")) << russian.Loaded().join(' ').toStdString();
    Seen seen;
    readLiveBench(seen);
    readSavedCapture(seen);
    seen.texts << modelSentences(seen.names);
    int russianTexts = 0;
    for (const QString& text : seen.All()) {
        const QStringList english = words::EnglishWordsIn(text, seen.names);
        EXPECT_TRUE(english.isEmpty()) << "\"" << text.toStdString() << "\": " << english.join(' ').toStdString();
        russianTexts += words::HasCyrillic(text);
    }
    EXPECT_GT(russianTexts, 100) << "the texts were read";
    // The copy for other programs: the reader's words, the units' SI symbols.
    for (const QString& text : seen.copies) {
        const QStringList english = words::EnglishWordsIn(text, seen.names, words::SiUnits);
        EXPECT_TRUE(english.isEmpty()) << "\"" << text.toStdString() << "\": " << english.join(' ').toStdString();
        EXPECT_TRUE(words::HasCyrillic(text)) << text.toStdString();
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[0-9] (нс|мкс|мс|Гц)(?!\\w)")))) << text.toStdString();
    }
}

TEST(InEnglish, NothingTheBenchShowsIsInRussian)
{
    words::InLanguage english("en");
    Seen seen;
    readLiveBench(seen);
    readSavedCapture(seen);
    seen.texts << modelSentences(seen.names);
    EXPECT_GT(seen.All().size(), 200);
    for (const QString& text : seen.All() + seen.copies) EXPECT_FALSE(words::HasCyrillic(text)) << text.toStdString();
}

class Fits : public ::testing::TestWithParam<const char*> {};

TEST_P(Fits, EveryLabelAndButtonAt1366By704)
{
    words::InLanguage language(GetParam());
    PrivatePort port;
    lab::LabWindow window(std::make_unique<lab::JournalFeed>(std::make_unique<lpt::SimPort>(port.Name())));
    Seen seen;
    QTemporaryDir dir;
    readAll(window, seen, dir.path());
    // The bench is laid out by Qt in the desktop's face: under the fallback fontconfig,
    // DejaVu, which a clean Debian has, and the texts fit in it too.
    std::cout << "the bench's face: " << QFontInfo(window.font()).family().toStdString() << std::endl;
    if (qEnvironmentVariable("LPT_TEST_FACE") == QLatin1String("fallback"))
        EXPECT_EQ(QFontInfo(window.font()).family(), QStringLiteral("DejaVu Sans"));
    expectFits(window, seen);
}

INSTANTIATE_TEST_SUITE_P(Languages, Fits, ::testing::Values("ru", "en"));

// The trigger's fields show their numbers with a point, as the readout does, and
// take what they show, whatever the locale's own decimal sign.
TEST(InRussian, TheTriggersFieldsTakeTheNumbersTheyShow)
{
    words::InLanguage russian("ru");
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    lab::AnalyserBar bar;
    QLocale::setDefault(before);
    std::vector<QDoubleSpinBox*> fields;
    for (QDoubleSpinBox* f : bar.findChildren<QDoubleSpinBox*>()) fields.push_back(f);
    ASSERT_EQ(fields.size(), 2u) << "the pulse's width and the hold-off";
    for (QDoubleSpinBox* f : fields) {
        f->setValue(2.5);
        EXPECT_TRUE(f->text().startsWith(QStringLiteral("2.5"))) << f->text().toStdString();
        EXPECT_TRUE(words::HasCyrillic(f->suffix())) << "мкс, мс: " << f->suffix().toStdString();
        f->clear();
        QTest::keyClicks(f, QStringLiteral("7.5"));
        f->interpretText();
        EXPECT_DOUBLE_EQ(f->value(), 7.5) << f->text().toStdString();
    }
}

// What the bench writes does not depend on the language it was written in: a
// capture exported under Russian opens under English with its session as it was.
TEST(InEitherLanguage, ACaptureSavedInRussianOpensTheSameInEnglish)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/trace.vcd";
    lab::TriggerSettings saved;
    {
        words::InLanguage russian("ru");
        PrivatePort port;
        lab::LabWindow window(std::make_unique<lab::JournalFeed>(std::make_unique<lpt::SimPort>(port.Name())));
        window.Tick();
        for (uint8_t coils : {1, 2, 4, 8, 1}) {
            port.Port().Set(Register::Data, coils);
            QTest::qWait(2);
        }
        window.Tick();
        lab::AnalyserBar* bar = childOf<lab::AnalyserBar>(window);
        lab::TriggerSettings s = bar->Settings();
        s.edge = 3; // a high pulse shorter than the width
        s.widthUs = 12.5;
        s.holdOffMs = 3.5;
        bar->Apply(s);
        saved = bar->Settings();
        window.SetExportScope(lab::ExportScope::Whole);
        ASSERT_EQ(window.ExportVcdTo(path), QString());
    }
    for (const QString& file : {path, lab::SessionPathFor(path)}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        EXPECT_FALSE(words::HasCyrillic(QString::fromUtf8(f.readAll()))) << file.toStdString();
    }
    words::InLanguage english("en");
    lab::LabWindow window(lab::OpenVcdFeed(path.toStdString()));
    EXPECT_EQ(childOf<lab::AnalyserBar>(window)->Settings(), saved);
}

} // namespace

namespace {

// Counts in Russian take the form their number asks for: 1 and 21 the first, 2
// the second, 5 and 11 the third.
struct Count {
    int n;
    const char* edges;
    const char* periods;
    const char* invalid;
};

class RussianCounts : public ::testing::TestWithParam<Count> {};

TEST_P(RussianCounts, TakeTheirPluralForm)
{
    words::InLanguage russian("ru");
    const Count c = GetParam();
    // D0 rises every 2 ms from 1 ms: n edges, and, with n + 1 rises, n whole periods.
    constexpr uint64_t T0 = 1'000'000'000, Ms = 1'000'000;
    const auto readout = [](int edges) {
        lab::LaneModel lanes;
        lab::Capture capture;
        lanes.Start(T0, {0, 0x7F, 0});
        for (int k = 1; k <= edges; ++k) lanes.Add({T0 + uint64_t(k) * Ms, Register::Data, uint8_t(k & 1)});
        lanes.Add({T0 + uint64_t(edges + 1) * Ms, Register::Data, uint8_t(edges & 1)});
        capture.Update(lanes, lanes.LastNs());
        capture.Stop();
        AnalyserView view(lanes, capture);
        view.resize(1000, view.sizeHint().height());
        view.SetNow(lanes.LastNs());
        view.Fit();
        view.Redraw();
        return view.Readout();
    };
    EXPECT_TRUE(readout(c.n).startsWith(QString::fromUtf8(c.edges))) << readout(c.n).toStdString();
    EXPECT_TRUE(readout(2 * c.n + 1).contains(QString::fromUtf8(c.periods))) << readout(2 * c.n + 1).toStdString();
    lab::MotorView motor;
    lab::MotorState state;
    state.invalid = c.n;
    motor.SetState(state, 0);
    EXPECT_EQ(motor.Figure(2).toStdString(), c.invalid);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RussianCounts,
    ::testing::Values(Count{1, "D0: 1 перепад в окне", "   1 период   ", "1 недопустимая комбинация"},
                      Count{2, "D0: 2 перепада в окне", "   2 периода   ", "2 недопустимые комбинации"},
                      Count{5, "D0: 5 перепадов в окне", "   5 периодов   ", "5 недопустимых комбинаций"},
                      Count{11, "D0: 11 перепадов в окне", "   11 периодов   ", "11 недопустимых комбинаций"},
                      Count{21, "D0: 21 перепад в окне", "   21 период   ", "21 недопустимая комбинация"}));

} // namespace
