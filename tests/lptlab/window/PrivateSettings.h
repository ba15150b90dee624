#pragma once
// The bench's settings (QSettings lptsuite/lptlab) in a folder of the test's own for
// its lifetime: tests run side by side, and none may read what another left.
#include <QSettings>
#include <QTemporaryDir>

class PrivateSettings {
public:
    PrivateSettings()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
    }
    QString Folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};
