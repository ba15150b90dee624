// The bench's files: VCD and PNG exports, the session and the defaults kept, and a saved capture
// shown.
#include "LabWindow.h"

#include "files/AtomicSave.h"
#include "files/GtkwSave.h"
#include "files/Session.h"
#include "files/VcdExport.h"
#include "sources/VcdFeed.h"
#include "views/AnalyserBar.h"
#include "views/AnalyserView.h"
#include "views/ConnectorView.h"
#include "views/RegisterView.h"
#include "views/Reading.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace lab {

void LabWindow::showSavedCapture(const VcdFeed& file)
{
    connector_->setEnabled(false);
    bar_->SetSavedCapture();
    showFileSignals(file);
    const uint64_t span = lanes_.LastNs() - lanes_.FirstNs();
    capture_.View(lanes_.FirstNs(), lanes_.LastNs()); // opens fitted: the whole file in view, as Fit shows it
    std::ifstream header(feed_->Describe(), std::ios::binary);
    fileBase_ = MonotonicBase(header);
    header.clear();
    header.seekg(0);
    // The axis reads the file's own times; a dump lptlab wrote reads the times it had
    // there, from the $comment that says where it lay on that axis.
    const std::optional<AxisNote> axis = ReadAxisNote(header);
    capture_.SetFileAxis(FileZeroNs, axis ? axis->startNs : 0);
    const std::string name = feed_->Describe();
    fileTimeBase_ = (file.Trace().originNs != 0 ? "the first time stamp of " : "the time 0 of ") + name;
    fileZeroIs_ = axis ? axis->zeroIs : fileTimeBase_;
    header.clear();
    header.seekg(0);
    std::vector<Marker> markers = ReadMarkers(header); // kept in the file by an earlier export, from its start
    for (Marker& m : markers) m.timeNs = MovedBy(FileZeroNs, int64_t(std::min<uint64_t>(m.timeNs, MaxSpanNs)));
    analyser_->SetMarkers(std::move(markers));
    restoreSession();
    status_->setText(tr("%1 — a saved capture (timescale %2), %3 long: no port is open")
                         .arg(Said(feed_->Description()),
                              QString::fromStdString(file.Trace().timescale),
                              TimeText(double(span))));
}

namespace {
// The group of one port's defaults: the port as the port layer names it in English ("simulated port
// 'lesson' (shared memory …)", "parallel port /dev/parport0 (ppdev)"), so that a bench on one port
// does not steer the next one on another port of the same account, whatever the language.
// Escaped: a path's slashes would nest groups.
QString portGroup(const PortFeed& feed)
{
    return QStringLiteral("ports/") + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(feed.Describe())));
}
} // namespace

void LabWindow::LoadDefaults()
{
    // A saved capture is no port: it opens as its file and session say.
    if (!feed_->Live()) return;
    QSettings settings(QStringLiteral("lptsuite"), QStringLiteral("lptlab"));
    // The one group of every port kept before is not read: it was whichever bench closed last.
    settings.beginGroup(portGroup(*feed_));
    if (!settings.contains("division_ns")) return; // a port never seen starts as the bench does
    TriggerSettings t = bar_->Settings();
    t.line = settings.value("trigger_line", t.line).toInt();
    t.edge = settings.value("trigger_edge", t.edge).toInt();
    t.pattern = settings.value("trigger_pattern", t.pattern).toString();
    t.widthUs = settings.value("trigger_width_us", t.widthUs).toDouble();
    t.position = settings.value("trigger_position", t.position).toInt();
    t.holdOffMs = settings.value("trigger_hold_off_ms", t.holdOffMs).toDouble();
    t.autoMode = settings.value("trigger_auto", t.autoMode).toBool();
    bar_->Apply(t);
    capture_.SetDivision(settings.value("division_ns").toULongLong());
    analyser_->SetReadoutChoices(settings.value("between_cursors").toBool(), settings.value("period_frequency").toBool());
}

