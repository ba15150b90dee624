#pragma once
// The analyser's controls: Run, Stop, Single and Normal with their trigger (a
// line's edge or a data-bus pattern, and its place in the window), opening a
// saved capture, and the exports.
#include "capture/Capture.h"
#include "files/Session.h"
#include "files/VcdExport.h"

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace lab {

class AnalyserBar : public QWidget {
    Q_OBJECT
public:
    explicit AnalyserBar(QWidget* parent = nullptr);
    lpt::Line TriggerLine() const;
    TriggerEdge Edge() const;
    // The trigger as chosen; nothing while the pattern typed is not one.
    std::optional<Trigger> ChosenTrigger() const;
    // Shows the capture's state beside the buttons.
    void ShowMode(CaptureMode mode, bool triggered, bool autoRunning = false);
    QString ModeText() const;
    // The trigger's controls as set, and set from a session.
    TriggerSettings Settings() const;
    void Apply(const TriggerSettings& s);
    // The pattern typed to find (F3), nothing while it is not one.
    std::optional<Trigger> FindPattern() const;
    // A saved capture: nothing runs, Single finds the next trigger in the file.
    void SetSavedCapture();
    // The trigger's lines under the names their lanes have (a saved file's signals).
    void SetLineNames(const QStringList& names);

signals:
    void RunClicked();
    void StopClicked();
    void SingleClicked();
    void NormalClicked();
    void OpenVcd();
    void FitClicked();
    void ZoomCursorsClicked(); // the View menu's entries
    void BackClicked();
    void CopyTimesClicked();
    void ResetClicked();    // Reset view (Ctrl+0)
    void FindChanged();     // the pattern to find was edited
    void FindNext();        // Enter in the find field
    void TriggerPositionChanged(double fraction); // 0 (left) to 1 (right)
    void ExportVcd(ExportScope scope);
    void HoldOffChanged(uint64_t ns);
    // The trigger's line, edge, pulse width or pattern changed (a pattern only once it is one).
    void TriggerChanged();
    void AutoChanged(bool on);
    void ExportPng();

private:
    QPushButton* zoomMenu();

    QPushButton* run_;
    QPushButton* stop_;
    QPushButton* single_;
    QPushButton* normal_;
    QComboBox* line_;
    QLineEdit* pattern_;
    // The edge list's entries.
    enum EdgeChoice { Rising, Falling, Either, HighShorter, HighLonger, LowShorter, LowLonger };
    QComboBox* edge_;
    QDoubleSpinBox* width_;
    QLabel* percent_;
    QDoubleSpinBox* holdOff_;
    QCheckBox* auto_;
    QSlider* position_;
    QLabel* mode_;
    QLineEdit* find_;
    bool saved_ = false;
};

} // namespace lab
