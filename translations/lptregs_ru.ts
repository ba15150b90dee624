<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>TForm1</name>
    <message>
        <source>          Регистры      LPT</source>
        <translation>          Регистры      LPT</translation>
    </message>
    <message>
        <source>Data  H378 </source>
        <translation>Data  H378 </translation>
    </message>
    <message>
        <source>Status H379 </source>
        <translation>Status H379 </translation>
    </message>
    <message>
        <source>Control H37A </source>
        <translation>Control H37A </translation>
    </message>
    <message>
        <source>ВВОД</source>
        <translation>ВВОД</translation>
    </message>
</context>
<context>
    <name>lptregs</name>
    <message>
        <source>The register monitor of the LPT suite: the parallel port&apos;s data, status and control registers as lamps.</source>
        <translation>Монитор регистров из пакета LPT: регистры данных, состояния и управления параллельного порта в виде ламп.</translation>
    </message>
    <message>
        <source>The port comes from the environment variable LPT_PORT; see lpt-suite(7).</source>
        <translation>Порт задаётся переменной окружения LPT_PORT; см. lpt-suite(7).</translation>
    </message>
</context>
</TS>
