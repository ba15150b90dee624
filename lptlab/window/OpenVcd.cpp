#include "OpenVcd.h"

#include "LabWindow.h"
#include "sources/VcdFeed.h"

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
        std::fprintf(stderr, "lptlab: %s\n", e.what());
        QMessageBox::critical(parent, QObject::tr("lptlab — Open VCD"),
                              QObject::tr("Could not open the capture.\n\n%1").arg(QString::fromStdString(e.what())));
        return nullptr;
    }
    auto* window = new LabWindow(std::move(feed));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

QString AskVcdPath(QWidget* parent)
{
    static QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = QFileDialog::getOpenFileName(parent, QObject::tr("Open VCD"), folder,
                                                      QObject::tr("Value Change Dump (*.vcd);;All files (*)"));
    if (!path.isEmpty()) folder = QFileInfo(path).absolutePath();
    return path;
}

} // namespace lab
