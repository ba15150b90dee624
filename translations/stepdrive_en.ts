<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>TForm1</name>
    <message>
        <source>  Управление  4 - фазным  шаговым  двигателем</source>
        <translation>  4 - phase  stepper  motor  control</translation>
    </message>
    <message>
        <source>Частота  импульсов  управления  Гц</source>
        <translation>Control  pulse  frequency,  Hz</translation>
    </message>
    <message>
        <source>Режим</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>СТОП</source>
        <translation>STOP</translation>
    </message>
    <message>
        <source>Задано                 Фактически</source>
        <translation>Set                            Actual</translation>
    </message>
    <message>
        <source>Пуск</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>+  50  Гц</source>
        <translation>+  50  Hz</translation>
    </message>
    <message>
        <source>-  50  Гц</source>
        <translation>-  50  Hz</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>РАБОТА</source>
        <translation>RUNNING</translation>
    </message>
</context>
<context>
    <name>stepdrive</name>
    <message>
        <source>The stepper-motor drive of the LPT suite: a 4-phase motor on data bits 0-3, remote lines on the status register.</source>
        <translation>The stepper-motor drive of the LPT suite: a 4-phase motor on data bits 0-3, remote lines on the status register.</translation>
    </message>
    <message>
        <source>The port comes from the environment variable LPT_PORT; see lpt-suite(7).</source>
        <translation>The port comes from the environment variable LPT_PORT; see lpt-suite(7).</translation>
    </message>
</context>
</TS>