void LabWindow::SaveDefaults() const
{
    if (!feed_->Live()) return;
    QSettings settings(QStringLiteral("lptsuite"), QStringLiteral("lptlab"));
    settings.remove(QStringLiteral("defaults")); // the one group kept before for every port
    settings.beginGroup(portGroup(*feed_));
    const TriggerSettings t = bar_->Settings();
    settings.setValue("division_ns", quint64(capture_.DivisionNs()));
    settings.setValue("trigger_line", t.line);
    settings.setValue("trigger_edge", t.edge);
    settings.setValue("trigger_pattern", t.pattern);
    settings.setValue("trigger_width_us", t.widthUs);
    settings.setValue("trigger_position", t.position);
    settings.setValue("trigger_hold_off_ms", t.holdOffMs);
    settings.setValue("trigger_auto", t.autoMode);
    settings.setValue("between_cursors", analyser_->BetweenCursors());
    settings.setValue("period_frequency", analyser_->PeriodFrequency());
}

void LabWindow::saveSessionBeside(const QString& vcdPath, uint64_t dumpStartNs)
{
    // On the dump's axis: its 0 is `dumpStartNs`; what lies before it is no time of the dump.
    const auto onDump = [dumpStartNs](uint64_t t) { return t > dumpStartNs ? t - dumpStartNs : 0; };
    const auto cursorOnDump = [&](uint64_t t) { return t != 0 && t >= dumpStartNs ? std::optional<uint64_t>(t - dumpStartNs) : std::nullopt; };
    Session s;
    s.leftNs = onDump(capture_.LeftNs());
    s.spanNs = capture_.SpanNs();
    s.divisionNs = capture_.DivisionNs();
    s.cursorA = cursorOnDump(analyser_->CursorA());
    s.cursorB = cursorOnDump(analyser_->CursorB());
    s.betweenCursors = analyser_->BetweenCursors();
    s.periodFrequency = analyser_->PeriodFrequency();
    s.trigger = bar_->Settings();
    s.lanes = QString::fromStdString(analyser_->Layout().Save());
    const QString session = SessionPathFor(vcdPath);
    if (const QString failed = SaveSession(s, session); !failed.isEmpty())
        std::fprintf(stderr, "lptlab: %s\n", failed.toLocal8Bit().constData());
}

void LabWindow::restoreSession()
{
    Session s;
    if (!LoadSession(SessionPathFor(QString::fromStdString(feed_->Describe())), s)) return;
    bar_->Apply(s.trigger);
    // The session's times are the dump's, from its start, which the lanes hold at FileZeroNs.
    const auto onLanes = [](uint64_t t) { return MovedBy(FileZeroNs, int64_t(std::min<uint64_t>(t, MaxSpanNs))); };
    capture_.Restore(onLanes(s.leftNs), s.spanNs, s.divisionNs);
    analyser_->SetCursors(s.cursorA ? onLanes(*s.cursorA) : 0, s.cursorB ? onLanes(*s.cursorB) : 0);
    analyser_->SetReadoutChoices(s.betweenCursors, s.periodFrequency);
    // On the file's own lane names: a session names only what the user renamed.
    if (LaneLayout lanes = analyser_->Layout(); lanes.Load(s.lanes.toStdString())) analyser_->SetLayout(lanes);
}

void LabWindow::showFileSignals(const VcdFeed& file)
{
    const VcdTrace& trace = file.Trace();
    LaneLayout lanes = analyser_->Layout();
    std::vector<lpt::Line> order;
    for (const VcdSignal& s : trace.fileSignals) {
        lanes.SetOwnName(lpt::LineAt(s.lane), s.name, s.portLine);
        order.push_back(lpt::LineAt(s.lane));
    }
    // The file's own signals, in its order; "Show all lanes" brings back the others, unknown throughout.
    lanes.ShowOnly(order);
    if (trace.busLines) lanes.SetBusLines(trace.busLines);
    analyser_->SetBusName(QString::fromStdString(trace.busName));
    analyser_->SetLayout(lanes);
    QStringList names;
    for (int k = 0; k < lpt::LineCount; ++k) names << QString::fromStdString(lanes.Name(lpt::LineAt(k)));
    bar_->SetLineNames(names);
    connector_->SetKnown(file.KnownAtEnd(lanes_));
    registers_->SetKnown(file.KnownAtEnd(lanes_), false);
    motorKnown_ = file.MotorKnown();
}

