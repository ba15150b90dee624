/*
 * Saves the window, cursors, readout and trigger settings as an INI file next to a VCD, and reads
 * them back. SaveSession and LoadSession share their key names as plain strings, so a key must
 * change in both.
 */
#include "Session.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace lab {

QString SessionPathFor(const QString& vcdPath)
{
    const QFileInfo f(vcdPath);
    // "run.2.VCD" becomes "run.2.lptlab", while a file with another suffix keeps its full name:
    // "run.txt" becomes "run.txt.lptlab".
    const QString base = f.suffix().compare(QStringLiteral("vcd"), Qt::CaseInsensitive) == 0 ? f.completeBaseName() : f.fileName();
    return f.dir().filePath(base + QStringLiteral(".lptlab"));
}

QString SaveSession(const Session& s, const QString& path)
{
    QSettings f(path, QSettings::IniFormat);
    // Drops keys already in the file, so nothing from an earlier save survives.
    f.clear();
    f.setValue("window/left_ns", quint64(s.leftNs));
    f.setValue("window/span_ns", quint64(s.spanNs));
    f.setValue("window/division_ns", quint64(s.divisionNs));
    f.setValue("cursors/a_ns", quint64(s.cursorA));
    f.setValue("cursors/b_ns", quint64(s.cursorB));
    f.setValue("readout/between_cursors", s.betweenCursors);
    f.setValue("readout/period_frequency", s.periodFrequency);
    f.setValue("trigger/line", s.trigger.line);
    f.setValue("trigger/edge", s.trigger.edge);
    f.setValue("trigger/pattern", s.trigger.pattern);
    f.setValue("trigger/width_us", s.trigger.widthUs);
    f.setValue("trigger/position", s.trigger.position);
    f.setValue("trigger/hold_off_ms", s.trigger.holdOffMs);
    f.setValue("trigger/auto", s.trigger.autoMode);
    // Writes now, so that status() below reports a failed write; otherwise the destructor would
    // write after the result is decided.
    f.sync();
    return f.status() == QSettings::NoError ? QString() : QStringLiteral("could not write %1").arg(path);
}

bool LoadSession(const QString& path, Session& s)
{
    // QSettings treats a missing file as empty settings and not as an error.
    if (!QFileInfo::exists(path)) return false;
    QSettings f(path, QSettings::IniFormat);
    if (f.status() != QSettings::NoError || !f.contains("window/span_ns")) return false;
    // Filled apart from s, so the caller's session stays as it was when loading fails.
    Session r;
    r.leftNs = f.value("window/left_ns").toULongLong();
    r.spanNs = f.value("window/span_ns").toULongLong();
    r.divisionNs = f.value("window/division_ns").toULongLong();
    r.cursorA = f.value("cursors/a_ns").toULongLong();
    r.cursorB = f.value("cursors/b_ns").toULongLong();
    r.betweenCursors = f.value("readout/between_cursors").toBool();
    r.periodFrequency = f.value("readout/period_frequency").toBool();
    r.trigger.line = f.value("trigger/line", 0).toInt();
    r.trigger.edge = f.value("trigger/edge", 0).toInt();
    r.trigger.pattern = f.value("trigger/pattern", r.trigger.pattern).toString();
    r.trigger.widthUs = f.value("trigger/width_us", r.trigger.widthUs).toDouble();
    r.trigger.position = f.value("trigger/position", 50).toInt();
    r.trigger.holdOffMs = f.value("trigger/hold_off_ms", 0).toDouble();
    r.trigger.autoMode = f.value("trigger/auto").toBool();
    // Also catches a span that is not a number, as toULongLong gives 0 for it.
    if (r.spanNs == 0) return false;
    s = r;
    return true;
}

} // namespace lab
