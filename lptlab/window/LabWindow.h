#pragma once
// The bench: the connector and registers, the inputs, the motor and the logic
// analyser, all fed once a screen frame from the port.
#include "PortError.h"
#include "capture/Capture.h"
#include "capture/LaneModel.h"
#include "capture/MotorModel.h"
#include "files/VcdExport.h"
#include "sources/PortFeed.h"
#include "sources/PortTrouble.h"

#include <QWidget>
#include <memory>

class QLabel;
class QScrollArea;
class QSpinBox;
class QTimer;

namespace lab {

class AnalyserBar;
class AnalyserView;
class ConnectorView;
class InputPanel;
class MotorView;
class RegisterView;
class VcdFeed;

class LabWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int FrameMs = 16; // about one screen refresh
    // The panels above the analyser, scrolled, at the least: a strip of the connector, so that on a
    // desktop 704 px high the analyser and its readout are whole beneath it.
    static constexpr int PanelsLeast = 60;

    explicit LabWindow(std::unique_ptr<PortFeed> feed, QWidget* parent = nullptr);

    // One frame: reads the port, moves the capture, redraws what changed.
    void Tick();
    // The readout of the analyser, as Ctrl+C copies it: in the reader's words,
    // with the SI units' symbols, whatever the language.
    QString Readout() const;
    // The least size that shows the bench without its outer scroll bars.
    QSize LeastUnscrolled() const;
    // What the status line says.
    QString StatusText() const;
    // Saves what the analyser shows at `path`, whole or not at all; the status line
    // says what was written. Empty when saved, else why not.
    QString ExportVcdTo(const QString& path);
    // What Export VCD covers: the window (at first), the whole capture or A–B.
    void SetExportScope(ExportScope scope) { exportScope_ = scope; }
    QString ExportPngTo(const QString& path);
    // The export buttons: a file dialog in the last folder used (at first the user's
    // documents), then the export.
    void AskAndExportVcd();
    // The time base, the trigger and the readout's choices as the user left them
    // last time on this port (QSettings: lptsuite/lptlab, a group per port); a port
    // never seen keeps the bench's start. A saved capture neither reads nor writes them.
    void LoadDefaults();
    void SaveDefaults() const;
    void AskAndExportPng();
    // Reset view (Ctrl+0, the bar's button, the lanes' menu): the time base, Run, the
    // trigger and the cursors as the bench starts (a saved capture: the whole file,
    // as it opens), and the motor's counts afresh.
    void ResetView();

    const LaneModel& Lanes() const { return lanes_; }
    const MotorModel& Motor() const { return motor_; }
    InputPanel* Inputs() const { return inputs_; }
    ConnectorView* Connector() const { return connector_; }
    AnalyserView* Analyser() const { return analyser_; }

private:
    QWidget* makeSide();
    static QScrollArea* scrolling(QWidget* inside);
    void connectControls();
    void keepKeysOnTrace();
    void setInput(lpt::Line line, bool high);
    void flipOutput(lpt::Line line);
    // The push-buttons' and switches' levels put on the port, after a press it missed.
    void applyInputs();
    void portFailed(const lpt::PortError& e);
    void portAnswered();
    QString askPath(const QString& title, const QString& name, const QString& filter);
    QString save(const QString& path, const std::string& bytes, const QString& what);
    QString spanText(TimeSpan span) const;
    // What the port, lptwire or a saved file say, in the reader's language.
    static QString said(const lpt::Text& text);
    static QString sizeText(size_t bytes);
    // A saved capture: nothing to put on the lines, the whole file in view.
    void showSavedCapture(const VcdFeed& file);
    // A saved file's signals on the lanes, the connector and the motor: names, order, what is known.
    void showFileSignals(const VcdFeed& file);
    // Where a trigger search starts: now on a port; in a saved capture, after
    // the trigger shown (so Single steps through them) or the window's left edge.
    uint64_t armAt() const;
    // The session beside an exported VCD, and put back when a VCD with one is opened.
    void saveSessionBeside(const QString& vcdPath, uint64_t dumpStartNs);
    // The GTKWave save file beside an exported dump (`dump` its text), for the same view there.
    void saveGtkwBeside(const QString& vcdPath, const std::string& dump, uint64_t dumpStartNs);
    void restoreSession();
    // Single in a saved capture: the next trigger after the one shown, or says there is none.
    void nextTriggerInFile(const Trigger& trigger);

    std::unique_ptr<PortFeed> feed_;
    LaneModel lanes_;
    MotorModel motor_;
    Capture capture_;
    ConnectorView* connector_;
    RegisterView* registers_;
    InputPanel* inputs_ = nullptr;
    MotorView* motorView_;
    QSpinBox* stepsPerRev_;
    AnalyserBar* bar_;
    AnalyserView* analyser_;
    QLabel* status_;
    QString portNotice_;  // what the port says of itself now, shown instead of the usual status
    QString usualStatus_;
    QWidget* bench_; // everything, inside the window's scroll area
    PortTrouble trouble_;
    bool begun_ = false;       // the models started at the port's state
    bool inputsOwed_ = false;  // a press or release did not reach the port
    lpt::RegisterValues regs_{};
    uint64_t readNs_ = 0;      // when the port last answered
    QString exportFolder_;     // the last folder an export went to
    ExportScope exportScope_ = ExportScope::Window;
    bool motorKnown_ = true; // a saved file may lack D0-D3
    std::optional<uint64_t> fileBase_; // a saved capture's 0 on CLOCK_MONOTONIC, when its file says
    std::string fileTimeBase_;         // what a saved capture's lanes count from: its file's 0 (or first stamp)
    std::string fileZeroIs_;           // and its axis, as an export's $comment says it
    QTimer* frame_;
};

} // namespace lab
