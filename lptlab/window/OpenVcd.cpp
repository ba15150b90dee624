/*
 * Reads the capture into a feed first and builds the bench window only once that has worked, so an
 * unreadable file leaves a message and no window. The path prompt remembers its folder from one
 * call to the next.
 */
#include "OpenVcd.h"

#include "LabWindow.h"
#include "sources/VcdFeed.h"
#include "views/Reading.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>
#include <cstdio>

namespace lab {

LabWindow* OpenVcdWindow(const QString& path, QWidget* parent)
{
    std::unique_ptr<VcdFeed> feed;
    try {
        feed = OpenVcdFeed(path.toStdString());
    } catch (const VcdError& e) {
        const QString why = Said(e.Message());
        std::fprintf(stderr, "lptlab: %s\n", why.toLocal8Bit().constData());
        QMessageBox::critical(parent, QCoreApplication::translate("lab::OpenVcd", "lptlab — Open VCD"),
                              QCoreApplication::translate("lab::OpenVcd", "Could not open the capture.\n\n%1").arg(why));
        return nullptr;
    }
    // No parent is given, unlike the message box: the window stands alone and, with
    // WA_DeleteOnClose, frees itself on close, so the returned pointer is good only until then.
    auto* window = new LabWindow(std::move(feed));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

QString AskVcdPath(QWidget* parent)
{
    static QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path =
        QFileDialog::getOpenFileName(parent, QCoreApplication::translate("lab::OpenVcd", "Open VCD"), folder,
                                     QCoreApplication::translate("lab::OpenVcd", "Value Change Dump (*.vcd);;All files (*)"));
    if (!path.isEmpty()) folder = QFileInfo(path).absolutePath();
    return path;
}

} // namespace lab
