// A port program's start read in Russian: the refusal box and the line on standard
// error, a title's note, and a sentence nested in another, each translated whole
// from the lpt catalogue. A binary of its own: the language chosen here stays
// chosen for the process.
#include "Application.h"
#include "Language.h"
#include "CtrlBitLPT.h"
#include "PrivatePort.h"
#include "select/PortSelect.h"
#include "select/PortStartup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

void readInRussian()
{
    setenv("LANGUAGE", "ru", 1);
    setenv("LANG", "ru_RU.UTF-8", 1);
    ASSERT_EQ(language::Load({"lpt"}), language::Choice::Russian);
    language::InstallInto(*QCoreApplication::instance());
}

template <class Pred> bool eventsUntil(Pred pred)
{
    QElapsedTimer t;
    t.start();
    while (!pred() && t.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return pred();
}

TEST(StartupInRussian, TheRefusalBoxAndItsLineAreRussianWhole)
{
    readInRussian();
    struct Case {
        const char* value;
        const char* box;
    };
    const Case cases[] = {
        {"lpt1", "Порт LPT: LPT_PORT='lpt1' — порт, неизвестный этой программе (используйте /dev/parportN, io, io:BASE, "
                 "sim, sim:NAME, gpio, gpio:CHIP или gpio:CHIP:MAPFILE)"},
        // Three sentences, each inside the one before.
        {"sim:no-good!", "Порт LPT: LPT_PORT=sim:no-good! использовать нельзя: имя имитируемого порта 'no-good!': "
                         "допустимы от 1 до 64 латинских букв, цифр, - или _"},
        {"io:0x379", "Порт LPT: LPT_PORT=io:0x379 использовать нельзя: 0x379 — не начало принтерного порта (базовый адрес "
                     "кратен 4: 0x378, 0x278, 0x3BC или адрес платы расширения из /proc/ioports)"},
    };
    for (const Case& c : cases) {
        lpt::UsePort(nullptr);
        BoxRecorder boxes;
        setenv("LPT_PORT", c.value, 1);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(OpenPortOrExplain()) << c.value;
        const std::string err = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(boxes.Boxes.size(), 1u) << c.value;
        EXPECT_EQ(boxes.Boxes[0].Text.toStdString(), c.box);
        EXPECT_EQ(err, std::string(c.box) + "\n");
        // The same choice reports English to a library.
        EXPECT_EQ(lpt::ChoosePort(c.value).message.English().rfind("LPT port: LPT_PORT=", 0), 0u) << c.value;
    }
    unsetenv("LPT_PORT");
}

TEST(StartupInRussian, TheTitleSaysInRussianThatThePortFileWasRemoved)
{
    readInRussian();
    PrivatePort port;
    QWidget window;
    window.setWindowTitle(QStringLiteral("lptregs"));
    WatchPortFile(&window, false);
    const QString caption = QString::fromStdString("lptregs — sim:" + port.Name());
    ::testing::internal::CaptureStderr();
    lpt::SimPort::Unlink(port.Name());
    EXPECT_TRUE(eventsUntil([&] { return window.windowTitle() != caption; }));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(window.windowTitle(), caption + QStringLiteral("   [файл порта LPT удалён: программа одна на старой копии]"));
    EXPECT_EQ(err, "Порт LPT: имитируемый порт " + port.Port().File() +
                       " удалён: эта программа осталась одна на его старой копии\n");
}

} // namespace
