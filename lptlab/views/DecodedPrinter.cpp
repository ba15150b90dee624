// The printer row's texts: each byte as hex and character, what is wrong with it, and what the
// row says under the mouse, the bytes over the window with it.
#include "DecodedLanes.h"

#include <QStringList>

namespace lab {

namespace {
// Bytes the readout spells out over the window; more are counted, not listed.
constexpr size_t MostListed = 64;

bool printable(uint8_t value) { return value >= 0x20 && value < 0x7F; }

QString hex2(uint8_t value) { return QStringLiteral("%1").arg(value, 2, 16, QChar('0')).toUpper(); }
} // namespace

QString DecodedLanes::byteText(uint8_t value)
{
    // A character is the same sign in every language: not translated.
    return printable(value) ? QStringLiteral("%1 '%2'").arg(hex2(value), QChar(value)) : hex2(value);
}

QString DecodedLanes::faultWord(uint8_t faults)
{
    if (faults & WhileBusy) return tr("busy", "a byte sent while Busy was high");
    if (faults & ShortSetUp) return tr("set-up", "a byte whose data changed too shortly before its strobe");
    if (faults & ShortStrobe) return tr("short", "a byte whose strobe was too short");
    return {};
}

QString DecodedLanes::describePrinter(uint64_t t, Units units) const
{
    const auto time = [units](uint64_t ns) { return TimeText(double(ns), units); };
    // The window's bytes as text, which Ctrl+C copies with the readout.
    const size_t count = StrobesIn(model_, drawn_.fromNs, drawn_.toNs);
    QString sent;
    for (const PrinterByte& b : PrinterBytes(model_, drawn_.fromNs, drawn_.toNs, MostListed))
        sent += !b.value ? QStringLiteral("?") : printable(*b.value) ? QString(QChar(*b.value)) : QStringLiteral("<%1>").arg(hex2(*b.value));
    if (count > MostListed) sent += QStringLiteral("…");
    const int n = int(count);
    const QString window = (n == 1 ? tr("%n byte over the window: “%1”", nullptr, n)
                                   : tr("%n bytes over the window: “%1”", nullptr, n)).arg(sent);
    const std::optional<uint64_t> strobe = LastStrobe(model_, t);
    if (!strobe || *strobe < drawn_.axis.knownFrom) return tr("printer: no byte strobed before here; %1").arg(window);

    const PrinterByte b = PrinterByteAt(model_, *strobe, drawn_.axis.knownTo);
    const QString value = b.value ? byteText(*b.value) : tr("not known (entries lost)");
    const QString setUp = b.setUpNs ? time(*b.setUpNs) : tr("held since the record began");
    const QString width = b.strobeEndNs ? time(*b.strobeEndNs - *strobe) : tr("still low");
    const QString busy = !b.busy ? tr("Busy not known") : *b.busy ? tr("Busy high") : tr("Busy low");
    const QString ack = b.ackNs ? tr("nAck %1 after the strobe").arg(time(*b.ackNs - *strobe)) : tr("no nAck");
    QString said = tr("printer: %1, set-up %2, strobe %3, %4, %5").arg(value, setUp, width, busy, ack);
    QStringList faults;
    if (b.faults & ShortSetUp) faults << tr("set-up under %1").arg(time(PrinterSetUpNs));
    if (b.faults & ShortStrobe) faults << tr("strobe under %1").arg(time(PrinterStrobeNs));
    if (b.faults & WhileBusy) faults << tr("sent while Busy was high");
    if (!faults.isEmpty()) said += QStringLiteral("; ") + tr("FAULT: %1").arg(faults.join(QStringLiteral(", ")));
    return said + QStringLiteral("; ") + window;
}

} // namespace lab