QString LabWindow::askPath(const QString& title, const QString& name, const QString& filter)
{
    // A saved capture's exports go beside it at first, with its session.
    if (exportFolder_.isEmpty() && !feed_->Live()) exportFolder_ = QFileInfo(QString::fromStdString(feed_->Describe())).absolutePath();
    if (exportFolder_.isEmpty()) {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        exportFolder_ = QDir(documents).exists() ? documents : QDir::homePath();
    }
    // A name not yet taken, so one Enter saves without a question about replacing.
    const QFileInfo given(QDir(exportFolder_).filePath(name));
    QString offered = given.filePath();
    for (int n = 2; QFileInfo::exists(offered) && n < 1000; ++n)
        offered = given.dir().filePath(QStringLiteral("%1-%2.%3").arg(given.completeBaseName()).arg(n).arg(given.suffix()));
    const QString path = QFileDialog::getSaveFileName(this, title, offered, filter);
    if (!path.isEmpty()) exportFolder_ = QFileInfo(path).absolutePath();
    return path;
}

void LabWindow::AskAndExportVcd()
{
    // What cannot be written is said before a name is asked for.
    if (const QString refused = exportRefusal(); !refused.isEmpty()) {
        status_->setText(refused);
        QMessageBox::warning(this, windowTitle(), refused);
        return;
    }
    const QString path = askPath(tr("Export VCD"), "trace.vcd", tr("Value Change Dump (*.vcd)"));
    if (path.isEmpty()) return;
    const QString failed = ExportVcdTo(path);
    if (!failed.isEmpty()) QMessageBox::warning(this, windowTitle(), failed);
}

void LabWindow::AskAndExportPng()
{
    const QString path = askPath(tr("Export PNG"), "trace.png", tr("PNG picture (*.png)"));
    if (path.isEmpty()) return;
    const QString failed = ExportPngTo(path);
    if (!failed.isEmpty()) QMessageBox::warning(this, windowTitle(), failed);
}

// A span and where it lies on the analyser's axis, as the status line says it.
QString LabWindow::spanText(TimeSpan span) const
{
    const auto at = [this](uint64_t t) {
        const double d = double(capture_.AxisNs(t));
        return d > 0 ? QStringLiteral("+%1").arg(TimeText(d)) : TimeText(d);
    };
    return tr("%1 (%2 to %3)").arg(TimeText(double(span.toNs - span.fromNs)), at(span.fromNs), at(span.toNs));
}

