#include "PortStartup.h"

#include "Application.h"
#include "CtrlBitLPT.h"
#include "Language.h"
#include "PortSelect.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

bool OpenPortOrExplain()
{
    // The port layer's own notices from here on are in the reader's language too.
    lpt::SetReaderTranslator(language::TranslatorFor("lpt"));
    lpt::PortChoice choice = lpt::ChoosePort(std::getenv("LPT_PORT"));
    const std::string message = choice.message.Render(language::TranslatorFor("lpt"));
    std::fprintf(stderr, "%s\n", message.c_str());
    if (!choice.port) {
        Application->MessageBox(QString::fromStdString(message), Application->Title(), MB_OK | MB_ICONSTOP);
        return false;
    }
    lpt::UsePort(std::move(choice.port));
    return true;
}

void WatchPortFile(QWidget* window, bool rejoinAtOnce)
{
    // What CheckPortFile says on standard error, in the language of the title's note.
    lpt::SetReaderTranslator(language::TranslatorFor("lpt"));
    auto* timer = new QTimer(window);
    // Any port but the default simulated one is named after the program's own caption.
    QString caption = window->windowTitle();
    if (auto* port = lpt::CurrentPort(); port && !lpt::TitlePortName(*port).empty())
        caption = QCoreApplication::translate("lpt", "%1 — %2").arg(caption, QString::fromStdString(lpt::TitlePortName(*port)));
    window->setWindowTitle(caption);
    QObject::connect(timer, &QTimer::timeout, window, [=] {
        lpt::PortFileState state = lpt::CheckPortFile();
        if (state == lpt::PortFileState::Replaced && rejoinAtOnce && lpt::RejoinPortFile()) state = lpt::PortFileState::Same;
        QString notice;
        if (state == lpt::PortFileState::Removed) notice = QCoreApplication::translate("lpt", "   [LPT port file removed: alone on the old copy]");
        if (state == lpt::PortFileState::Damaged) notice = QCoreApplication::translate("lpt", "   [LPT port file damaged: alone on a blank copy]");
        if (state == lpt::PortFileState::Replaced)
            notice = rejoinAtOnce ? QCoreApplication::translate("lpt", "   [LPT port file replaced: cannot join the new one, see standard error]")
                                  : QCoreApplication::translate("lpt", "   [LPT port file replaced: joins the new one at the next Start]");
        // A shared port whose lptwire is gone drives no pin: the title says so while it lasts.
        if (auto* port = lpt::CurrentPort()) {
            const lpt::WireStatus wire = port->Wire();
            if (wire.state == lpt::WireStatus::Lost)
                notice += (wire.ended ? QCoreApplication::translate("lpt", "   [not wired to %1 any more: lptwire ended]")
                                      : QCoreApplication::translate("lpt", "   [not wired to %1 any more: lptwire stopped answering]"))
                              .arg(QString::fromStdString(wire.real));
            // Another program driving what this one drives: both titles say so while it lasts.
            QStringList others;
            for (const lpt::PortRival& r : port->Rivals())
                others << QCoreApplication::translate("lpt", "%1, pid %2").arg(QString::fromStdString(r.name)).arg(r.pid);
            if (!others.isEmpty())
                notice += QCoreApplication::translate("lpt", "   [also driven by %1]").arg(others.join(QStringLiteral("; ")));
        }
        if (window->windowTitle() != caption + notice) window->setWindowTitle(caption + notice);
    });
    timer->start(250);
}
