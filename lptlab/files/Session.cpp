/*
 * Writes a session as INI text by hand and reads it back through QSettings, so the keys and value
 * forms in SaveSession must stay as LoadSession looks them up. Saving goes through SaveAtomically,
 * whose error text is handed on; loading fills the caller's Session only once the file has been
 * accepted.
 */
#include "Session.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "AtomicSave.h"

namespace lab {

QString SessionPathFor(const QString& vcdPath)
{
    const QFileInfo f(vcdPath);
    // Only the last suffix goes, in either case: "run.2.VCD" gives "run.2.lptlab", while
    // "trace.txt" gives "trace.txt.lptlab".
    const QString base = f.suffix().compare(QStringLiteral("vcd"), Qt::CaseInsensitive) == 0 ? f.completeBaseName() : f.fileName();
    return f.dir().filePath(base + QStringLiteral(".lptlab"));
}

QString SaveSession(const Session& s, const QString& path)
{
    // Written as QSettings reads an INI file, and saved whole or not at all as
    // the exports are (QSettings itself would leave a lock file beside it).
    QString text;
    // Values go in as they are; a caller whose value needs quotes adds them.
    const auto put = [&text](const char* key, const QString& value) { text += QString::fromLatin1(key) + '=' + value + '\n'; };
    const auto number = [](auto v) { return QString::number(v); };
    const auto flag = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
    text += "[window]\n";
    put("left_ns", number(quint64(s.leftNs)));
    put("span_ns", number(quint64(s.spanNs)));
    put("division_ns", number(quint64(s.divisionNs)));
    text += "\n[cursors]\n";
    // A cursor at the dump's start is at 0: whether one is placed is said apart.
    put("a_ns", number(quint64(s.cursorA.value_or(0))));
    put("a_placed", flag(s.cursorA.has_value()));
    put("b_ns", number(quint64(s.cursorB.value_or(0))));
    put("b_placed", flag(s.cursorB.has_value()));
    text += "\n[readout]\n";
    put("between_cursors", flag(s.betweenCursors));
    put("period_frequency", flag(s.periodFrequency));
    text += "\n[trigger]\n";
    put("line", number(s.trigger.line));
    put("edge", number(s.trigger.edge));
    put("pattern", s.trigger.pattern.isEmpty() ? QStringLiteral("\"\"") : s.trigger.pattern);
    // Seventeen significant digits bring a double back to exactly the same value on loading, so a
    // loaded Session can equal the saved one.
    put("width_us", QString::number(s.trigger.widthUs, 'g', 17));
    put("position", number(s.trigger.position));
    put("hold_off_ms", QString::number(s.trigger.holdOffMs, 'g', 17));
    put("auto", flag(s.trigger.autoMode));
    text += "\n[lanes]\n";
    // Unquoted, the commas would make QSettings read a list, and toString in LoadSession would
    // give an empty string.
    put("layout", QStringLiteral("\"%1\"").arg(s.lanes)); // quoted: it holds commas
    const std::string failed = SaveAtomically(path.toStdString(), text.toStdString());
    return QString::fromStdString(failed);
}

bool LoadSession(const QString& path, Session& s)
{
    if (!QFileInfo::exists(path)) return false;
    QSettings f(path, QSettings::IniFormat);
    // An unrelated INI file can load without error too, so span_ns serves as the mark of a
    // session.
    if (f.status() != QSettings::NoError || !f.contains("window/span_ns")) return false;
    // Filled apart from s, so a refusal further down leaves the caller's session untouched.
    Session r;
    r.leftNs = f.value("window/left_ns").toULongLong();
    r.spanNs = f.value("window/span_ns").toULongLong();
    r.divisionNs = f.value("window/division_ns").toULongLong();
    // Sessions written before the cursors' flags had 0 for "not placed".
    const auto cursor = [&f](const QString& key) -> std::optional<uint64_t> {
        const uint64_t t = f.value("cursors/" + key + "_ns").toULongLong();
        // An old file with a_ns=5000 and no a_placed has cursor A at 5000; with a_ns=0 it has
        // none. Where the flag exists it decides alone, and 0 is a real position.
        const bool placed = f.contains("cursors/" + key + "_placed") ? f.value("cursors/" + key + "_placed").toBool() : t != 0;
        return placed ? std::optional<uint64_t>(t) : std::nullopt;
    };
    r.cursorA = cursor(QStringLiteral("a"));
    r.cursorB = cursor(QStringLiteral("b"));
    r.betweenCursors = f.value("readout/between_cursors").toBool();
    r.periodFrequency = f.value("readout/period_frequency").toBool();
    r.trigger.line = f.value("trigger/line", 0).toInt();
    r.trigger.edge = f.value("trigger/edge", 0).toInt();
    r.trigger.pattern = f.value("trigger/pattern", r.trigger.pattern).toString();
    r.trigger.widthUs = f.value("trigger/width_us", r.trigger.widthUs).toDouble();
    r.trigger.position = f.value("trigger/position", 50).toInt();
    r.trigger.holdOffMs = f.value("trigger/hold_off_ms", 0).toDouble();
    r.trigger.autoMode = f.value("trigger/auto").toBool();
    r.lanes = f.value("lanes/layout").toString();
    // A span that is not a number also reads as 0, so it is refused here too.
    if (r.spanNs == 0) return false;
    s = r;
    return true;
}

} // namespace lab
