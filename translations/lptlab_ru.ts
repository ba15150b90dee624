<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>DecodedLanes</name>
    <message>
        <source>freq %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>period %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>step D3–D0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>period of %1: not known here (entries lost)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>period of %1: no whole period here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>period of %1: %2 = %3, rising edge to rising edge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: not known here (entries lost)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: 0x%2 = %3 = %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stepper D3–D0: not known here (entries lost)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stepper D3–D0: coils %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>half steps/s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>steps/s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, %1 %2 (%3 a step)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>lptlab — Open VCD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not open the capture.

%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open VCD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value Change Dump (*.vcd);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lab::AnalyserBar</name>
    <message>
        <source>Run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Single</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trigger again and again: the latest triggered window stays on screen (N)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pattern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lines from the last character up: D0, D1 … D7, then nStrobe, nAutoFd, nInit, nSelectIn, nError, Select, PaperOut, nAck, Busy (up to 17); 0, 1, or x for any. Fires when the pattern becomes true.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rising</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>falling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>either edge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>high pulse &lt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>high pulse &gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>low pulse &lt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>low pulse &gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An edge, or a pulse shorter (&lt;) or longer (&gt;) than the time beside: it fires at the pulse&apos;s end (glitch hunting)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> µs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>50 % before</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The share of the window before the trigger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normal mode: no new trigger is taken for this long after one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>auto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normal mode: when no trigger comes for a screen&apos;s time, the live picture shows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Where the trigger sits in the window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shows the whole capture or file (F); Home: the trigger or the start, End: the end</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>find pattern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A pattern as the trigger&apos;s (the last character is D0, up to 17 lines, x for any): F3 finds where it next becomes true, Shift+F3 the one before; Ctrl+Right and Ctrl+Left the next and previous edge of the lane under the mouse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export VCD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The window…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The whole capture…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From cursor A to B…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export PNG…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open VCD…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>trigger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>at</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hold-off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 % before</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next trigger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finds the next trigger in the file after the one shown (T)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>◇ auto: no trigger, live</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>● running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>■ saved capture, on a trigger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>■ saved capture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>■ stopped on trigger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>■ stopped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>◆ triggered, filling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>◇ waiting for trigger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>◆ normal: the latest trigger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>◇ normal: waiting for trigger</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lab::AnalyserView</name>
    <message>
        <source>SAMPLED ~1 kHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename lane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name for %1 (empty: its own):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bus bits…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bus bits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data lines the bus row reads (D3-D0, D0 D2 D5…):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taller lanes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normal lanes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show all lanes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>edge of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>match of the pattern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type a pattern to find in the bar first.   </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No further %1.   </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No earlier %1.   </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marker at %1 — a name, then a note after a colon:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click: cursor A, right click: cursor B, wheel: zoom, drag: pan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Δt %1   1/Δt %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>between A and B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>over the window (place A and B)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>over the window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 edges %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2…%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (%1…%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, %1   frequency %2   period %3 σ %4   duty %5%6 %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 period</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 periods</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+width %1   </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>−width %1   </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>   (entries lost in this window)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>   [sampled at 1 kHz: times are not exact]</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lab::ConnectorView</name>
    <message>
        <source>Pin colours are the levels on the wires (red high, blue low). Click a data or control pin to flip it.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lab::InputPanel</name>
    <message>
        <source>&lt;b&gt;Inputs&lt;/b&gt; (pulled up; a press grounds the pin)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pin %1 %2  [%3]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Push-button: pin %1 low while held, a tap for %2 ms (key %3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Latched: pin %1 stays low while on (Ctrl+%2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lab::LabWindow</name>
    <message>
        <source>%1 — a saved capture (timescale %2), %3 long: no port is open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export VCD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value Change Dump (*.vcd)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export PNG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG picture (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2 to %3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing exported: place both cursors (click and right click) to export A–B.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing exported: no data lies in the stretch chosen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not encode the picture as PNG.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2×%3 px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrote %1: %2, %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No further trigger in the file after %1; Home goes back to its start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trigger at %1 into the file; T finds the next one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lptlab — %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 — sampled: the registers are read about 1000 times a second, so the trace misses shorter pulses and its times are good to about 1 ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 — exact: every write from the port&apos;s journal, with its time to the nanosecond</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>steps/rev </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Inputs&lt;/b&gt;&lt;br&gt;None: this is a saved capture,&lt;br&gt;no port is open.&lt;br&gt;&lt;br&gt;The connector and the motor&lt;br&gt;show the file&apos;s last levels.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;&lt;b&gt;Not in the file&lt;/b&gt; (hatched):&lt;br&gt;%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Inputs&lt;/b&gt;&lt;br&gt;The status pins (10, 11, 12, 13, 15)&lt;br&gt;show the real port&apos;s live inputs.&lt;br&gt;&lt;br&gt;&lt;b&gt;Outputs&lt;/b&gt;&lt;br&gt;Click a data or control pin&lt;br&gt;to flip it and check your wiring.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lptlab — %1 — %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