// A file's size as the status line says it, in SI units with a decimal point.
QString LabWindow::sizeText(size_t bytes)
{
    const int n = int(std::min<size_t>(bytes, 999));
    if (bytes < 1000) return n == 1 ? tr("%n byte", nullptr, n) : tr("%n bytes", nullptr, n);
    if (bytes < 1'000'000) return tr("%1 kB").arg(QString::fromStdString(Fixed(double(bytes) / 1e3, 1)));
    if (bytes < 1'000'000'000) return tr("%1 MB").arg(QString::fromStdString(Fixed(double(bytes) / 1e6, 1)));
    return tr("%1 GB").arg(QString::fromStdString(Fixed(double(bytes) / 1e9, 1)));
}

std::optional<TimeSpan> LabWindow::exportSpan() const
{
    return ExportSpan(exportScope_, {capture_.LeftNs(), capture_.RightNs()}, capture_.Known(lanes_, readNs_),
                      analyser_->CursorA(), analyser_->CursorB());
}

QString LabWindow::exportRefusal() const
{
    if (exportSpan()) return {};
    return exportScope_ == ExportScope::Cursors && !(analyser_->CursorA() && analyser_->CursorB())
               ? tr("Nothing exported: place both cursors (click and right click) to export A–B.")
               : tr("Nothing exported: no data lies in the stretch chosen.");
}

QString LabWindow::ExportVcdTo(const QString& path)
{
    const std::optional<TimeSpan> span = exportSpan();
    if (!span) {
        const QString text = exportRefusal();
        status_->setText(text);
        return text;
    }
    std::ostringstream text;
    VcdNotes notes;
    notes.axisStartNs = capture_.AxisNs(span->fromNs);
    // The dump's own words stay English in every language: a file reads the same everywhere.
    notes.zeroIs = !feed_->Live()                            ? fileZeroIs_
                   : capture_.Triggered()                    ? "the trigger"
                   : capture_.Mode() == CaptureMode::Stopped ? "the end of the stopped capture"
                                                             : "the window's right edge";
    if (!feed_->Live()) {
        notes.timeBase = fileTimeBase_;
        notes.timeBaseLaneNs = FileZeroNs;
        notes.monotonicBaseNs = fileBase_;
    }
    notes.markers = analyser_->Markers();
    WriteVcd(lanes_, span->fromNs, span->toNs, text, notes);
    const QString failed = save(path, text.str(), spanText(*span));
    if (failed.isEmpty()) {
        saveSessionBeside(path, span->fromNs);
        saveGtkwBeside(path, text.str(), span->fromNs);
    }
    return failed;
}

void LabWindow::saveGtkwBeside(const QString& vcdPath, const std::string& dump, uint64_t dumpStartNs)
{
    const std::optional<DumpHeader> header = ReadDumpHeader(dump);
    if (!header) return;
    GtkwView view;
    view.dumpPath = QFileInfo(vcdPath).absoluteFilePath().toStdString();
    view.savePath = GtkwPathFor(view.dumpPath);
    for (lpt::Line line : analyser_->Layout().Shown())
        view.traces.push_back({lpt::Info(line).name, analyser_->Layout().Name(line)});
    view.startNs = dumpStartNs;
    view.leftNs = std::max(capture_.LeftNs(), dumpStartNs);
    view.rightNs = std::max(capture_.RightNs(), view.leftNs);
    if (analyser_->CursorA()) view.cursorNs = analyser_->CursorA();
    view.markers = analyser_->Markers();
    const std::optional<std::string> text = GtkwText(view, *header);
    const std::string failed = text ? SaveAtomically(view.savePath, *text) : std::string();
    const QString gtkw = QFileInfo(QString::fromStdString(view.savePath)).fileName();
    if (!text) status_->setText(tr("%1 — no GTKWave view beside it: its path has a quote or a control character").arg(status_->text()));
    else if (!failed.empty()) status_->setText(tr("%1 — the GTKWave view %2 could not be written: %3").arg(status_->text(), gtkw, QString::fromStdString(failed)));
    else status_->setText(tr("%1, with the GTKWave view %2").arg(status_->text(), gtkw));
}

QString LabWindow::ExportPngTo(const QString& path)
{
    // Encoded in memory: the image writer's success says nothing of the disk.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    const QImage& image = analyser_->Image();
    if (!image.save(&buffer, "PNG")) return tr("Could not encode the picture as PNG.");
    return save(path, png.toStdString(), tr("%1, %2×%3 px").arg(spanText({capture_.LeftNs(), capture_.RightNs()})).arg(image.width()).arg(image.height()));
}

QString LabWindow::save(const QString& path, const std::string& bytes, const QString& what)
{
    const std::string failed = SaveAtomically(path.toStdString(), bytes);
    if (!failed.empty()) {
        const QString text = tr("Could not write %1: %2").arg(path, QString::fromStdString(failed));
        status_->setText(text);
        return text;
    }
    status_->setText(tr("Wrote %1: %2, %3").arg(path, what, sizeText(bytes.size())));
    return {};
}

} // namespace lab
