<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>TForm1</name>
    <message>
        <source>          Регистры      LPT</source>
        <translation>          LPT      registers</translation>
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
        <translation>Write</translation>
    </message>
</context>
<context>
    <name>lptregs</name>
    <message>
        <source>The register monitor of the LPT suite: the parallel port&apos;s data, status and control registers as lamps.</source>
        <translation>The register monitor of the LPT suite: the parallel port&apos;s data, status and control registers as lamps.</translation>
    </message>
    <message>
        <source>The port comes from the environment variable LPT_PORT; see lpt-suite(7).</source>
        <translation>The port comes from the environment variable LPT_PORT; see lpt-suite(7).</translation>
    </message>
</context>
</TS>
